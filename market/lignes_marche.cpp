/*
 * Fills the market's two list rows from their server element, sends the requests behind their
 * buttons and builds the templates the rows come from. Display() does the full fill, pictures
 * included, while update() rewrites the texts in each frame through the same helpers. The button
 * handlers read the element at the click and pass the address to the shell's helpers. All of this
 * rests on `Tableau`: without it the fills and the handlers return at once.
 */
#include "market/lignes_marche.hpp"

#include "common/champs.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/index_avatar.hpp"
#include "shell/list_view/action_ligne.hpp"
#include "shell/list_view/gabarit_ligne.hpp"
#include "shell/popup_requete.hpp"

namespace market {

namespace {

using common::ecrire;

}  // namespace

// ---- what both rows share ----

void LigneMarche::imageRessource(const engine::Ref<engine::Image>& image,
                                 const std::string& mot) const {
    // The member names don't follow the words: "bois" takes `m_cauris`, "terre" `m_or` and
    // "pierre" `m_fer`. With the header's defaults, an element whose type_offre is "bois" shows
    // "RessourceBois". The table holds pointers, so a sprite name changed on the row is used at
    // the next call.
    const std::pair<const char*, const std::string*> sprites[] = {
        {"nourriture", &m_norriture}, {"bois", &m_cauris}, {"terre", &m_or}, {"pierre", &m_fer}};
    for (const auto& [nom, sprite] : sprites)
        if (mot == nom) {
            if (engine::Image* img = image.get()) img->sprite = *sprite;
            return;
        }
}

void LigneMarche::imagesRessources(const common::Valeur& element) const {
    imageRessource(m_image1, element["type_offre"].texte());
    imageRessource(m_image2, element["type_demande"].texte());
}

// ---- the offer row ----

void MarcheEchangeBehaviourScript::remplir(bool parImage) {
    if (!Tableau) return;
    const common::Valeur element = Element();
    // The placeholder is the integer 0; a missing value or a string reads 0 too.
    if (element["nbOffre"].entier() == 0) {
        // Both branches set both panels, since a row that showed an offer may hold the placeholder
        // at the next fill, or the reverse.
        common::afficher(EchangePanel, false);
        common::afficher(AucuneOffrePanel, true);
        ecrire(AucuneOffreText, " " + element["aucune"].texte());
        return;
    }
    common::afficher(EchangePanel, true);
    common::afficher(AucuneOffrePanel, false);
    // Display() writes the bare value and the per-frame pass puts a blank before it: an amount of
    // "500" reads "500" at first and " 500" after the next update(). The empire and alliance carry
    // the blank in both passes.
    const std::string avant = parImage ? " " : "";
    ecrire(Dure, avant + element["donnerTemps"].texte());
    ecrire(NombrePropose, avant + element["nombre_offre"].texte());
    ecrire(NombreDemande, avant + element["nombre_demande"].texte());
    ecrire(Empire, " " + element["empire"].texte());
    ecrire(Alliance, " " + element["alliance"].texte());
    ecrire(Joueur, avant + element["vendeur"].texte());
    ecrire(Bouton, avant + element["bouton"].texte());
    // Both stock flags must be exactly 1. With offreS 1 and demandeS 0, or with one of them
    // missing, the accept button is hidden and the condition text stands in its place.
    const bool possible = element["offreS"].entier() == 1 && element["demandeS"].entier() == 1;
    if (!possible && !parImage) ecrire(ConditionTeext, element["insuffisante"].texte());
    common::afficher(ConditionTeext, !possible);
    common::afficher(accepteroffre, possible);
    if (!parImage) imagesRessources(element);
    shell::appliquerAvatar(m_avatar, Avatars, element["avatar"].entier());
}

// The ids come from the element held at the click, not from the last fill. With id "7" and
// accepter_offre "42" the address ends in "/marche?id=7&accepter_offre=42".
void MarcheEchangeBehaviourScript::accepter() {
    if (!Tableau) return;
    const common::Valeur element = Element();
    common::RequeteServeur r(*this, "/marche?id=");
    r.valeur(element["id"].texte())
        .litteral("&accepter_offre=")
        .valeur(element["accepter_offre"].texte());
    shell::lancerActionLigne(*this, r);
}

void MarcheEchangeBehaviourScript::voirProfil() {
    if (!Tableau) return;
    const common::Valeur element = Element();
    std::string url = common::RequeteServeur(*this, "/membres?id=")
                          .valeur(element["moi"].texte())
                          .litteral("&nom=")
                          .valeur(element["vendeur"].texte())
                          .adresse();
    shell::ouvrirPopup(*this, profil, parents.get(), std::move(url));
}

// ---- the own-sale row ----

void MarcheventeBehaviourScript::ecrireTextes(const std::string& avant) {
    if (!Tableau) return;
    const common::Valeur element = Element();
    ecrire(UneOffre, avant + element["UneOffreDe"].texte());
    ecrire(contre, avant + element["Contre"].texte());
    ecrire(UneOffreData, avant + element["nombre_offre"].texte());
    ecrire(contreData, avant + element["nombre_demande"].texte());
    ecrire(Annuler, avant + element["Annuler"].texte());
}

// update() calls ecrireTextes() directly, so the pictures are set here alone and keep their
// sprites until the next Display(). The guard is repeated because the one inside ecrireTextes()
// returns from that method only, and Element() would still be read.
void MarcheventeBehaviourScript::Display() {
    if (!Tableau) return;
    ecrireTextes("");
    imagesRessources(Element());
}

void MarcheventeBehaviourScript::AnnulerV() {
    if (!Tableau) return;
    const common::Valeur element = Element();
    common::RequeteServeur r(*this, "/marche?id=");
    r.valeur(element["id"].texte()).litteral("&annuler=").valeur(element["id_Vente"].texte());
    shell::lancerActionLigne(*this, r);
}

// ---- the templates ----

namespace {

namespace ui = engine::ui;

// The market rows' texts and captions stand a size above the other lists'.
constexpr int kTailleLigneMarche = 17;

}  // namespace

engine::Prefab ligneEchangePrefab() {
    return engine::Prefab{
        "MarcheEchangeBehaviourScript",
        [](engine::Scene& scene, engine::Object& parent) -> engine::Object& {
            using shell::lignes::texte;
            using shell::lignes::zone;
            // ligne() returns the component and hands back the row's object through `row`, which
            // is null until then.
            engine::Object* row = nullptr;
            auto& l = shell::lignes::ligne<MarcheEchangeBehaviourScript>(
                scene, parent, "MarcheEchangeBehaviourScript", row);
            engine::Object& panneau = ui::element(scene, *row, "EchangePanel", ui::fill());
            l.EchangePanel = panneau;
            l.m_avatar = ui::image(scene, panneau, "m_avatar", ui::corner({0, 0.5f}, 8, 0, 76, 76),
                                   "Avatar1");
            // The caption's reference lands in `l.Joueur`, so remplir() writes the seller's name
            // onto the button itself. Name, empire and alliance share the column from 0.09 to 0.3,
            // in bands 0.55 to 1, 0.27 to 0.55 and 0 to 0.27.
            l.nomJoueur = shell::lignes::bouton(
                scene, panneau, "nomJoueur", "Joueur", zone(0.09f, 0.3f, 0.55f, 1),
                ui::call(l, &MarcheEchangeBehaviourScript::voirProfil), l.Joueur,
                kTailleLigneMarche);
            l.Empire = texte(scene, panneau, "Empire", zone(0.09f, 0.3f, 0.27f, 0.55f), 15);
            l.Alliance = texte(scene, panneau, "Alliance", zone(0.09f, 0.3f, 0, 0.27f), 15);
            l.m_image1 = ui::image(scene, panneau, "m_image1", zone(0.31f, 0.36f, 0.5f, 1));
            l.NombrePropose = texte(scene, panneau, "NombrePropose", zone(0.36f, 0.5f, 0.5f, 1),
                                    kTailleLigneMarche);
            l.m_image2 = ui::image(scene, panneau, "m_image2", zone(0.31f, 0.36f, 0, 0.5f));
            l.NombreDemande = texte(scene, panneau, "NombreDemande", zone(0.36f, 0.5f, 0, 0.5f),
                                    kTailleLigneMarche);
            l.Dure = texte(scene, panneau, "Dure", zone(0.5f, 0.72f, 0, 1), kTailleLigneMarche);
            l.accepteroffre = shell::lignes::bouton(
                scene, panneau, "accepteroffre", "Bouton", zone(0.74f, 1, 0.15f, 0.85f),
                ui::call(l, &MarcheEchangeBehaviourScript::accepter), l.Bouton, kTailleLigneMarche);
            // It covers the accept button's column, 0.74 to 1, so it starts hidden and remplir()
            // shows exactly one of the two.
            l.ConditionTeext = texte(scene, panneau, "ConditionTeext", zone(0.74f, 1, 0, 1), 15);
            l.ConditionTeext->object().setActive(false);

            // This panel fills the same area as the offer panel, so it starts inactive and
            // remplir() swaps the two.
            engine::Object& vide = ui::element(scene, *row, "AucuneOffrePanel", ui::fill());
            l.AucuneOffrePanel = vide;
            l.AucuneOffreText = texte(scene, vide, "AucuneOffreText", ui::fill(12), 20);
            l.AucuneOffreText->alignment = engine::TextAnchor::MiddleCenter;
            vide.setActive(false);
            return *row;
        }};
}

engine::Prefab ligneVentePrefab() {
    return engine::Prefab{
        "MarcheventeBehaviourScript",
        [](engine::Scene& scene, engine::Object& parent) -> engine::Object& {
            using shell::lignes::texte;
            using shell::lignes::zone;
            engine::Object* row = nullptr;
            auto& l = shell::lignes::ligne<MarcheventeBehaviourScript>(
                scene, parent, "MarcheventeBehaviourScript", row);
            // The columns meet edge to edge at 0.16, 0.24, 0.38, 0.48 and 0.56, so widening one
            // means shifting those after it. The last text ends at 0.7, which leaves a small gap
            // before the cancel button at 0.72.
            l.UneOffre = texte(scene, *row, "UneOffre", zone(0, 0.16f, 0, 1), kTailleLigneMarche);
            l.m_image1 = ui::image(scene, *row, "m_image1", zone(0.16f, 0.24f, 0.2f, 0.8f));
            l.UneOffreData =
                texte(scene, *row, "UneOffreData", zone(0.24f, 0.38f, 0, 1), kTailleLigneMarche);
            l.contre = texte(scene, *row, "contre", zone(0.38f, 0.48f, 0, 1), kTailleLigneMarche);
            l.m_image2 = ui::image(scene, *row, "m_image2", zone(0.48f, 0.56f, 0.2f, 0.8f));
            l.contreData =
                texte(scene, *row, "contreData", zone(0.56f, 0.7f, 0, 1), kTailleLigneMarche);
            l.AnnulerVenteButton = shell::lignes::bouton(
                scene, *row, "AnnulerVenteButton", "Annuler", zone(0.72f, 1, 0.15f, 0.85f),
                ui::call(l, &MarcheventeBehaviourScript::AnnulerV), l.Annuler, kTailleLigneMarche);
            return *row;
        }};
}

}  // namespace market
