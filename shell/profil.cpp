/*
 * Shows one player's card from a single reply and opens other popups from its buttons. buildProfil
 * makes the tree and files each text at the place its name has in kChamps; that shared order is
 * what lets appliquer fill the texts in one pass. The reply reaches appliquer through MonProfil,
 * and is kept in obj, where the button methods later read the ids and the pseudo that go into
 * their addresses.
 */
#include "shell/profil.hpp"

#include "common/champs.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "shell/index_avatar.hpp"
#include "shell/medailles.hpp"
#include "shell/ligne_valeur.hpp"

namespace shell {

namespace {

// Its own texts; the medal counts follow.
constexpr std::array<ChampTexte, 30> kPropres{{
    {"pseudo", "ProfilNomJoueurText"},
    {"alliance", "ProfilNomAllianceText"},
    {"TitreA", "ProfilNomAllianceTitre"},
    {"Empire", "ProfilNomEmpireText"},
    {"luiEcrire", "ProfilLuiEcrireButtonText"},
    {"sexeTitre", "ProfilSexeJoueurTitre"},
    {"ageTitre", "ProfilAgeJoueurTitre"},
    {"paysTitre", "ProfilPaysJoueurTitre"},
    {"langueTitre", "ProfilLangueJoueurTitre"},
    {"sexe", "ProfilSexeJoueurData"},
    {"age", "ProfilAgeJoueurData"},
    {"pays", "ProfilPaysJoueurData"},
    {"langue", "ProfilLangueJoueurData"},
    {"description", "ProfilDescriptionJoueurText"},
    {"dateInscription", "ProfilDateInscriptionTitre"},
    {"derniereConnexion", "ProfilDerniereConnexionTitre"},
    {"nomDelEmpire", "ProfilEmpireDetaillesTitre"},
    {"distance", "ProfilDistanceDetaillesTitre"},
    {"liberte", "ProfilEtatLiberteTitre"},
    {"dateInscriptionData", "ProfilDateInscriptionData"},
    {"derniereConnexionData", "ProfilDerniereConnexionData"},
    {"nomDelEmpireData", "ProfilEmpireDetaillesData"},
    {"distanceData", "ProfilDistanceDetaillesData"},
    {"distanceData1", "ProfilDistanceDetaillesData1"},
    {"liberteData", "ProfilEtatLiberteData"},
    {"attaquer", "AttaquerText"},
    {"espionner", "EspionnerText"},
    {"decoloniser", "DecoloniserText"},
    {"convoiter", "ConvoiterText"},
    {"titreDescription", "MonProfilDescription"},
}};

}  // namespace

// The 30 own texts come first and the medal counts take the remaining 9 places. `textes` is read
// in this same order, so both array sizes in the class must follow a change here.
const std::array<ChampTexte, 39> Profil::kChamps = joindre(kPropres, kChampsMedailles);

void Profil::update() {
    common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau);
}

void Profil::DestroyScriptInstance() {
    common::fermer(*this);
}

// Runs on the opener: the card may be closed before the reply comes.
engine::Routine Profil::MonProfil(std::string url) { return requetePopup(this, std::move(url), Chargement); }

void Profil::appliquer(const common::ReponseServeur& reponse) {
    // Kept beyond this call: LuiEcrire, Attaquer and the other actions read `membre` from it when
    // their button is pressed.
    obj = reponse;
    common::Valeur membre = reponse["membre"];
    remplirTextes(kChamps, textes, membre);

    using common::afficher;
    // The player's own card offers no action, so all five buttons go and the attack and colony
    // flags are not read.
    if (membre["MoiMeme"].entier() == 1) {
        afficher(AttaquerButton, false);
        afficher(EspionnerButton, false);
        afficher(DecoloniserButton, false);
        afficher(ConvoiterButton, false);
        afficher(ProfilLuiEcrireButton, false);
    } else {
        // When attacking is not allowed, the two buttons are disabled, not hidden as on the
        // player's own card.
        if (membre["peutAttaquer"].entier() == 1) {
            afficher(AttaquerButton, true);
            afficher(EspionnerButton, true);
        } else {
            if (AttaquerButton) AttaquerButton->interactable = false;
            if (EspionnerButton) EspionnerButton->interactable = false;
        }
        // Independent of peutAttaquer: any value but 0 shows the button, while the two flags above
        // count only when equal to 1.
        afficher(DecoloniserButton, membre["estColoniser"].entier() != 0);
    }
    appliquerAvatar(m_avatar, Avatars, membre["avatar"].entier());
    // Reached only after a successful reply: requetePopup returns before appliquer on a failure,
    // which leaves the overlay up.
    common::cacherChargement(Chargement);
}

