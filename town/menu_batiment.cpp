/*
 * Runs the actions two building screens share: opening panels, marking costs, playing clips and
 * demolishing. The button methods build a server address from the current pseudo and pass it, with
 * a key, to ouvrirPanneau, which creates a copy under `parents`. Hidden training copies are
 * remembered in `ordres_` until they are gone or this menu is destroyed. Demolir waits for the
 * server's reply before it touches the town, then marks the plot free and closes the menu. The
 * building functions at both ends make the widgets that these methods later show, hide or
 * recolour.
 */
#include "town/sources_audio.hpp"
#include "town/menu_batiment.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_ville.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/world/transform.hpp"
#include "shell/informations.hpp"
#include "shell/popup_requete.hpp"
#include "shell/panneaux.hpp"
#include "town/extended_flycam.hpp"
#include "town/objets_ville.hpp"
#include "town/panneaux_ville.hpp"

namespace town {

namespace NE = common::NumeroEmplacement;

// The texts are taken by value and moved on into the popup, so callers can pass temporaries. With
// `montrer` false the copy is created but stays hidden. The result can be null, so a caller that
// keeps it must test it first.
engine::Object* ouvrirPanneau(engine::Component& ouvreur, const engine::Prefab& modele,
                              engine::Object* parent, std::string url, std::string cle,
                              std::string emplacement, bool montrer,
                              const engine::Ref<ExtendedFlycam>& ville) {
    return shell::ouvrirPopup<PanneauBatiment>(
               ouvreur, modele, shell::Copie{parent, true, montrer},
               [&ville](PanneauBatiment& p) { p.donnerVille(ville); }, std::move(url), std::move(cle),
               std::move(emplacement))
        .copie;
}

// A non-zero figure means that the resource can be paid: the cost takes the `paye` colour and the
// valid mark shows; zero gives `manque` and the other mark. Index i names the same resource in all
// three arrays, in the order of construireCouts, so reordering one side alone would mark the wrong
// resource.
void marquerCouts(const common::Valeur& figures, const std::array<engine::Ref<engine::Text>, 4>& couts,
                  const std::array<engine::Ref<engine::Image>, 4>& valide,
                  const std::array<engine::Ref<engine::Image>, 4>& nonValide, glm::vec4 paye,
                  glm::vec4 manque) {
    static constexpr const char* kPeutPayer[] = {"ressourcesBois", "ressourcesTerre",
                                                 "ressourcesPierre", "ressourcesNourriture"};
    for (size_t i = 0; i < 4; ++i) {
        const bool peut = figures[kPeutPayer[i]].entier() != 0;
        if (couts[i]) couts[i]->color = peut ? paye : manque;
        common::afficher(valide[i], peut);
        common::afficher(nonValide[i], !peut);
    }
}

engine::Image& marque(engine::Scene& s, engine::Object& parent, const std::string& nom,
                      engine::ui::Placement p, glm::vec4 couleur, const std::string& sprite) {
    auto& image = engine::ui::image(s, parent, nom, p, sprite, couleur);
    // A mark is decoration only: it must not catch taps meant for what lies under it.
    image.raycastTarget = false;
    return image;
}

LignesCouts construireCouts(engine::Scene& s, engine::Object& parent, const std::string& panneau,
                            const std::array<std::string, 4>& textes, glm::vec2 premiere,
                            glm::vec4 paye, glm::vec4 manque) {
    namespace ui = engine::ui;
    static constexpr char kLettres[] = "COFN";
    static constexpr const char* kRessources[] = {"Cauris", "Or", "Fer", "Nourriture"};
    LignesCouts lignes;
    for (size_t i = 0; i < 4; ++i) {
        // Rows go down 40 pixels at a time: with premiere.y at 100 they stand at 100, 60, 20 and
        // -20.
        const float y = premiere.y - 40.0f * static_cast<float>(i);
        // The letter follows the resource order, so a `panneau` of "Service" names the first two
        // marks "ValideServiceRessourceC" and "NonValideServiceRessourceC".
        const std::string suite = panneau + "Ressource" + kLettres[i];
        lignes.valide[i] = marque(s, parent, "Valide" + suite, ui::at(premiere.x, y, 28, 28), paye,
                                  std::string("Valide") + kRessources[i]);
        // Both marks of a row share one place, because marquerCouts shows one and hides the other.
        lignes.nonValide[i] = marque(s, parent, "NonValide" + suite, ui::at(premiere.x, y, 28, 28),
                                     manque, std::string("NonValide") + kRessources[i]);
        lignes.couts[i] =
            ui::text(s, parent, textes[i], ui::at(premiere.x + 120, y, 200, 32), "", 16);
    }
    return lignes;
}

long long MenuBatiment::plot() const {
    return NE::depuisTexte(emplacements);
}

std::string MenuBatiment::pseudo() const {
    return common::lire(Assembleelogin);
}

std::string MenuBatiment::adresseDetail(std::string_view drapeau) const {
    return common::RequeteServeur(*this, "/batiments/detailbatiments?id=")
        .valeur(pseudo())
        .litteral(drapeau)
        .adresse();
}

// The namespace is needed in the call: without it the name would find this method, which takes no
// arguments, and not the free function.
void MenuBatiment::ajouterSources() { town::ajouterSources(object(), m_AudioSourceCount, m_AudioSource); }

void MenuBatiment::PlayOneShot(const engine::AudioClip& clip) { jouerSurSourceLibre(m_AudioSource, clip); }

void MenuBatiment::PlaySound() {
    m_Audio_Button1 = {};
    m_Audio_Button2 = {};
    m_Audio_Button3 = {};
}

// ---- buttons ----

void MenuBatiment::BtnDemolier() {
    common::ouvrir(PannelAccepter);
}
void MenuBatiment::BtnAnnuler() {
    common::afficher(PannelAccepter, false);
}
void MenuBatiment::FermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}
void MenuBatiment::DestroyScriptInstance() {
    common::fermer(*this);
}

