// The reply document: the reads every screen relies on, and what a reply that
// is broken or shaped otherwise reads as.
#include "common/reponse_serveur.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern "C" {
// Present in a build with the leak sanitizer only.
int __lsan_do_recoverable_leak_check() __attribute__((weak));
}

namespace {

using common::ReponseServeur;
using common::Valeur;

const char* const kReponse = R"({
  "entier": 12,
  "texte12": "12",
  "flottant": 3.0,
  "negatif": -7,
  "precis": 9007199254740993,
  "max": 9223372036854775807,
  "tropGrand": 9223372036854775808,
  "exposant": 1e3,
  "petit": 0.25,
  "vrai": true,
  "nul": null,
  "echappe": "a\"b\\c\u00e9\n\ud83d\ude00",
  "vide": "",
  "double": {"k": 1},
  "double": {"k": 2},
  "liste": [10, "x", 2.5, {"n": "profond"}],
  "message": {"messageWarning": "", "messageSuccess": "Bravo", "messageDanger": ""}
})";

struct CasLecture {
    const char* nom;
    std::function<Valeur(const ReponseServeur&)> chemin;
    std::string texte;
    long long entier;
    float flottant;
};

class CommonLectures : public ::testing::TestWithParam<CasLecture> {};

TEST_P(CommonLectures, TexteEntierFlottant) {
    ReponseServeur reponse(kReponse);
    ASSERT_TRUE(reponse.valide());
    const auto& cas = GetParam();
    Valeur v = cas.chemin(reponse);
    EXPECT_EQ(v.texte(), cas.texte);
    EXPECT_EQ(v.entier(), cas.entier);
    EXPECT_FLOAT_EQ(v.flottant(), cas.flottant);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, CommonLectures,
    ::testing::Values(
        CasLecture{"entier", [](const ReponseServeur& r) { return r["entier"]; }, "", 12, 12.0f},
        // Digits sent as a string are text, not an integer.
        CasLecture{"chiffresEnTexte", [](const ReponseServeur& r) { return r["texte12"]; }, "12", 0,
                   0.0f},
        // A decimal point makes a float, never an integer.
        CasLecture{"troisPointZero", [](const ReponseServeur& r) { return r["flottant"]; }, "", 0,
                   3.0f},
        CasLecture{"exposant", [](const ReponseServeur& r) { return r["exposant"]; }, "", 0,
                   1000.0f},
        CasLecture{"negatif", [](const ReponseServeur& r) { return r["negatif"]; }, "", -7, -7.0f},
        // Integers keep all 64 bits, beyond what a double holds exactly.
        CasLecture{"precis", [](const ReponseServeur& r) { return r["precis"]; }, "",
                   9007199254740993LL, 9007199254740992.0f},
        CasLecture{"max", [](const ReponseServeur& r) { return r["max"]; }, "",
                   9223372036854775807LL, 9223372036854775807.0f},
        CasLecture{"horsInt64", [](const ReponseServeur& r) { return r["tropGrand"]; }, "", 0,
                   9223372036854775808.0f},
        CasLecture{"booleen", [](const ReponseServeur& r) { return r["vrai"]; }, "", 0, 0.0f},
        CasLecture{"nul", [](const ReponseServeur& r) { return r["nul"]; }, "", 0, 0.0f},
        CasLecture{"echappements", [](const ReponseServeur& r) { return r["echappe"]; },
                   "a\"b\\c\xC3\xA9\n\xF0\x9F\x98\x80", 0, 0.0f},
        CasLecture{"objetLuCommeTexte", [](const ReponseServeur& r) { return r["message"]; }, "", 0,
                   0.0f},
        CasLecture{"absent", [](const ReponseServeur& r) { return r["absent"]; }, "", 0, 0.0f},
        CasLecture{"aTraversUnAbsent",
                   [](const ReponseServeur& r) { return r["absent"]["x"][3]["y"]; }, "", 0, 0.0f},
        CasLecture{"cleDansUnNombre", [](const ReponseServeur& r) { return r["entier"]["x"]; }, "",
                   0, 0.0f},
        CasLecture{"cleDansUnTableau", [](const ReponseServeur& r) { return r["liste"]["0"]; }, "",
                   0, 0.0f},
        CasLecture{"indexDansUnTexte", [](const ReponseServeur& r) { return r["texte12"][0]; }, "",
                   0, 0.0f},
        // The first member of a duplicated name wins.
        CasLecture{"premierDoublon", [](const ReponseServeur& r) { return r["double"]["k"]; }, "",
                   1, 1.0f},
        CasLecture{"parPosition", [](const ReponseServeur& r) { return r["liste"][1]; }, "x", 0,
                   0.0f},
        CasLecture{"parPositionFlottant", [](const ReponseServeur& r) { return r["liste"][2]; }, "",
                   0, 2.5f},
        CasLecture{"parPositionProfond", [](const ReponseServeur& r) { return r["liste"][3]["n"]; },
                   "profond", 0, 0.0f},
        CasLecture{"apresLaFin", [](const ReponseServeur& r) { return r["liste"][4]; }, "", 0,
                   0.0f},
        CasLecture{"indexNegatif", [](const ReponseServeur& r) { return r["liste"][-1]; }, "", 0,
                   0.0f},
        // Members of an object read by position, in document order.
        CasLecture{"membreParPosition", [](const ReponseServeur& r) { return r[0]; }, "", 12,
                   12.0f},
        CasLecture{"membreParPositionTexte", [](const ReponseServeur& r) { return r[1]; }, "12", 0,
                   0.0f},
        CasLecture{"membreParPositionDoublon", [](const ReponseServeur& r) { return r[14]["k"]; },
                   "", 2, 2.0f},
        CasLecture{"messageSucces",
                   [](const ReponseServeur& r) { return r["message"]["messageSuccess"]; }, "Bravo",
                   0, 0.0f}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(CommonReponseServeur, TaillesEtGenres) {
    ReponseServeur r(kReponse);
    EXPECT_EQ(r.taille(), 17);  // duplicates are kept
    EXPECT_EQ(r["liste"].taille(), 4);
    EXPECT_EQ(r["double"].taille(), 1);
    EXPECT_EQ(r["entier"].taille(), -1);
    EXPECT_EQ(r["texte12"].taille(), -1);
    EXPECT_EQ(r["nul"].taille(), -1);
    EXPECT_EQ(r["absent"].taille(), -1);
    EXPECT_EQ(ReponseServeur("[]").taille(), 0);
    EXPECT_EQ(ReponseServeur("{}").taille(), 0);

    EXPECT_TRUE(r["vrai"].booleen());
    EXPECT_FALSE(r["entier"].booleen());
    EXPECT_TRUE(r["nul"].existe());
    EXPECT_TRUE(r["nul"].estNul());
    EXPECT_FALSE(r["absent"].existe());
    EXPECT_FALSE(r["absent"].estNul());
    EXPECT_TRUE(r["liste"].estTableau());
    EXPECT_TRUE(r["double"].estObjet());
    EXPECT_TRUE(r["vide"].estTexte());
    EXPECT_TRUE(r["flottant"].estNombre());
}

// One rule for every caption: a figure is shown as text only when the server
// sends it as a string; a JSON number of any form reads as the empty text.
TEST(CommonReponseServeur, UnChiffreNeSeLitEnTexteQueSIlVientEnTexte) {
    ReponseServeur r(kReponse);
    const std::pair<const char*, const char*> cas[] = {{"texte12", "12"},
                                                       {"entier", ""},
                                                       {"negatif", ""},
                                                       {"flottant", ""},
                                                       {"exposant", ""},
                                                       {"petit", ""},
                                                       {"precis", ""},
                                                       {"tropGrand", ""},
                                                       {"vide", ""},
                                                       {"vrai", ""},
                                                       {"nul", ""},
                                                       {"double", ""},
                                                       {"absent", ""}};
    for (const auto& [cle, attendu] : cas) EXPECT_EQ(r[cle].texte(), attendu) << cle;
}

// The empty text is a string "" or nothing: a number, even 0, and "0" are
// values, though texte() reads a number as "".
TEST(CommonReponseServeur, LeTexteVideNEstNiUnNombreNiUnZeroEnTexte) {
    ReponseServeur r(R"({"vide": "", "zero": 0, "heure": 3600, "zeroTexte": "0", "nul": null,
                         "objet": {"a": ""}})");
    const std::pair<const char*, bool> cas[] = {{"vide", true},      {"absent", true},
                                                {"zero", false},     {"heure", false},
                                                {"zeroTexte", false}, {"nul", false},
                                                {"objet", false}};
    for (const auto& [cle, vide] : cas) EXPECT_EQ(r[cle].estTexteVide(), vide) << cle;
    EXPECT_TRUE(r["objet"]["a"].estTexteVide());
    EXPECT_TRUE(r["absent"]["a"].estTexteVide());
}

TEST(CommonReponseServeur, ClesDansLOrdreDuDocument) {
    ReponseServeur r(R"({"2":"b","1":"a","cauris":{"C1":{}},"1":"doublon"})");
    Valeur racine = r;
    ASSERT_EQ(r.taille(), 4);
    EXPECT_EQ(racine.cle(0), "2");
    EXPECT_EQ(racine.cle(1), "1");
    EXPECT_EQ(racine.cle(2), "cauris");
    EXPECT_EQ(racine.cle(3), "1");
    EXPECT_EQ(racine.cle(4), "");
    EXPECT_EQ(racine.membre(1).texte(), "a");
    EXPECT_EQ(racine.membre(3).texte(), "doublon");
    EXPECT_EQ(r["1"].texte(), "a");
    EXPECT_FALSE(ReponseServeur("[1]").racine().membre(0).existe());
    EXPECT_EQ(ReponseServeur("[1]").racine().cle(0), "");
}

class CommonReponseInvalide : public ::testing::TestWithParam<std::string> {};

// Whatever arrives instead of JSON reads as an empty document.
TEST_P(CommonReponseInvalide, DocumentVide) {
    ReponseServeur r(GetParam());
    EXPECT_FALSE(r.valide());
    EXPECT_EQ(r.taille(), -1);
    EXPECT_EQ(r["message"]["messageDanger"].texte(), "");
    EXPECT_EQ(r["login"]["nb"].entier(), 0);
    EXPECT_FALSE(r[0].existe());
    EXPECT_FALSE(r.racine().existe());
    EXPECT_EQ(r.json(), "");
    r.racine().definirEntier("x", 1);
    EXPECT_EQ(r["x"].entier(), 0);
}

INSTANTIATE_TEST_SUITE_P(Textes, CommonReponseInvalide,
                         ::testing::Values("", "   ", "{", "not json", R"({"a":1} {"b":2})",
                                           R"({"a":1} x)", "<html><body>500</body></html>",
                                           "[1,2,]", "{'a':1}", "NaN", R"({"a":01})",
                                           std::string("{\"a\":\"x\0y\"}", 11),
                                           std::string("{\"a\":1}\0{", 9),
                                           std::string(100000, '[')));

TEST(CommonReponseServeur, DocumentTresProfondSansDebordement) {
    std::string texte = std::string(200000, '[') + "7" + std::string(200000, ']');
    ReponseServeur r(texte);
    ASSERT_TRUE(r.valide());
    Valeur v = r;
    for (int i = 0; i < 200000; ++i) v = v[0];
    EXPECT_EQ(v.entier(), 7);
}

TEST(CommonReponseServeur, ScalaireALaRacine) {
    ReponseServeur r("42");
    EXPECT_TRUE(r.valide());
    EXPECT_EQ(r.racine().entier(), 42);
    EXPECT_EQ(r["message"].texte(), "");
    EXPECT_EQ(r.taille(), -1);
}

// A view keeps the document it reads: a screen that replaces its stored reply
// while holding a value of the old one still reads that value.
TEST(CommonReponseServeur, VueSurvitAuDocument) {
    Valeur garde;
    {
        ReponseServeur ancienne(R"({"login":{"pseudo":"Zoe"}})");
        garde = ancienne["login"];
        ancienne = ReponseServeur(R"({"login":{}})");
        EXPECT_EQ(ancienne["login"]["pseudo"].texte(), "");
    }
    EXPECT_EQ(garde["pseudo"].texte(), "Zoe");
}

// Copies share one document: a member set by a panel on the town snapshot is
// what every holder of the snapshot reads.
TEST(CommonReponseServeur, DefinirUnMembreEtImprimer) {
    ReponseServeur instantane(
        R"({"1":{"emplacement":"silo","executer":1},"2":{"emplacement":""},"t":[1]})");
    ReponseServeur copie = instantane;
    copie["1"].definirEntier("executer", 0);
    instantane["2"].definirEntier("executer", 1);
    instantane["2"].definirTexte("emplacement", "loge \"neuve\"");
    instantane["2"].definirFlottant("ressource_trouve", 3.0);
    instantane["2"].definirBooleen("vu", true);
    EXPECT_EQ(instantane["1"]["executer"].entier(), 0);
    EXPECT_EQ(copie["2"]["executer"].entier(), 1);
    EXPECT_FLOAT_EQ(copie["2"]["ressource_trouve"].flottant(), 3.0f);
    EXPECT_EQ(copie["2"]["ressource_trouve"].entier(), 0);
    EXPECT_EQ(
        instantane.json(),
        R"({"1":{"emplacement":"silo","executer":0},)"
        R"("2":{"emplacement":"loge \"neuve\"","executer":1,"ressource_trouve":3.0,"vu":true},"t":[1]})");
    EXPECT_EQ(instantane["1"].json(), R"({"emplacement":"silo","executer":0})");
    EXPECT_EQ(instantane["t"].json(), "[1]");
    EXPECT_EQ(instantane["absent"].json(), "");

    // Only objects take members; a missing record is not created.
    instantane["t"].definirEntier("x", 1);
    instantane["1"]["emplacement"].definirEntier("x", 1);
    instantane["3"].definirEntier("executer", 1);
    EXPECT_EQ(instantane["t"].json(), "[1]");
    EXPECT_EQ(instantane["1"]["emplacement"].texte(), "silo");
    EXPECT_FALSE(instantane["3"].existe());
}

