/*
 * Builds a help panel of 24 sections behind a grid of buttons, and fills twelve of them from a
 * single server reply. Three orders must agree: the names in kSections, the rows of kBoutons, and
 * the number each button's operation passes to afficherSection. buildFaq creates every text up
 * front at a place worked out by placesTextes, and stores it in textes at its kTextes index. When
 * the component starts, it sends the request, and VoirFaq walks the same index to write each
 * answer into its text. The reply never creates or moves anything; it only changes what existing
 * texts say.
 */
#include "guidance/faq.hpp"

#include <string>
#include <string_view>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/panneaux.hpp"

namespace guidance {

// The row number links three things: the key read from the reply, the slot in textes, and the
// place computed for it. The order inside a section sets the order on screen, so a title must come
// first. Keys follow no single pattern (Classement has DonneT then Donne1 to Donne4, Marche only
// Donne1 and Donne2), so they are spelled out. The section must match a kSections name exactly, or
// the text is never built.
const std::array<Faq::TexteServeur, 40> Faq::kTextes{{
    {"faqbatimentsDonneT", "FaqbatimentTitreText", "Batiment"},
    {"faqbatimentsDonne", "FaqbatimentText", "Batiment"},
    {"faqbatimentsDonne1", "Faqbatiment1Text", "Batiment"},
    {"faqespionnageDonneT", "faqespionnageTitreText", "Espionnage"},
    {"faqespionnageDonne", "faqespionnageText", "Espionnage"},
    {"faqespionnageDonne1", "faqespionnage1Text", "Espionnage"},
    {"faqassembleeDonneT", "faqassembleeTitreText", "Assemblee"},
    {"faqassembleeDonne", "faqassembleeText", "Assemblee"},
    {"faqassembleeDonne1", "faqassemblee1Text", "Assemblee"},
    {"faqarmeeDonneT", "faqarmeeTitreText", "Armee"},
    {"faqarmeeDonne", "faqarmeeText", "Armee"},
    {"faqarmeeDonne1", "faqarmee1Text", "Armee"},
    {"faqclassementDonneT", "faqclassementTitreText", "Classement"},
    {"faqclassementDonne1", "faqclassement1Text", "Classement"},
    {"faqclassementDonne2", "faqclassement2Text", "Classement"},
    {"faqclassementDonne3", "faqclassement3Text", "Classement"},
    {"faqclassementDonne4", "faqclassement4Text", "Classement"},
    {"faqglobalDonneT", "faqglobalTitreText", "VueGlobale"},
    {"faqglobalDonne1", "faqglobal1Text", "VueGlobale"},
    {"faqglobalDonne2", "faqglobal2Text", "VueGlobale"},
    {"faqglobalDonne3", "faqglobal3Text", "VueGlobale"},
    {"faqglobalDonne4", "faqglobal4Text", "VueGlobale"},
    {"faqdiamantDonne1", "faqdiamant1Text", "Diamant"},
    {"faqdiamantDonne2", "faqdiamant2Text", "Diamant"},
    {"faqactionsDonneT", "faqactionsTitreText", "Action"},
    {"faqactionsDonne", "faqactionsText", "Action"},
    {"faqmarcheDonne1", "faqmarche1Text", "Marche"},
    {"faqmarcheDonne2", "faqmarche2Text", "Marche"},
    {"faqprofilDonne1", "faqprofil1Text", "Profil"},
    {"faqprofilDonne2", "faqprofil2Text", "Profil"},
    {"faqprofilDonne3", "faqprofil3Text", "Profil"},
    {"faqmonarmeeDonne1", "faqmonarmee1Text", "MonArmee"},
    {"faqmonarmeeDonne2", "faqmonarmee2Text", "MonArmee"},
    {"faqmonarmeeDonne3", "faqmonarmee3Text", "MonArmee"},
    {"faqmonarmeeDonne4", "faqmonarmee4Text", "MonArmee"},
    {"faqmonarmeeDonne5", "faqmonarmee5Text", "MonArmee"},
    {"faqterritoireDonne1", "faqterritoire1Text", "Territoire"},
    {"faqterritoireDonne2", "faqterritoire2Text", "Territoire"},
    {"faqterritoireDonne3", "faqterritoire3Text", "Territoire"},
    {"faqterritoireDonne4", "faqterritoire4Text", "Territoire"},
}};

namespace {

// Each section's button, named after its operation (the section's name and
// "b"): its operation, its caption, and for the sections
// that the server does not feed, what the section says.
struct Section {
    // A pointer to member, so that one loop can bind all the buttons to their operations.
    void (Faq::*operation)();
    const char* legende;
    const char* contenu;  // nullptr for a server-fed section
};

// Row i is used with Faq::kSections[i], which names both the button and the panel. A row moved
// here alone would put a caption over another section's panel. A section with rows in kTextes must
// have nullptr as its content, otherwise its texts are not created.
const std::array<Section, 24> kBoutons{{
    {&Faq::Actionb, "Actions", nullptr},
    {&Faq::Marcheb, "Marché", nullptr},
    {&Faq::Classementb, "Classement", nullptr},
    {&Faq::Batimentb, "Bâtiments", nullptr},
    {&Faq::Assembleeb, "Assemblée", nullptr},
    {&Faq::Armeeb, "Armée", nullptr},
    {&Faq::MonArmeeb, "Mon armée", nullptr},
    {&Faq::Territoireb, "Territoire", nullptr},
    {&Faq::Allianceb, "Alliance",
     "Une alliance réunit plusieurs empires : fondez-la à l'ambassade, invitez vos amis, "
     "répartissez "
     "les rangs et attaquez ensemble."},
    {&Faq::VueGlobaleb, "Vue globale", nullptr},
    {&Faq::Mandingb, "Manding",
     "Chaque jour, le Manding tire au sort un gagnant parmi les joueurs qui ont pris un ticket."},
    {&Faq::Ressourceb, "Ressources",
     "Le bois, la terre, la pierre et la nourriture se récoltent dans les champs autour de votre "
     "ville ; envoyez-y vos ouvrières."},
    {&Faq::Profilb, "Profil", nullptr},
    {&Faq::Messagerieb, "Messagerie",
     "La messagerie garde vos messages privés et les rapports de chasse, de combat, de commerce et "
     "d'espionnage."},
    {&Faq::Tchatb, "Tchat",
     "Le tchat général parle à tout le royaume, le tchat d'alliance à vos alliés seuls."},
    {&Faq::BonusBatailleb, "Bonus bataille",
     "Les bonus de bataille renforcent vos attaques pour un temps ; prolongez-les avant qu'ils ne "
     "s'achèvent."},
    {&Faq::BonusPredictionb, "Bonus prédiction",
     "Les devins vous préviennent des attaques qui se préparent contre votre empire."},
    {&Faq::BonusProtectionb, "Bonus protection",
     "Un bonus de protection tient les attaquants à distance pendant sa durée."},
    {&Faq::BonusHebdomadaireb, "Bonus semaine",
     "Sept bonus, un par jour de la semaine, à activer chaque semaine."},
    {&Faq::Diamantb, "Diamants", nullptr},
    {&Faq::Attaqueb, "Attaque",
     "Choisissez une cible sur la carte, préparez vos troupes et suivez la bataille jusqu'à son "
     "issue."},
    {&Faq::Vorkhalb, "Roi rival",
     "Le roi rival attaque les empires devenus puissants ; préparez vos défenses avant qu'il ne "
     "vienne."},
    {&Faq::Abonnementb, "Abonnements", "Un abonnement donne ses avantages pour toute sa durée."},
    {&Faq::Espionnageb, "Espionnage", nullptr},
}};

// Where each server text goes: its section (kSections.size() for none), its
// rank there, how many the section has, and whether it is a title. Worked out
// once from the two tables, not at every build.
struct PlaceTexte {
    // One past the last valid index, so a text whose section matches no name is told apart from
    // one in section 0.
    size_t section = Faq::kSections.size();
    size_t rang = 0;
    size_t nombre = 0;
    bool titre = false;
};

// The table is computed on the first call and then shared by later builds.
const std::array<PlaceTexte, 40>& placesTextes() {
    static const std::array<PlaceTexte, 40> places = [] {
        std::array<PlaceTexte, 40> p{};
        // Serves twice: during the loop it is the next free rank of each section, and after it the
        // section's total.
        std::array<size_t, Faq::kSections.size()> compte{};
        for (size_t i = 0; i < Faq::kTextes.size(); ++i) {
            // The comparison goes through string_view to compare characters; two const char* would
            // compare addresses.
            for (size_t s = 0; s < Faq::kSections.size(); ++s)
                if (std::string_view(Faq::kTextes[i].section) == Faq::kSections[s]) {
                    p[i].section = s;
                    // For Espionnage, rows 3, 4 and 5 of kTextes get ranks 0, 1 and 2, and the
                    // count ends at 3.
                    p[i].rang = compte[s]++;
                    break;
                }
            // Only keys such as "faqarmeeDonneT" count as titles; "faqmarcheDonne1" is first in
            // its section and yet not a title.
            p[i].titre = std::string_view(Faq::kTextes[i].cle).ends_with("DonneT");
        }
        // Needs a second pass, since a section's total is known only once all the rows have been
        // read. The test keeps the "no section" value from indexing past the array.
        for (PlaceTexte& t : p)
            if (t.section < compte.size()) t.nombre = compte[t.section];
        return p;
    }();
    return places;
}

}  // namespace

// Visits every panel, so whichever one was shown before gets hidden without having to be
// remembered. A number past the last section would hide them all.
void Faq::afficherSection(size_t section) {
    for (size_t i = 0; i < sections.size(); ++i) common::afficher(sections[i], i == section);
}

void Faq::start() {
    test = true;
    // The pseudo is read here, once; a later change of the shared text does not send a new
    // request.
    url = common::RequeteServeur(*this, "/faq?id=").valeur(common::lire(faqlogin)).adresse();
    startRoutine(VoirFaq(url));
}

// Takes the address by value because the routine goes on after start has returned, and its own
// copy lives in the routine. On failure it returns before any text is written, so the captions put
// there by the build remain.
engine::Routine Faq::VoirFaq(std::string adresse) {
    engine::HttpRequest requete = common::requetePost(std::move(adresse));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    // No status messages in the FAQ; a missing key empties its text alone.
    const common::ReponseServeur reponse(std::move(resultat.text));
    // An answer for every text sits under this one key.
    const common::Valeur faq = reponse["faq"];
    for (size_t i = 0; i < kTextes.size(); ++i) common::ecrire(textes[i], faq, kTextes[i].cle);
    common::cacherChargement(Chargement);
}

FaqPrefab buildFaq(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "Faq", ui::fill());
    auto& f = root.addComponent<Faq>();