// Builds the address from the viewer's id, then one more key and value. With `moi` 12 and colony
// 345, convoite's address ends in "/marche/convoiter?id=12&colonie=345".
void Profil::ouvrir(const engine::Prefab& modele, const char* chemin, const char* cle, const std::string& valeur) {
    common::Valeur membre = obj["membre"];
    std::string url =
        common::RequeteServeur(*this, chemin).valeur(membre["moi"].texte()).litteral(cle).valeur(valeur).adresse();
    // A null `parents` makes ouvrirPopup use the card's own parent. The card is the opener here,
    // so closing it before the reply comes leaves the new popup unfilled.
    ouvrirPopup(*this, modele, parents.get(), std::move(url));
}

// The recipient is named by pseudo; the other actions name a colony by its id.
void Profil::LuiEcrire() { ouvrir(Messages, "/messagerie?id=", "&destinataire=", obj["membre"]["pseudo"].texte()); }
void Profil::convoite() {
    ouvrir(convoiter, "/marche/convoiter?id=", "&colonie=", obj["membre"]["id_colonie"].texte());
}
// The attack popup is a battle: it keeps who attacks which colony. It hides
// the interface, and this card with it, as it starts: it runs its fetch
// itself, which its place choice then uses.
void Profil::Attaquer() {
    common::Valeur membre = obj["membre"];
    const std::string moi = membre["moi"].texte();
    const std::string colonie = membre["id_colonie"].texte();
    std::string url =
        common::RequeteServeur(*this, "/ennemies?id=").valeur(moi).litteral("&colonie=").valeur(colonie).adresse();
    // The fallback to the card's parent is written out because ouvrirPopupAutonome has none: a
    // null parent would put the copy under the scene's root. The two ids go in the address and
    // again in the identity, which the popup is told before its request starts.
    ouvrirPopupAutonome(scene(), AttaquerBehaviours, parents ? parents.get() : object().parent(), std::move(url),
                        IdentiteOuverture{moi, colonie});
}
void Profil::Espinionner() {
    ouvrir(Espionnages, "/espionner?id=", "&colonie=", obj["membre"]["id_colonie"].texte());
}
// Asks the same "/ennemies" path as Attaquer but opens another template, and goes through ouvrir:
// the card runs this request and must stay for the reply to arrive.
void Profil::Decoloniser() {
    ouvrir(Decolonisation, "/ennemies?id=", "&colonie=", obj["membre"]["id_colonie"].texte());
}

namespace {

namespace ui = engine::ui;

// The place in kChamps of the text of that name.
size_t champ(std::string_view texte) {
    // Lets the builder create texts in screen order while kChamps keeps its own order; a text is
    // matched by name, so the names given to the builder must be spelled as in the tables.
    return indexTexte(Profil::kChamps, texte);
}

}  // namespace