// Panels hold views of the shared snapshot while others change it: a view read
// after its object grew (which moves the object's members) or after its value
// was replaced reads the document as it is now, never what it was.
TEST(CommonReponseServeur, UneVueGardeeLitLeDocumentTelQuIlEst) {
    ReponseServeur instantane(R"({"1":{"niveau":2,"bat":{"nom":"silo"}},"t":[{"a":1}]})");
    Valeur un = instantane["1"];
    Valeur niveau = instantane["1"]["niveau"];
    Valeur nom = un["bat"]["nom"];
    Valeur premier = instantane["t"][0]["a"];
    Valeur parPosition = un.membre(0);
    for (int i = 0; i < 20; ++i) un.definirEntier("m" + std::to_string(i), i);
    un.definirEntier("niveau", 3);
    instantane.racine().definirEntier("2", 1);  // the root grows too
    EXPECT_EQ(niveau.entier(), 3);
    EXPECT_EQ(parPosition.entier(), 3);
    EXPECT_EQ(un["m19"].entier(), 19);
    EXPECT_EQ(nom.texte(), "silo");
    EXPECT_EQ(premier.entier(), 1);

    // A value replaced by one of another shape: the views inside it are gone.
    un.definirTexte("bat", "aucun");
    EXPECT_FALSE(nom.existe());
    EXPECT_EQ(nom.texte(), "");
    EXPECT_EQ(un["bat"].texte(), "aucun");
}