void MenuBatiment::Btnescription() {
    // The key is chosen from the kind on show, so both screens use this method and differ only in
    // their typeCourant.
    const std::string& cle = shell::CleDescription::retenir(shell::CleDescription::batiments,
                                                            typeCourant(), TypeBatiment1);
    shell::Informations::ouvrir(*this, Information, parents.get(), pseudo(), cle);
}

// The panel is shown at once and gets an empty plot: a service is asked for by its key alone.
void MenuBatiment::ouvrirService(const std::string& cle) {
    ouvrirPanneau(*this, SettingsService, parents.get(),
                  common::RequeteServeur(*this, "/assemblee/detailserviceassemblee?id=")
                      .valeur(pseudo())
                      .adresse(),
                  cle, "", true);
}

void MenuBatiment::BtAssemblee(const std::string& cle) {
    ouvrirService(cle);
}

// Opens the panel with the construction action in its address and keeps it hidden, so the player
// sees no panel while the order runs. It also hands over the town view, which the other openers
// here leave out.
void MenuBatiment::BtEntrainer(const std::string& cle) {
    // References whose copy has since been destroyed are dropped first, so the list does not grow
    // with each order: three opened and two finished leave one before the new copy is added.
    std::erase_if(ordres_, [](const engine::Ref<engine::Object>& o) { return !o; });
    engine::Object* copie = ouvrirPanneau(
        *this, SettingEntrainements, parents.get(),
        common::RequeteServeur(*this, "/assemblee/detailserviceassemblee?action=construction&id=")
            .valeur(pseudo())
            .adresse(),
        cle, emplacements, false, ExtendedFlycams);
    if (copie) ordres_.push_back(*copie);
}

void MenuBatiment::onDestroy() {
    // Copies that have already gone read as null and are skipped.
    for (const engine::Ref<engine::Object>& ordre : ordres_)
        if (ordre) scene().destroy(*ordre);
}

// The same panel as BtEntrainer, but without the construction action and visible, so opening it
// shows the training and does not order it.
void MenuBatiment::BtEntrainementCondition(const std::string& cle) {
    ouvrirPanneau(*this, SettingEntrainements, parents.get(),
                  common::RequeteServeur(*this, "/assemblee/detailserviceassemblee?id=")
                      .valeur(pseudo())
                      .adresse(),
                  cle, emplacements, true);
}

void MenuBatiment::BtElevage(const std::string& animal) {
    ouvrirPanneau(
        *this, Elevages, parents.get(),
        common::RequeteServeur(*this, "/assemblee/elevage?id=").valeur(pseudo()).adresse(), animal,
        "", true);
}

// ---- demolish ----

