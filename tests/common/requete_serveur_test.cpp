// Request addresses: what the server receives for each value a screen inserts.
#include "common/requete_serveur.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/services/resources.hpp"
#include "tests/support/harness.hpp"

namespace {

using common::RequeteServeur;

// What a server does with one query value: turns every "%XY" back into a byte.
std::string decoder(const std::string& encode) {
    std::string out;
    for (size_t i = 0; i < encode.size(); ++i) {
        // A "%" is decoded only when two characters follow it; one nearer the end is copied as it
        // stands. In "a%26b" the "%" is at index 1 and 1 + 2 is below the size 5, so "26" is read
        // in base 16 as 38, the byte "&".
        if (encode[i] == '%' && i + 2 < encode.size()) {
            out += static_cast<char>(std::stoi(encode.substr(i + 1, 2), nullptr, 16));
            // The loop's own ++i passes the "%", so this skips just the two digits; without it
            // they would be copied to the result as well.
            i += 2;
        } else {
            out += encode[i];
        }
    }
    return out;
}

// The query value that follows "key=" in a raw address, up to the next "&".
std::string valeurDeRequete(const std::string& adresse, const std::string& cle) {
    // The search takes the first "key=" anywhere in the address, even at the end of a longer key,
    // so a test must use a key that does not occur earlier. "<absent>" keeps a missing key apart
    // from a key whose value is empty.
    size_t debut = adresse.find(cle + "=");
    if (debut == std::string::npos) return "<absent>";
    debut += cle.size() + 1;
    size_t fin = adresse.find('&', debut);
    // From "?id=a%26b&page=2" the key "id" gives "a%26b"; nothing follows "page=2", so the npos
    // count takes the rest, "2".
    return adresse.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
}

// `texte` is a std::string so that a row can hold a zero byte. `nom` becomes the end of the test's
// name, so it must be unique in the table and hold only letters, digits or underscores.
struct CasEncodage {
    const char* nom;
    std::string texte;
    std::string attendu;
};

class CommonEncodage : public ::testing::TestWithParam<CasEncodage> {};

TEST_P(CommonEncodage, ValeurEncodeeOctetParOctet) {
    const auto& cas = GetParam();
    EXPECT_EQ(common::encoder(cas.texte), cas.attendu);
}

// A pseudo or a typed text reaches the server intact, as one query value,
// whatever it holds.
TEST_P(CommonEncodage, ArriveIntacteCommeUneSeuleValeur) {
    const auto& cas = GetParam();
    testing_support::Harness h;
    auto& ecran = h.scene().create("Ecran").addComponent<engine::Component>();
    RequeteServeur r(ecran, "/membres?id=");
    // The "&" given to litteral() separates two parameters and stays raw, while an "&" inside the
    // text must come out as "%26".
    r.valeur(cas.texte).litteral("&page=").valeur(2);
    std::string adresse = r.adresse();
    EXPECT_EQ(adresse, std::string("http://jeu.test/membres?id=") + cas.attendu + "&page=2");
    // Reading the value back catches what breaks the round trip: an "&" left raw in "a&b" would
    // end the value at "a", and "%41" sent as it stands would come back as "A".
    EXPECT_EQ(decoder(valeurDeRequete(adresse, "id")), cas.texte);
    EXPECT_EQ(valeurDeRequete(adresse, "page"), "2");
    // A raw "#" would start the fragment, which HTTP clients do not send, so "roi#1" would lose
    // its end and the page number after it.
    EXPECT_EQ(adresse.find('#'), std::string::npos);
}

// Letters, digits and "-._~" stay as they are; the other bytes become "%" and two uppercase
// digits, so an accented letter of two UTF-8 bytes gives two groups. The control row passes the
// length 5 because a string built from the bare literal would stop at the zero byte after "b".
INSTANTIATE_TEST_SUITE_P(
    Textes, CommonEncodage,
    ::testing::Values(CasEncodage{"espace", "Jean Paul", "Jean%20Paul"},
                      CasEncodage{"esperluette", "a&b", "a%26b"},
                      CasEncodage{"egal", "a=b", "a%3Db"}, CasEncodage{"diese", "roi#1", "roi%231"},
                      CasEncodage{"plus", "1+1", "1%2B1"},
                      CasEncodage{"pourcent", "100%", "100%25"},
                      CasEncodage{"pourcentHex", "%41", "%2541"},
                      CasEncodage{"accent", "Zo\xC3\xA9", "Zo%C3%A9"},
                      CasEncodage{"emoji", "\xF0\x9F\x98\x80!", "%F0%9F%98%80%21"},
                      CasEncodage{"gardes", "AZaz09-._~", "AZaz09-._~"},
                      CasEncodage{"separateurs", "a/b?c:d;e,f", "a%2Fb%3Fc%3Ad%3Be%2Cf"},
                      CasEncodage{"controle", std::string("a\nb\0c", 5), "a%0Ab%00c"},
                      CasEncodage{"tout", "Jean & Zo\xC3\xA9 #1+2=3 100%",
                                  "Jean%20%26%20Zo%C3%A9%20%231%2B2%3D3%20100%25"},
                      CasEncodage{"vide", "", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

class CommonRequeteServeur : public ::testing::Test {
  protected:
    // `h` must stay declared before `ecran`: members are initialised in that order, and `ecran` is
    // created in the scene of `h`.
    testing_support::Harness h;
    engine::Ref<engine::Component> ecran =
        h.scene().create("Ecran").addComponent<engine::Component>();
};

TEST_F(CommonRequeteServeur, LitterauxEtDrapeauxNonEncodes) {
    // Literals enter the address unchanged, so their "?", "&" and "=" keep their role, and keys
    // without a value such as "first_colony" and "creer" gain no "=".
    RequeteServeur creer(*ecran, "/Empire/creerEmpire?first_colony&nom=");
    creer.valeur("Mon empire").litteral("&creer").litteral("&id=").valeur("moi");
    EXPECT_EQ(creer.adresse(),
              "http://jeu.test/Empire/creerEmpire?first_colony&nom=Mon%20empire&creer&id=moi");

    RequeteServeur histoire(*ecran, "/Empire/histoire");
    EXPECT_EQ(histoire.adresse(), "http://jeu.test/Empire/histoire");
}

// The base address is the resource's whole text, as it stands now.
TEST_F(CommonRequeteServeur, AdresseDeBaseLueAChaqueFois) {
    RequeteServeur r(*ecran, "/connexion");
    EXPECT_EQ(r.adresse(), "http://jeu.test/connexion");
    // The resource changes after `r` was built, so the next address shows that the base is read at
    // each call and not kept by the constructor. Its spaces, final slash and line break are not
    // trimmed.
    h.resources.set("paramettre", " http://autre.test:8080/ \n");
    EXPECT_EQ(r.adresse(), " http://autre.test:8080/ \n/connexion");
    EXPECT_EQ(r.post().url, " http://autre.test:8080/ \n/connexion");
}

TEST_F(CommonRequeteServeur, SansRessourceLaBaseEstVide) {
    engine::Resources vide;
    RequeteServeur r(&vide, "/connexion");
    EXPECT_EQ(r.adresse(), "/connexion");
    // The cast gives the null a pointer type, so the constructor that takes resources is chosen. A
    // null pointer and resources without the entry both give an empty base.
    RequeteServeur aucune(static_cast<const engine::Resources*>(nullptr), "/connexion");
    EXPECT_EQ(aucune.adresse(), "/connexion");
}

TEST_F(CommonRequeteServeur, NombresEcritsPuisEncodes) {
    RequeteServeur r(*ecran, "/x?a=");
    r.valeur(-42).litteral("&b=").valeur(1234567890123LL).litteral("&c=").valeur(1234.5f);
    // 12345678 is written with seven significant digits as "1.234568E+07", and its "+" must then
    // become "%2B", since servers commonly read a raw "+" in a query as a space.
    r.litteral("&d=").valeur(12345678.0f).litteral("&e=").valeur(7u).litteral("&f=").valeur(0.5);
    EXPECT_EQ(r.adresse(),
              "http://jeu.test/x?a=-42&b=1234567890123&c=1234.5&d=1.234568E%2B07&e=7&f=0.5");
}

TEST_F(CommonRequeteServeur, MethodesEtCorps) {
    RequeteServeur r(*ecran, "/globals?id=");
    r.valeur("moi");
    engine::HttpRequest post = r.post();
    EXPECT_EQ(post.method, engine::HttpMethod::Post);
    EXPECT_TRUE(post.form.empty());
    EXPECT_EQ(post.url, "http://jeu.test/globals?id=moi");

    engine::HttpRequest get = r.get();
    EXPECT_EQ(get.method, engine::HttpMethod::Get);
    EXPECT_EQ(get.url, post.url);

    // The fields stay in the order given, and they travel in the form, apart from the address.
    engine::HttpRequest formulaire = r.postFormulaire({{"soldate", "3"}, {"puissance", "1.5"}});
    EXPECT_EQ(formulaire.method, engine::HttpMethod::Post);
    ASSERT_EQ(formulaire.form.size(), 2u);
    EXPECT_EQ(formulaire.form[0], (std::pair<std::string, std::string>{"soldate", "3"}));
    EXPECT_EQ(formulaire.form[1].first, "puissance");
}

// Nothing that carries a password reaches the log.
TEST_F(CommonRequeteServeur, ValeurSecreteJamaisJournalisee) {
    RequeteServeur connexion(*ecran, "/connexion/login?pseudo=");
    connexion.valeur("moi")
        .litteral("&password=")
        .valeurSecrete("s3cr&t")
        .litteral("&x=")
        .valeur(1);
    EXPECT_EQ(connexion.adresse(),
              "http://jeu.test/connexion/login?pseudo=moi&password=s3cr%26t&x=1");
    EXPECT_TRUE(connexion.contientMotDePasse());
    EXPECT_FALSE(connexion.peutJournaliser());
    EXPECT_EQ(connexion.adresseJournal(),
              "http://jeu.test/connexion/login?pseudo=moi&password=***&x=1");
    // The search uses "s3cr", the part before the "&", because it reads the same raw and encoded;
    // looking for "s3cr&t" would miss a leaked "s3cr%26t".
    EXPECT_EQ(connexion.adresseJournal().find("s3cr"), std::string::npos);

    RequeteServeur liste(*ecran, "/classement?id=");
    liste.valeur("moi");
    EXPECT_FALSE(liste.contientMotDePasse());
    EXPECT_TRUE(liste.peutJournaliser());
    EXPECT_EQ(liste.adresseJournal(), liste.adresse());
}

TEST(CommonTexteEntier, DecimalSansGroupement) {
    EXPECT_EQ(common::texteEntier(0), "0");
    EXPECT_EQ(common::texteEntier(-7), "-7");
    EXPECT_EQ(common::texteEntier(1234567), "1234567");
    EXPECT_EQ(common::texteEntier(9223372036854775807LL), "9223372036854775807");
    // The lowest 64-bit value is written as a subtraction because 9223372036854775808 does not fit
    // in a long long literal.
    EXPECT_EQ(common::texteEntier(-9223372036854775807LL - 1), "-9223372036854775808");
}

struct CasFlottant {
    float valeur;
    const char* attendu;
};

class CommonTexteFlottant : public ::testing::TestWithParam<CasFlottant> {};

TEST_P(CommonTexteFlottant, FormeGenerale) {
    EXPECT_EQ(common::texteFlottant(GetParam().valeur), GetParam().attendu);
}

// The digits come from the float's stored value, not from the decimal in the source. 200/3 is
// stored as about 66.666664, hence "66.66666" and not "66.66667"; 99999999 has no float of its own
// and is stored as 100000000, hence "1E+08". 1e-40 is below the normal range and keeps fewer bits,
// which gives "9.999946E-41". Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, CommonTexteFlottant,
    ::testing::Values(
        // The three forms of the battle result's powers.
        CasFlottant{1500.0f, "1500"}, CasFlottant{1234.5f, "1234.5"},
        CasFlottant{12345678.0f, "1.234568E+07"},
        // The 10 000 000 boundary, and a rounding that carries into it.
        CasFlottant{9999999.0f, "9999999"}, CasFlottant{10000000.0f, "1E+07"},
        CasFlottant{99999999.0f, "1E+08"}, CasFlottant{1234567.8f, "1234568"},
        // Fractions: seven significant digits, no trailing zeros.
        CasFlottant{0.0f, "0"}, CasFlottant{-0.0f, "0"}, CasFlottant{0.1f, "0.1"},
        CasFlottant{0.5f, "0.5"}, CasFlottant{-3.25f, "-3.25"},
        CasFlottant{1.0f / 3.0f, "0.3333333"}, CasFlottant{123.456f, "123.456"},
        CasFlottant{200.0f / 3.0f, "66.66666"}, CasFlottant{-12345678.0f, "-1.234568E+07"},
        // Small values turn to the exponent form below 0.0001.
        CasFlottant{0.0001f, "0.0001"}, CasFlottant{0.00001f, "1E-05"},
        CasFlottant{1.5e-7f, "1.5E-07"}, CasFlottant{3.4028235e38f, "3.402823E+38"},
        CasFlottant{1e-40f, "9.999946E-41"}));

// A device set to a language with a decimal comma still writes ".".
TEST(CommonTexteFlottantLocale, PointQuelleQueSoitLaLangue) {
    // Grouping "\3" means groups of three digits, so a stream that follows this locale would write
    // "1 234 567" and "1 234,5".
    struct Virgule : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return ' '; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale owns the new facet and deletes it with its last copy. std::locale::global returns
    // the previous locale, kept here to be put back.
    std::locale avant = std::locale::global(std::locale(std::locale::classic(), new Virgule));
    std::string flottant = common::texteFlottant(1234.5f);
    std::string entier = common::texteEntier(1234567);
    // The global locale is shared by the whole process, so it is restored before the checks; both
    // texts are already computed, and later tests do not inherit the comma.
    std::locale::global(avant);
    EXPECT_EQ(flottant, "1234.5");
    EXPECT_EQ(entier, "1234567");
}

TEST(CommonTexteFlottantSpecial, ValeursNonFinies) {
    // The expected words differ from the "nan" and "inf" that the C++ library prints.
    EXPECT_EQ(common::texteFlottant(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(common::texteFlottant(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(common::texteFlottant(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