// Past the steps a view holds in itself, and through a name the document
// added: a held view still finds its value after the document grew.
TEST(CommonReponseServeur, UneVueProfondeOuParUnNomAjouteSeRetrouve) {
    ReponseServeur r(R"({"a":{"b":{"c":{"d":{"e":{"f":{"g":{"h":[4,5]}}}}}}}})");
    Valeur profond = r["a"]["b"]["c"]["d"]["e"]["f"]["g"]["h"][1];
    Valeur f = r["a"]["b"]["c"]["d"]["e"]["f"];
    f.definirEntier("x", 1);
    Valeur x = f["x"];
    Valeur sousX = f["g"]["h"];
    for (int i = 0; i < 40; ++i) f.definirEntier("y" + std::to_string(i), i);
    r["a"].definirEntier("z", 2);
    EXPECT_EQ(profond.entier(), 5);
    EXPECT_EQ(x.entier(), 1);
    EXPECT_EQ(sousX.taille(), 2);
    f.definirEntier("x", 9);
    EXPECT_EQ(x.entier(), 9);
    r["a"]["b"]["c"]["d"]["e"]["f"]["g"].definirTexte("h", "plus de liste");
    EXPECT_FALSE(profond.existe());
}

TEST(CommonReponseServeur, DefinirLePremierDoublon) {
    ReponseServeur r(R"({"k":1,"k":2})");
    r.racine().definirEntier("k", 5);
    EXPECT_EQ(r.json(), R"({"k":5,"k":2})");
}

