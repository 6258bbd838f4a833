/*
 * Lists the research disciplines and opens the service panel for the one pressed. The builder lays
 * out a button for each entry of kTypesRecherche with a built-in caption, and the first showing
 * starts ListeServices, which writes the server's titles over those captions. Both sides address a
 * title by position - 1, so that number ties a button to its text. The buttons do not wait for the
 * titles, because each carries its own key.
 */
#include "town/settings_services_assemble.hpp"

#include <string_view>
#include <utility>

#include "common/champs.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_services.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/panneaux.hpp"
#include "town/panneaux_ville.hpp"

namespace town {

// ---- lifecycle ----

// The first showing only: start() runs once, and a later showing keeps the
// titles.
void SettingsServicesAssemble::start() {
    test = true;
    startRoutine(ListeServices());
}

// ---- buttons ----

void SettingsServicesAssemble::BteAssemblee(const std::string& cle) {
    // The address stops at the pseudo: the key is passed beside it, and the opened panel's own
    // request adds it.
    ouvrirPanneau(*this, SettingsService, parents.get(),
                  common::RequeteServeur(*this, "/assemblee/detailserviceassemblee?id=")
                      .valeur(common::lire(empirelogin))
                      .adresse(),
                  cle, "", true);
}

void SettingsServicesAssemble::Detruire() {
    common::fermer(*this);
}

void SettingsServicesAssemble::DestroyScriptInstance() {
    // Names its closing mode, where Detruire relies on the default, so the list is destroyed
    // instead of hidden.
    common::fermer(*this, common::Fermeture::Detruire);
}

// ---- request ----

engine::Routine SettingsServicesAssemble::ListeServices() {
    engine::HttpRequest requete =
        common::RequeteServeur(*this, "/assemblee/listeserviceassemblee?id=")
            .valeur(common::lire(empirelogin))
            .post();
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // After a failure the captions from legende stay on the buttons.
    if (!common::reussi(*this, resultat)) co_return;
    // Local to the routine: once the titles are written, nothing reads the reply again.
    const common::ReponseServeur reponse(std::move(resultat.text));
    const common::Valeur titres = reponse["assemblee"];
    for (const common::TypeRecherche& r : common::kTypesRecherche) {
        // Positions count from 1 and must stay within 1 to 9, the size of the array.
        const engine::Ref<engine::Text>& texte = ServiceTitreText[static_cast<size_t>(r.position - 1)];
        common::ecrire(texte, titres, r.cle);
    }
    common::cacherChargement(Chargement);
}

// ---- prefab ----

namespace {

// The captions the buttons show until the server's titles come.
std::string legende(std::string_view cle) {
    static constexpr std::pair<std::string_view, const char*> kLegendes[] = {
        {"vitesse_de_ponte", "Vitesse de ponte"},
        {"genetique", "Génétique"},
        {"prevention", "Prévention"},
        {"resistance_thoracique", "Résistance thoracique"},
        {"armes", "Armes"},
        {"reproduction", "Reproduction"},
        {"communication", "Communication"},
        {"vitesse_de_recherche", "Vitesse de recherche"},
        {"vitesse_de_deplacement", "Vitesse de déplacement"},
    };
    for (const auto& [c, texte] : kLegendes)
        if (c == cle) return texte;
    // A key absent from the table becomes its own caption, so its button is never blank for lack
    // of an entry.
    return std::string(cle);
}

}  // namespace

SettingsServicesAssemblePrefab buildSettingsServicesAssemble(engine::Scene& scene,
                                                             engine::Object& parent) {
    namespace ui = engine::ui;
    using L = SettingsServicesAssemble;
    engine::Object& root = ui::element(scene, parent, "SettingsServicesAssemble", ui::fill());
    root.setActive(false);
    auto& liste = root.addComponent<SettingsServicesAssemble>();
    ui::panel(scene, root, "Fond", ui::fill(8));
    ui::text(scene, root, "Titre", ui::corner({0.5f, 1}, 0, -24, 600, 40), "Recherches", 22)
        .alignment = engine::TextAnchor::MiddleCenter;
    // Three rows of three, in list order; each button carries its key.
    for (const common::TypeRecherche& r : common::kTypesRecherche) {
        // Position 5 gives i = 4, so column 1 and row 1: x = 0, y = 20. Position 9 gives i = 8,
        // the bottom right button at x = 260, y = -70.
        const int i = r.position - 1;
        const float x = -260.0f + 260.0f * static_cast<float>(i % 3);
        const float y = 110.0f - 90.0f * static_cast<float>(i / 3);
        engine::Button& b = ui::button(scene, root, std::string(r.cle), legende(r.cle),
                                       ui::at(x, y, 240, 60),
                                       ui::call(liste, &L::BteAssemblee, std::string(r.cle)));
        engine::Text* titre = ui::captionOf(b);
        // The caption itself is the title's text: ListeServices later writes into the button
        // through the reference stored below.
        if (titre) titre->object().setName("ServiceTitreText" + std::to_string(r.position));
        liste.ServiceTitreText[static_cast<size_t>(i)] = titre;
    }
    shell::boutonFermer(scene, root, "Detruire", "X", ui::corner({1, 1}, -16, -16, 40, 36),
                        ui::call(liste, &L::Detruire));
    liste.Chargement = shell::creerChargement(scene, root);
    // empirelogin, parents and SettingsService are not set here; they must be in place before the
    // first showing, when start() reads the login.
    return {root, liste};
}

}  // namespace town