    // Six buttons a row, four rows, over the sections.
    constexpr float kLarge = 138, kHaut = 32, kEcartX = 8, kEcartY = 6;
    // 4 * 32 + 3 * 6 = 146 units for the whole grid; a seventh button in a row or a fifth row
    // means changing this and the divisor 6 below.
    constexpr float kGrille = 4 * kHaut + 3 * kEcartY;
    engine::Object& boutons = ui::element(scene, root, "Boutons", ui::top(kGrille));
    for (size_t i = 0; i < kBoutons.size(); ++i) {
        // Filled row by row from the top left, with y going down as it decreases. Button 7
        // (Territoire) is in column 1 of row 1: x = 146, y = -38.
        const float x = static_cast<float>(i % 6) * (kLarge + kEcartX);
        const float y = -static_cast<float>(i / 6) * (kHaut + kEcartY);
        engine::Button& b =
            ui::button(scene, boutons, std::string(Faq::kSections[i]) + "b", kBoutons[i].legende,
                       ui::corner({0, 1}, x, y, kLarge, kHaut), ui::call(f, kBoutons[i].operation));
        if (engine::Text* legende = ui::captionOf(b)) legende->fontSize = 13;
    }

    const std::array<PlaceTexte, 40>& places = placesTextes();
    // Stretched over the root except for a strip at the top: the height loses 146 + 10 = 156 and
    // the centre moves down by half of that, 78, so the bottom edges coincide and 10 units stay
    // free under the buttons.
    const ui::Placement lieu{
        {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -(kGrille + 10) / 2}, {0, -(kGrille + 10)}};
    for (size_t s = 0; s < Faq::kSections.size(); ++s) {
        engine::Object& section =
            ui::panel(scene, root, Faq::kSections[s], lieu, glm::vec4(0.26f, 0.21f, 0.16f, 1))
                .object();
        // Stored at the section's own index, which is what afficherSection compares.
        f.sections[s] = section;
        // The presence of a fixed content decides which kind of section is built; the two kinds
        // never mix.
        if (kBoutons[s].contenu) {
            ui::text(scene, section, "Titre", ui::top(32, -6), kBoutons[s].legende, 20);
            // The offset of -24 with a height 56 smaller puts the top 52 units down, below the
            // title that ends at 38, and leaves 4 units at the bottom.
            ui::text(scene, section, "Texte",
                     ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -24}, {-24, -56}},
                     kBoutons[s].contenu, 16);
        } else {
            // The server's texts, one under the other, the section's title first
            // until the reply comes.
            for (size_t i = 0; i < Faq::kTextes.size(); ++i) {
                const PlaceTexte& place = places[i];
                if (place.section != s) continue;
                // The texts of a section share 300 units equally. With three texts each has 100
                // and they start at -6, -106 and -206; with five each has 60. The count cannot be
                // zero here, since this text was itself counted.
                const float hauteur = 300.0f / static_cast<float>(place.nombre);
                const float y = -6.0f - hauteur * static_cast<float>(place.rang);
                // Rank, not the title mark, chooses which text carries the section's caption
                // meanwhile, so a section without a title key still shows its name. The size does
                // follow the mark: 18 for a title, 15 for a body.
                f.textes[i] =
                    ui::text(scene, section, Faq::kTextes[i].texte,
                             ui::Placement{{0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-24, hauteur - 4}},
                             place.rang == 0 ? kBoutons[s].legende : "", place.titre ? 18 : 15);
            }
        }
        // The same state as after afficherSection(0), without needing a button press.
        section.setActive(s == 0);
    }

    // The overlay covers the sections only: the buttons work while the texts
    // load, and after a failure, which leaves it up.
    engine::Object& chargement = shell::creerChargement(scene, root);
    if (engine::RectTransform* rt = engine::rectOf(chargement)) {
        rt->setAnchors(lieu.anchorMin, lieu.anchorMax);
        rt->setPivot(lieu.pivot);
        rt->setAnchoredPosition(lieu.position);
        rt->setSizeDelta(lieu.size);
    }
    f.Chargement = chargement;
    return {&root, &f};
}

}  // namespace guidance