TEST(CommonReponseServeur, ParDefautVide) {
    ReponseServeur r;
    EXPECT_FALSE(r.valide());
    EXPECT_EQ(r["message"]["messageWarning"].texte(), "");
    Valeur v;
    EXPECT_FALSE(v.existe());
    EXPECT_EQ(v[0]["a"].texte(), "");
    v.definirEntier("a", 1);
    EXPECT_EQ(v.json(), "");
}

// A reply handed over is parsed in its own buffer, which holds nothing past
// the text's NUL: a string, an escape or a number that ends at any of the
// last bytes reads whole (and the sanitizer build sees no read past them).
TEST(CommonReponseServeur, UnTexteRemisSeLitJusquASonDernierOctet) {
    for (size_t n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        const std::string mot(n, 'x');
        std::string texte = "\"" + mot + "\"";
        texte.shrink_to_fit();
        EXPECT_EQ(ReponseServeur(std::move(texte)).racine().texte(), mot);
        EXPECT_EQ(ReponseServeur("{\"" + mot + "\":\"" + mot + "\\u00e9\"}")[mot].texte(),
                  mot + "\xC3\xA9");
        EXPECT_EQ(ReponseServeur("[" + std::to_string(n) + "]")[0].entier(),
                  static_cast<long long>(n));
        // Cut short at every point: never valid, never read past its end.
        const std::string entier = "{\"" + mot + "\":\"a\\\"" + mot + "\"}";
        for (size_t coupe = 0; coupe < entier.size(); ++coupe)
            EXPECT_FALSE(ReponseServeur(entier.substr(0, coupe)).valide()) << coupe;
    }
}