engine::Object* MenuBatiment::batimentVille() const {
    // Plot 0 stands for a text that is no plot, so no object named "B0" is looked for.
    if (plot() == 0) return nullptr;
    const std::string nom = "B" + std::to_string(plot());
    if (ExtendedFlycams) {
        // With a town view the search stays under its models, and a view without that parent gives
        // null; it does not fall back to the whole scene.
        const engine::Ref<engine::Object>& maisons = ExtendedFlycams->MaisonParent;
        return maisons ? maisons->find(nom) : nullptr;
    }
    return scene().find(nom);
}

// `effet` is taken by value because the routine is suspended during the request: a reference could
// outlive the caller's prefab.
engine::Routine MenuBatiment::Demolir(engine::Prefab effet) {
    engine::HttpRequest requete = common::RequeteServeur(*this, "/batiments/detailbatiments?id=")
                                      .valeur(pseudo())
                                      .litteral("&demolire=demolire")
                                      .litteral("&emplacement=")
                                      .valeur(emplacements)
                                      .post();
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    // The reply's text is moved out here, so `resultat.text` must not be read further down.
    const common::ReponseServeur reponse(std::move(resultat.text));
    if (common::refus(reponse)) {
        // The server keeps the building: so does the town, and the player
        // reads why.
        common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
        common::afficher(PannelAccepter, false);
        // This path leaves the menu open, so the loading sign has to be hidden here.
        common::cacherChargement(Chargement);
        co_return;
    }
    const long long n = plot();
    ExtendedFlycam* vue = ExtendedFlycams.get();
    // Plots count from 1 and the list from 0: plot 12 uses entry 11. The test against the size
    // keeps a plot beyond the list from reading past its end.
    if (vue && n > 0 && static_cast<size_t>(n) <= vue->Indicateur.size())
        common::afficher(vue->Indicateur[static_cast<size_t>(n - 1)], true);
    // The town may hold no model for this plot; the plot is still freed and the menu closed.
    if (engine::Object* batiment = batimentVille()) {
        if (effet) {
            engine::Object* parent = vue ? vue->MaisonParent.get() : nullptr;
            if (engine::Object* e = scene().instantiate(effet, parent)) {
                // The effect takes its place from the building, so it must be set before the
                // building is destroyed below.
                e->transform().setPosition(batiment->transform().position());
                e->transform().setEulerAngles({-90, 0, 0});
                e->setActive(true);
            }
        }
        // The level label is destroyed separately and before the building, as it is reached
        // through the building's component.
        if (auto* maison = batiment->getComponent<MaisonRoyalBehaviourScript>())
            if (maison->niveaubatiementScript)
                scene().destroy(maison->niveaubatiementScript->object());
        scene().destroy(*batiment);
    }
    // Unbuilt for the taps until the next snapshot brings the server's state.
    if (vue && n > 0) vue->enregistrement(n).definirEntier("executer", 0);
    // Closing comes last because it destroys this menu's copy, while the steps above still read
    // its members.
    common::fermer(*this);
}

// ---- prefab ----

void construireDemolitionEtMessages(engine::Scene& scene, engine::Object& parent,
                                    MenuBatiment& menu, glm::vec2 taille) {
    namespace ui = engine::ui;
    engine::Object& accepter =
        ui::panel(scene, parent, "PannelAccepter", ui::at(0, 0, taille.x, taille.y)).object();
    accepter.setActive(false);
    menu.PannelAccepter = accepter;
    ui::text(scene, accepter, "Question", ui::at(0, 45, taille.x - 40, 40), "Démolir ce bâtiment ?",
             18)
        .alignment = engine::TextAnchor::MiddleCenter;
    // The method is virtual, so this button reaches the demolish of the screen that derives from
    // the menu.
    ui::button(scene, accepter, "BtDemolirebatiments", "Oui", ui::at(-85, -35, 140, 44),
               ui::call(menu, &MenuBatiment::BtDemolirebatiments));
    ui::button(scene, accepter, "BtnAnnuler", "Non", ui::at(85, -35, 140, 44),
               ui::call(menu, &MenuBatiment::BtnAnnuler));
    // Demolir writes a refusal into this panel, so both references must be set before the menu is
    // used.
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, parent);
    menu.MessageSuccessPanel = panneau.panel;
    menu.MessageSuccessTexts = panneau.texte;
    menu.m_Audio_Button1 = {"atelier", 0.4};
    menu.m_Audio_Button2 = {"etable1", 0.4};
    menu.m_Audio_Button3 = {"etable2", 0.4};
}

}  // namespace town