// Adds the component before its children, since the buttons are bound to it and each text is
// stored in it as it is made. Placements are a centre, then a width and height, with y growing
// upwards from the middle of the parent: the 900 x 560 card runs from -450 to 450 and from -280 to
// 280.
ProfilPrefab buildProfil(engine::Scene& scene, engine::Object& parent, const ProfilLiens& liens) {
    auto& fond = ui::panel(scene, parent, "Profil", ui::at(0, 0, 900, 560));
    engine::Object& root = fond.object();
    auto& p = root.addComponent<Profil>();
    p.Messages = liens.Messages;
    p.convoiter = liens.convoiter;
    p.AttaquerBehaviours = liens.AttaquerBehaviours;
    p.Espionnages = liens.Espionnages;
    p.Decolonisation = liens.Decolonisation;
    p.parents = liens.parents;
    p.FinirConctruction1 = liens.FinirConctruction1;
    p.Avatars = portraitsJoueur();
    // The card is 560 high, so that it lies inside the screens' area at 1280 x 720.
    p.m_avatar = ui::image(scene, root, "m_avatar", ui::at(-360, 216, 100, 100), "Avatar1");

    // Texts start empty and get their words from the reply; creating one also files it in
    // `textes`, so a text made without this helper must be filed by hand.
    auto texte = [&](const char* nom, engine::Object& dans, const ui::Placement& ou, int taille,
                     engine::TextAnchor alignement = engine::TextAnchor::MiddleLeft) {
        engine::Text& t = ui::text(scene, dans, nom, ou, "", taille);
        t.alignment = alignement;
        p.textes[champ(nom)] = t;
        return engine::Ref<engine::Text>(t);
    };
    // Each label beside its value, a row each.
    auto ligne = [&](const char* titre, const char* valeur, const ui::Placement& ou, float partTitre = 0.45f) {
        // partTitre is the title's share of the row: 0.45 of a 400 wide row gives the title 180
        // and leaves 220 for the value.
        LigneValeur l = ligneValeur(scene, root, titre, valeur, ou, StyleLigne{partTitre, 15});
        p.textes[champ(titre)] = l.titre;
        p.textes[champ(valeur)] = l.valeur;
    };

    // Who: the pseudo, the empire, the alliance.
    texte("ProfilNomJoueurText", root, ui::at(70, 250, 640, 30), 22);
    texte("ProfilNomEmpireText", root, ui::at(70, 220, 640, 24), 16);
    ligne("ProfilNomAllianceTitre", "ProfilNomAllianceText", ui::at(70, 194, 640, 24), 0.25f);

    // The player, then the empire.
    const char* joueur[][2] = {{"ProfilSexeJoueurTitre", "ProfilSexeJoueurData"},
                               {"ProfilAgeJoueurTitre", "ProfilAgeJoueurData"},
                               {"ProfilPaysJoueurTitre", "ProfilPaysJoueurData"},
                               {"ProfilLangueJoueurTitre", "ProfilLangueJoueurData"}};
    for (size_t i = 0; i < std::size(joueur); ++i)
        ligne(joueur[i][0], joueur[i][1], ui::at(-215, 150 - 27.0f * static_cast<float>(i), 400, 26));
    const char* empire[][2] = {{"ProfilDateInscriptionTitre", "ProfilDateInscriptionData"},
                               {"ProfilDerniereConnexionTitre", "ProfilDerniereConnexionData"},
                               {"ProfilEmpireDetaillesTitre", "ProfilEmpireDetaillesData"},
                               {"ProfilDistanceDetaillesTitre", "ProfilDistanceDetaillesData"},
                               {"ProfilEtatLiberteTitre", "ProfilEtatLiberteData"}};
    // Rows step down by 27 from 150, so the fifth is centred at 42 and ends at 29, above the
    // description's title, whose top is at 16. A sixth would be centred at 15 and overlap it.
    for (size_t i = 0; i < std::size(empire); ++i) {
        // Tied to the distance's place in the list above. Its row is cut to 280, from x 0 to 280,
        // and its title takes 215 of that, the same 215 as half of a 430 row, so every value in
        // the column starts at the same x.
        const bool distance = i == 3;
        // The distance has a second figure, right after the first.
        ligne(empire[i][0], empire[i][1],
              ui::at(distance ? 140 : 215, 150 - 27.0f * static_cast<float>(i), distance ? 280 : 430, 26),
              distance ? 215.0f / 280.0f : 0.5f);
        // Continues that row by hand: it spans 280 to 380, and 69 is 150 - 27 * 3. Moving the
        // distance to another row means changing this y too.
        if (distance) texte("ProfilDistanceDetaillesData1", root, ui::at(330, 69, 100, 26), 15);
    }

    texte("MonProfilDescription", root, ui::at(0, 4, 820, 24), 16);
    texte("ProfilDescriptionJoueurText", root, ui::at(0, -38, 820, 52), 14, engine::TextAnchor::UpperLeft);

    // The grid's texts are paired by position with kChampsMedailles, so the two must keep the same
    // order; medal i then lands at place 30 + i of `textes`.
    const auto medailles = grilleMedailles(scene, root, ui::at(0, -136, 820, 100));
    for (size_t i = 0; i < medailles.size(); ++i)
        p.textes[champ(kChampsMedailles[i].texte)] = medailles[i];

    // The actions, each captioned by the reply.
    engine::Object& actions = ui::element(scene, root, "Actions", ui::at(0, -246, 860, 44));
    // The button's own caption stays empty because the visible one is a separate text inside it,
    // filed like the others so that the reply can fill it. At 160 wide and 170 apart, the five
    // buttons run from -420 to 420, within the 860 wide row.
    auto action = [&](const char* nom, const char* legende, float x, void (Profil::*methode)()) {
        engine::Button& b = ui::button(scene, actions, nom, "", ui::at(x, 0, 160, 40), ui::call(p, methode));
        texte(legende, b.object(), ui::fill(4), 15, engine::TextAnchor::MiddleCenter);
        return engine::Ref<engine::Button>(b);
    };
    p.ProfilLuiEcrireButton = action("ProfilLuiEcrireButton", "ProfilLuiEcrireButtonText", -340, &Profil::LuiEcrire);
    p.ConvoiterButton = action("ConvoiterButton", "ConvoiterText", -170, &Profil::convoite);
    p.AttaquerButton = action("AttaquerButton", "AttaquerText", 0, &Profil::Attaquer);
    p.EspionnerButton = action("EspionnerButton", "EspionnerText", 170, &Profil::Espinionner);
    p.DecoloniserButton = action("DecoloniserButton", "DecoloniserText", 340, &Profil::Decoloniser);
    boutonFermer(scene, root, "Fermer", "X", ui::corner({1, 1}, -8, -8, 40, 40),
                 ui::call(p, &Profil::DestroyScriptInstance));
    // Stored because MonProfil hands it to requetePopup for the wait, and appliquer hides it once
    // the card is filled.
    p.Chargement = creerChargement(scene, root);
    return {&root, &p};
}

}  // namespace shell