// Keys and texts read in place are those that texte() and cle() copy, and
// they stay as they were read while the document lives, whatever is set later.
TEST(CommonReponseServeur, LesLecturesEnPlaceRestentCeQuEllesOntLu) {
    ReponseServeur r(R"({"nom":"Zo\u00e9","n":1,"liste":[{"a":"b"}]})");
    const Valeur racine = r.racine();
    EXPECT_EQ(racine.vueCle(0), "nom");
    EXPECT_EQ(racine.vueCle(2), racine.cle(2));
    EXPECT_EQ(racine.vueCle(3), "");
    EXPECT_EQ(r["liste"].vueCle(0), "");
    EXPECT_EQ(r["nom"].vueTexte(), "Zo\xC3\xA9");
    EXPECT_EQ(r["n"].vueTexte(), "");
    EXPECT_EQ(r["absent"].vueTexte(), "");

    racine.definirTexte("pose", "court");
    const std::string_view nom = r["nom"].vueTexte();
    const std::string_view pose = r["pose"].vueTexte();
    const std::string_view ajoutee = racine.vueCle(3);
    for (int i = 0; i < 20; ++i) racine.definirEntier("m" + std::to_string(i), i);
    racine.definirTexte("pose", "autre");
    racine.definirEntier("nom", 2);
    EXPECT_EQ(nom, "Zo\xC3\xA9");
    EXPECT_EQ(pose, "court");
    EXPECT_EQ(ajoutee, "pose");
    EXPECT_EQ(r["pose"].vueTexte(), "autre");
    EXPECT_EQ(r["nom"].vueTexte(), "");
}

// A document parsed in one thread and let go of in another, after the first
// ended: the memory its tree took goes back without fault or leak.
TEST(CommonReponseServeur, UnDocumentSurvitAuFilQuiLALu) {
    std::optional<ReponseServeur> garde;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) ReponseServeur(std::string(20000, ' ') + "[1]");
        std::string grand = "[";
        for (int i = 0; i < 20000; ++i) grand += "{\"a\":" + std::to_string(i) + "},";
        grand += "0]";
        garde.emplace(std::move(grand));
    }).join();
    EXPECT_EQ((*garde)[19999]["a"].entier(), 19999);
    garde.reset();
}

