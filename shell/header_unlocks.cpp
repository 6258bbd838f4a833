/*
 * Decides from one home reply what the bar shows, in two layers: plain functions compare levels
 * and power figures, and the Header steps below call them and write the outcome to objects, texts
 * and buttons. One table, kBandes, drives both the unit objectives and the hero prompt, so both
 * test the same requirements. The marker, advisor and hero steps leave the bar as an earlier reply
 * set it when nothing qualifies, whereas the prediction and rival-king steps then hide their
 * object.
 */
#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "shell/header_unlocks.hpp"

#include <array>
#include <glm/glm.hpp>
#include <limits>

#include "shell/header.hpp"

namespace shell {

// ---- rules ---------------------------------------------------------------

ExigencesBande exigencesBande(const common::Valeur& reponse, std::string_view bande,
                              bool avecChambre) {
    // The player's levels come from the shared `condition` object, the required ones from the
    // band's own. Without avecChambre, `chambre` keeps its default of true, so toutes() then rests
    // on the other two alone.
    const common::Valeur condition = reponse["condition"];
    const common::Valeur b = reponse[bande];
    ExigencesBande e;
    e.caserne = condition["LVL_CASERNE"].entier() >= b["caserne"].entier();
    e.laboratoire = condition["LVL_LABORATOIRE"].entier() >= b["laboratoire"].entier();
    if (avecChambre)
        e.chambre = condition["LVL_CHAMBRE_SOLDATES"].entier() >= b["ChambreCombattant"].entier();
    return e;
}

// The limits are tested from the highest down, so the first one exceeded gives the range; tested
// upwards, every figure above 6000 would stop at 1. A limit itself belongs to the range below:
// 18000 gives 1, 18001 gives 2.
int plagePuissance(long long puissance) {
    // Each range starts one above the end of the last, so that every figure
    // from 6001 up has a tier.
    if (puissance > 224000) return 5;
    if (puissance > 112000) return 4;
    if (puissance > 60000) return 3;
    if (puissance > 18000) return 2;
    if (puissance > 6000) return 1;
    return 0;
}

// Attack 70000 against defence 50000 is ranges 3 and 2, which gives 0 and not the lower of the
// two. At range 5 a profile level other than 4 also gives 0, not tier 4.
int palierPuissance(long long attaque, long long defense, bool heroSoldate, long long avatar) {
    const int plage = plagePuissance(attaque);
    if (plage == 0 || plage != plagePuissance(defense) || !heroSoldate) return 0;
    if (plage == 5 && avatar != 4) return 0;
    return plage;
}

// With the hero created, figures of 20000 each (tier 2) propose a battle at profile level 1 and
// none at level 2. For tier 5 the comparison adds nothing, as palierPuissance has already asked
// for level 4.
int palierConseiller(long long attaque, long long defense, bool heroSoldate, long long avatar) {
    const int palier = palierPuissance(attaque, defense, heroSoldate, avatar);
    return palier != 0 && avatar == palier - 1 ? palier : 0;
}

bool roiRivalAPortee(long long maisonRoyale, long long caserne, long long tanks) {
    return maisonRoyale >= 5 && caserne >= 5 && tanks >= 50;
}

// ---- the header's steps --------------------------------------------------

namespace {

constexpr glm::vec4 kVert{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kRouge{1.0f, 0.0f, 0.0f, 1.0f};

void peindre(const engine::Ref<engine::Text>& texte, bool atteint) {
    if (texte) texte->color = atteint ? kVert : kRouge;
}

void autoriser(const engine::Ref<engine::Button>& bouton, bool on) {
    if (bouton) bouton->interactable = on;
}

// One row per band, with pointers to Header members so that a single loop can serve all six.
// `maison` is null for the rows whose avecChambre is false and has to be tested before use. Row
// order matters to the hero prompt, which stops at the first row that qualifies.
struct Bande {
    std::string_view cle;
    std::string_view compagnon;  // the object whose `existe` says the hero is there
    bool avecChambre;
    engine::Ref<engine::Object> Header::*lok;
    engine::Ref<engine::Text> Header::*caserne;
    engine::Ref<engine::Text> Header::*assemblee;
    engine::Ref<engine::Text> Header::*maison;
    std::string Header::*portrait;
};

// In the order the objectives and the hero prompt test them.
const std::array<Bande, 6> kBandes{{
    {"fugasse", "fugasse_type", false, &Header::lok1, &Header::CaserneText1,
     &Header::AssembleeText1, nullptr, &Header::RikkamBosulet},
    {"feu", "feu_type", false, &Header::lok2, &Header::CaserneText2, &Header::AssembleeText2,
     nullptr, &Header::Olbarekd},
    {"concierge", "concierge_type", true, &Header::lok3, &Header::CaserneText3,
     &Header::AssembleeText3, &Header::MaisonSofaText3, &Header::VenhaldditQuorrinel},
    {"barbare", "barbare_type", true, &Header::lok4, &Header::CaserneText4, &Header::AssembleeText4,
     &Header::MaisonSofaText4, &Header::BremutoLisandu},
    {"tueuse", "tueuse_type", true, &Header::lok5, &Header::CaserneText5, &Header::AssembleeText5,
     &Header::MaisonSofaText5, &Header::YoltanVenhaldditHestralon},
    {"soldate", "soldate_type", true, &Header::lok6, &Header::CaserneText6, &Header::AssembleeText6,
     &Header::MaisonSofaText6, &Header::KelbrunPatrevoDulvesk},
}};

// The advisor's battle of each tier, 1 to 5.
constexpr std::array<std::string_view, 5> kBatailles{"Kounkoumba", "Batamba", "NianiNiani",
                                                     "KamaSiga", "Kirina"};

struct Puissance {
    long long attaque;
    long long defense;
    bool heroSoldate;
    long long avatar;
};

Puissance puissanceDe(const common::Valeur& r) {
    return {r["puissance"]["attaque"].entier(), r["puissance"]["defense"].entier(),
            r["soldate_type"]["existe"].entier() == 1, r["puissance"]["avatar"].entier()};
}

}  // namespace

void Header::objectifsUnites(const common::Valeur& r) {
    for (const Bande& b : kBandes) {
        const ExigencesBande e = exigencesBande(r, b.cle, b.avecChambre);
        const bool toutes = e.toutes();
        common::afficher(this->*b.lok, !toutes);
        peindre(this->*b.caserne, e.caserne);
        peindre(this->*b.assemblee, e.laboratoire);
        if (b.maison) peindre(this->*b.maison, e.chambre);
        // Only the "soldate" row goes on to the objective buttons. Once its requirements are met,
        // the second button is enabled and the other three keep their state, so a third button
        // enabled at tier 5 is not switched off again here.
        if (b.cle != "soldate") continue;
        if (!toutes) {
            autoriser(ObjectifButton1, true);
            autoriser(ObjectifButton2, false);
            autoriser(ObjectifButton3, false);
            autoriser(ObjectifButton4, false);
            peindre(ObjectifButtonText1, false);
        } else {
            peindre(ObjectifButtonText1, true);
            autoriser(ObjectifButton2, true);
        }
    }
}

void Header::marqueursPuissance(const common::Valeur& r) {
    const Puissance p = puissanceDe(r);
    const int palier = palierPuissance(p.attaque, p.defense, p.heroSoldate, p.avatar);
    if (palier == 0) return;  // the markers keep the last tier reached
    const std::array<Objet*, 5> marqueurs{&lok01, &lok02, &lok03, &lok04, &lok05};
    if (palier < 5) {
        // Tier 2 shows index 1, lok02, and hides the other four.
        for (int i = 0; i < 5; ++i) common::afficher(*marqueurs[static_cast<size_t>(i)], i == palier - 1);
        return;
    }
    // Tier 5 is handled apart because it shows two markers together, lok04 with lok05, and also
    // changes the objective buttons.
    common::afficher(lok01, false);
    common::afficher(lok02, false);
    common::afficher(lok03, false);
    common::afficher(lok04, true);
    common::afficher(lok05, true);
    autoriser(ObjectifButton3, true);
    autoriser(ObjectifButton4, false);
    peindre(ObjectifButtonText1, true);
}

void Header::conseiller(const common::Valeur& r) {
    const Puissance p = puissanceDe(r);
    const int palier = palierConseiller(p.attaque, p.defense, p.heroSoldate, p.avatar);
    if (palier == 0) return;  // the panel stays as it is; only its answer hides it
    const common::Valeur bataille = r[kBatailles[static_cast<size_t>(palier - 1)]];
    common::ouvrir(MessageZimor);
    common::ecrire(MessageZimorText, bataille, "contenu");
    // The type goes back to the server as it came; one too large for the
    // field reads as 0, like a value of another type.
    const long long type = bataille["type"].entier();
    TypeBataille = type >= std::numeric_limits<std::int32_t>::min() &&
                           type <= std::numeric_limits<std::int32_t>::max()
                       ? static_cast<std::int32_t>(type)
                       : 0;
    // The plain close button gives way to the battle one, whose answer carries the TypeBataille
    // stored just above.
    common::afficher(FermerZimor, false);
    common::afficher(FermerBataille, true);
}

// Proposes at most one hero per reply: the first band whose requirements are met and whose hero
// does not exist yet. With fugasse and feu both met and only the fugasse hero created, feu is
// proposed.
void Header::heros(const common::Valeur& r) {
    for (const Bande& b : kBandes) {
        if (!exigencesBande(r, b.cle, b.avecChambre).toutes()) continue;
        if (r[b.compagnon]["existe"].entier() != 0) continue;
        const common::Valeur bande = r[b.cle];
        common::ouvrir(MessageDeSofas);
        common::ecrire(MessageDeSofasText, bande, "contenu");
        common::ecrire(NomDeSofasText, bande, "nom");
        TypeSofas = bande["type"].texte();
        if (MessageDeSofasImage) MessageDeSofasImage->sprite = this->*b.portrait;
        return;
    }
}

void Header::prediction(const common::Valeur& r) {
    const common::Valeur message = r["message"];
    const std::string contenu = message["contenu"].texte();
    // An empty text means there is no prediction to show; unlike the advisor and hero prompts,
    // this one is hidden by the reply itself.
    if (contenu.empty()) {
        common::afficher(MessagePrediction, false);
        return;
    }
    common::ouvrir(MessagePrediction);
    common::ecrire(MessagePredictionText, contenu);
    common::ecrire(NomPredictionText, message, "nom");
    // The reply names the figures in their own spelling, not the description keys.
    const std::string type = message["type"].texte();
    const std::string* image = type == "Djine_tigi"       ? &Djinetigi
                               : type == "Tourabou_massa" ? &Touraboumassa
                               : type == "Colo_massa"     ? &Colomassa
                               : type == "Mori"           ? &Mori
                                                          : nullptr;
    // A type outside the four leaves the picture as it was.
    if (image && MessagePredictionImage) MessagePredictionImage->sprite = *image;
}

void Header::roiRival(const common::Valeur& r) {
    const common::Valeur v = r["vorkhal"];
    // All three minimums are needed: levels 5 and 5 with 49 tanks hide the button and send
    // nothing.
    if (!roiRivalAPortee(v["MaisonRoyalle"].entier(), v["Caserne"].entier(), v["tank"].entier())) {
        common::afficher(ButtonVorkhal, false);
        return;
    }
    common::afficher(ButtonVorkhal, true);
    // Sent with every applied reply that qualifies; what follows is the server's.
    common::RequeteServeur requete(*this, "/conquerants/vorkhalAttaque?id=");
    requete.valeur(v["moi"].texte()).litteral("&nom=").valeur(v["pseudo"].texte());
    // The routine takes the address by value, so it does not depend on `requete`, which is
    // destroyed when this step returns.
    startRoutine(VorkhalAttaque(requete.adresse()));
}

}  // namespace shell