// A document whose tree outgrows the first blocks, still held when the leak
// sanitizer looks: all of its memory is still in use, none of it leaked.
TEST(CommonReponseServeur, UnGrandArbreGardeNEstPasUneFuite) {
    if (!__lsan_do_recoverable_leak_check) GTEST_SKIP() << "no leak sanitizer in this build";
    std::string texte = "[";
    for (int i = 0; i < 60000; ++i) texte += "{\"a\":" + std::to_string(i) + ",\"b\":[1,2]},";
    texte += "0]";
    const ReponseServeur garde{std::move(texte)};
    ASSERT_EQ(garde[59999]["a"].entier(), 59999);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace

// A reply over a megabyte gives back what its text no longer needs once
// parsed, its strings standing at the front of the text. Every string still
// reads as sent, through rows sharing their names, an object inside another
// of the same names, escapes, a name repeated in a row, and members set
// afterwards; the whole prints as it came.
TEST(CommonReponseServeur, UneGrandeReponseSeLitEtSImprimeTelleQuelle) {
    std::string texte = "{\"liste\":[";
    for (int i = 0; i < 12000; ++i) {
        const std::string n = std::to_string(i);
        if (i) texte += ',';
        texte += "{\"id\":\"" + n + "\",\"nom\":\"joueur \\\"" + n + "\\\"\\n\",\"niveau\":" +
                 std::to_string(i % 40) + ",\"part\":" + std::to_string(i % 7) + ".5";
        if (i % 1000 == 0) texte += ",\"sous\":{\"id\":\"s" + n + "\",\"nom\":\"\",\"niveau\":-1,\"part\":0.25,\"nom\":\"second\"}";
        texte += ",\"nom\":\"second\"}";
    }
    texte += "],\"long\":\"" + std::string(300000, 'x') + "\",\"fin\":true}";
    ASSERT_GT(texte.size(), size_t{1} << 20);
    ReponseServeur r{std::string(texte)};
    ASSERT_TRUE(r.valide());
    ASSERT_EQ(r["liste"].taille(), 12000);
    EXPECT_EQ(r["liste"][0]["id"].vueTexte(), "0");
    EXPECT_EQ(r["liste"][11999]["nom"].texte(), "joueur \"11999\"\n");
    EXPECT_EQ(r["liste"][7000]["sous"]["id"].texte(), "s7000");
    EXPECT_EQ(r["liste"][7000]["sous"]["niveau"].entier(), -1);
    EXPECT_EQ(r["liste"][123].vueCle(4), "nom");
    EXPECT_EQ(r["liste"][123].membre(4).texte(), "second");
    EXPECT_FLOAT_EQ(r["liste"][13]["part"].flottant(), 6.5f);
    EXPECT_EQ(r["long"].vueTexte().size(), 300000u);
    EXPECT_EQ(r.json(), texte);

    r["liste"][5].definirTexte("nom", "autre");
    r["liste"][5].definirEntier("ajout", 3);
    EXPECT_EQ(r["liste"][5]["nom"].texte(), "autre");
    EXPECT_EQ(r["liste"][6]["nom"].texte(), "joueur \"6\"\n");
    EXPECT_EQ(r["liste"][5]["ajout"].entier(), 3);
    EXPECT_FALSE(r["liste"][6]["ajout"].existe());
}

namespace {

// Integers stand in the tree's word while they take 60 bits, signed; one
// past either bound takes a word of its own. Each reads back as sent, and
// prints so, whether parsed or set.
TEST(CommonReponseServeur, UnEntierSeRelitExactementAuxBornesDuMotCourt) {
    constexpr long long kBorne = 1LL << 59;
    for (const long long v : {kBorne - 1, kBorne, kBorne + 1, -kBorne, -kBorne - 1, 1LL << 60,
                              -(1LL << 60), std::numeric_limits<long long>::max(),
                              std::numeric_limits<long long>::min(), 0LL, -1LL}) {
        const std::string texte = "{\"v\":" + std::to_string(v) + "}";
        ReponseServeur r(texte);
        EXPECT_EQ(r["v"].entier(), v) << texte;
        EXPECT_EQ(r.json(), texte);
        r.racine().definirEntier("w", v);
        EXPECT_EQ(r["w"].entier(), v) << texte;
    }
}

// A text's strings are decoded to the front of its buffer as it is read,
// each where the one before ended, however close behind the reading that
// front is: a text at the very start, long texts, escapes right after.
TEST(CommonReponseServeur, LesTextesSeRelisentOuQuIlsSoientDansLaReponse) {
    for (const char* texte : {
             R"("abcdefghijklmnopqrstuvwxyz0123456789")",
             R"(["abcdefghijklmnop","\nabcdefghijklmnopq\"rs","x","","tuvwxyz0123456789"])",
             R"({"abcdefghijkl":"mnopqrstuvwxyz0123","a\nb":{"abcdefghijkl":"\\0123456789abc"}})",
         }) {
        const ReponseServeur r(texte);
        ASSERT_TRUE(r.valide()) << texte;
        EXPECT_EQ(r.json(), texte);
    }
}

// An escape at any place of a string of any length up to a few blocks of
// the reader's scan, the string standing right behind what came before it
// (a text's first string) or far past it (behind a long number), reads as
// sent and prints so.
TEST(CommonReponseServeur, UnEchappementSeLitAToutePlace) {
    const std::pair<const char*, const char*> echappements[] = {
        {"\\\"", "\""}, {"\\\\", "\\"}, {"\\u00e9", "\xC3\xA9"}, {"\\n", "\n"}};
    std::string loin = "0";
    for (int i = 0; i < 20; ++i) loin += ",0";
    for (const auto& [ecrit, lu] : echappements) {
        for (size_t longueur = 0; longueur <= 40; ++longueur) {
            for (size_t place = 0; place <= longueur; ++place) {
                std::string chaine(longueur, 'x');
                for (size_t i = 0; i < longueur; ++i) chaine[i] = static_cast<char>('a' + i % 26);
                std::string attendu = chaine;
                chaine.insert(place, ecrit);
                attendu.insert(place, lu);
                for (const bool devant : {true, false}) {
                    const std::string texte = "[" + (devant ? std::string() : loin + ",") + "\"" +
                                              chaine + "\",\"" + chaine + "\"]";
                    const ReponseServeur r{std::string(texte)};
                    ASSERT_TRUE(r.valide()) << texte;
                    const int premier = devant ? 0 : 21;
                    ASSERT_EQ(r[premier].texte(), attendu) << texte;
                    ASSERT_EQ(r[premier + 1].texte(), attendu) << texte;
                }
            }
        }
    }
}

// Rows of one form hold their names once: the reply's text keeps each name
// a single time and the values' strings, the tree one form for the rows and
// one for each of their inner objects (more of them than the forms met last,
// which are looked at first), whatever the size. Rows whose names differ
// somewhere keep their own names and read as sent.
TEST(CommonReponseServeur, LesNomsDesLignesNeSontGardesQuUneFois) {
    for (const int lignes : {3, 5000}) {
        std::string texte = "{\"liste\":[";
        size_t chaines = std::string_view("liste").size() +
                         std::string_view("idnomniveauactifsousabcda1b1c1d1").size();
        for (int i = 0; i < lignes; ++i) {
            const std::string n = std::to_string(i);
            if (i) texte += ',';
            texte += "{\"id\":\"" + n + "\",\"nom\":\"j" + n + "\",\"niveau\":" + n +
                     ",\"actif\":true,\"sous\":{\"id\":\"s\",\"niveau\":1},\"a\":{\"a1\":1},"
                     "\"b\":{\"b1\":2},\"c\":{\"c1\":3},\"d\":{\"d1\":4}}";
            chaines += n.size() + 1 + n.size() + 1;
        }
        texte += "]}";
        const ReponseServeur r{std::string(texte)};
        ASSERT_EQ(r["liste"].taille(), lignes);
        EXPECT_EQ(r["liste"][lignes - 1]["nom"].texte(), "j" + std::to_string(lignes - 1));
        EXPECT_EQ(r["liste"][lignes - 1]["sous"]["niveau"].entier(), 1);
        EXPECT_EQ(r.json(), texte);
        const common::detail::Bilan b = common::detail::bilan(r);
        EXPECT_EQ(b.tasses, chaines) << lignes << " rows";
        EXPECT_EQ(b.formes, 7u) << lignes << " rows";
    }

    std::string texte = "[";
    for (int i = 0; i < 40; ++i)
        texte += std::string(i ? "," : "") + "{\"a\":" + std::to_string(i) +
                 (i % 2 ? ",\"x\":\"" : ",\"b\":\"") + std::to_string(i) + "\",\"c\":" +
                 (i % 3 ? "\"t\"" : "{\"c\":1,\"a\":2}") + "}";
    texte += "]";
    const ReponseServeur r(texte);
    EXPECT_EQ(r.json(), texte);
    EXPECT_EQ(r[7]["x"].texte(), "7");
    EXPECT_FALSE(r[7]["b"].existe());
    EXPECT_EQ(r[8]["b"].texte(), "8");
    EXPECT_EQ(r[9]["c"]["a"].entier(), 2);
    EXPECT_EQ(r[9].vueCle(1), "x");
}

// A row's names are guessed from the row before: a name written otherwise
// than its guess (escaped, longer, shorter, one byte apart, with a quote or
// backslash that ends the guess's bytes) reads as it is written, and one
// that the guess would only match byte for byte against a raw control
// character or an escape stays invalid.
TEST(CommonReponseServeur, UnNomDevineSeLitCommeIlEstEcrit) {
    struct Cas {
        const char* texte;
        const char* json;  // nullptr: not valid JSON
    };
    const Cas cas[] = {
        {R"([{"ab":1},{"a\u0062":2}])", R"([{"ab":1},{"ab":2}])"},
        {R"([{"ab":1},{"abc":2},{"ab":3}])", R"([{"ab":1},{"abc":2},{"ab":3}])"},
        {R"([{"a\"b":1},{"a\"b":2},{"a":3}])", R"([{"a\"b":1},{"a\"b":2},{"a":3}])"},
        {R"([{"a\\":1},{"a\\":2}])", R"([{"a\\":1},{"a\\":2}])"},
        {R"([{"a\\":1},{"a\":2}])", nullptr},
        {"[{\"a\\nb\":1},{\"a\nb\":2}]", nullptr},
        {"[{\"a\\u0000\":1},{\"a\\u0000\":2}]", "[{\"a\\u0000\":1},{\"a\\u0000\":2}]"},
        {R"([{"abcdefghijk":1},{"abcdefghijl":2},{"abcdefghijk":3}])",
         R"([{"abcdefghijk":1},{"abcdefghijl":2},{"abcdefghijk":3}])"},
        {R"([{"abcdefghijklmnopqrs":1},{"abcdefghijklmnopqrt":2},{"abcdefghijklmnopqrs":3}])",
         R"([{"abcdefghijklmnopqrs":1},{"abcdefghijklmnopqrt":2},{"abcdefghijklmnopqrs":3}])"},
        {R"([{"abcdefgh":1},{"abcdefgh":2,"x":{"abcdefgh":3}}])",
         R"([{"abcdefgh":1},{"abcdefgh":2,"x":{"abcdefgh":3}}])"},
        {R"([{"abcdefghij":1},{"abcdefghij)", nullptr},
        {R"([{"abcdefghij":1},{"abcdefghij")", nullptr},
        {R"([{"a":1},{"a)", nullptr},
    };
    for (const Cas& c : cas) {
        // Parsed from a buffer of exactly its size, so that a read past the
        // text shows in the sanitizer's build.
        const ReponseServeur r{std::string(c.texte)};
        if (!c.json) {
            EXPECT_FALSE(r.valide()) << c.texte;
            continue;
        }
        ASSERT_TRUE(r.valide()) << c.texte;
        EXPECT_EQ(r.json(), c.json) << c.texte;
    }
}

// The part of a parsed text's buffer past its strings is given back to the
// system once the reply is large: the document then holds its strings and
// its tree, far less than the reply, and the kernel holds none of the
// buffer's pages past them.
TEST(CommonReponseServeur, UneGrandeReponseNeGardeQueSesTextesEtSonArbre) {
    std::string texte = "{\"liste\":[";
    for (int i = 0; texte.size() < (size_t{3} << 20); ++i) {
        const std::string n = std::to_string(i);
        if (i) texte += ',';
        texte += "{\"id\":\"" + n + "\",\"pseudo\":\"joueur_" + n +
                 "\",\"alliance\":\"Les conquerants du royaume\",\"niveau\":" +
                 std::to_string(i % 40) + ",\"points\":\"" + std::to_string(i * 37 % 100000) +
                 "\",\"puissance\":" + std::to_string(i * 13 % 9000) + ".5,\"en_ligne\":" +
                 (i % 3 ? "false" : "true") + "}";
    }
    texte += "]}";
    const double taille = static_cast<double>(texte.size());
    const ReponseServeur r{std::move(texte)};
    ASSERT_GT(r["liste"].taille(), 10000);
    const common::detail::Bilan b = common::detail::bilan(r);
    const double arbre = static_cast<double>(b.motsArbre * sizeof(std::uint64_t));
    EXPECT_LT(static_cast<double>(b.tasses), 0.4 * taille);
    EXPECT_LT(arbre, 0.6 * taille);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    EXPECT_GE(b.rendus + b.tasses + 2 * page, b.capacite);
    EXPECT_LT(static_cast<double>(b.capacite - b.rendus) + arbre, 0.9 * taille);

    // Ask the kernel: none of the pages given back is resident.
    const auto adresse = reinterpret_cast<std::uintptr_t>(b.tampon + b.tasses);
    const std::uintptr_t debut = (adresse + page - 1) / page * page;
    ASSERT_GT(b.rendus, 0u);
    std::vector<unsigned char> pages(b.rendus / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(debut), b.rendus, pages.data()), 0);
    size_t residentes = 0;
    for (const unsigned char p : pages) residentes += p & 1;
    EXPECT_EQ(residentes, 0u);
    EXPECT_EQ(r["liste"][10]["alliance"].vueTexte(), "Les conquerants du royaume");
}

}  // namespace
