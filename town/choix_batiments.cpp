#include "town/choix_batiments.hpp"

#include <optional>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"
#include "shell/zone_ecrans.hpp"
#include "town/extended_flycam.hpp"

namespace town {

// ---- buttons ----

void ChoixBatiements::BteCreer(const std::string& kind) {
    test = true;
    const std::string url = common::RequeteServeur(*this, "/batiments/choixbatiment?id=")
                                .valeur(common::lire(Batimentlogin))
                                .litteral("&nom=")
                                .valeur(kind)
                                .adresse();
    // The menu's own routine: closing the menu drops the reply, and the
    // town is then not asked to show the building. The town view's taps do
    // not close it meanwhile (constructionEnVol).
    startRoutine(ListeCXhoixBatiments(url, emplacements, true));
}

void ChoixBatiements::BteConstruire(const std::string&) {
    DestroyScriptInstance();
}
void ChoixBatiements::FermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}
void ChoixBatiements::DestroyScriptInstance() {
    common::fermer(*this);
}

void ConditionBatiments::onEnable() {
    scene().destroy(object(), 1.0);
}

// ---- request ----

engine::Routine ChoixBatiements::ListeCXhoixBatiments(std::string url, std::string plot,
                                                      bool construction) {
    emplacements = std::move(plot);
    engine::HttpRequest requete = common::RequeteServeur::prolonger(url).litteral("&emplacement=").valeur(emplacements).post();
    std::optional<EnVol> enVol;
    if (construction) enVol.emplace(*this);
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    enVol.reset();
    if (!common::reussi(*this, resultat)) co_return;
    const common::ReponseServeur reponse(std::move(resultat.text));
    for (size_t i = 0; i < kChoix.size(); ++i) {
        common::ecrire(noms[i], reponse, kChoix[i].cle);
        if (boutons[i]) boutons[i]->text = "construire";
    }
    const common::Valeur message = reponse["message"];
    // The town view ignores a name that is no building kind (the opening
    // reply has none).
    if (ExtendedFlycams)
        ExtendedFlycams->AfficherBatiments(message["emplacement"].entier(), message["nom"].texte());
    // Only a success shows: a refusal comes as a warning or danger this menu
    // does not show.
    if (const std::string succes = message["messageSuccess"].texte(); !succes.empty()) {
        common::afficher(MessageSuccessPanel, true);
        if (MessageSuccessText) MessageSuccessText->text = succes;
    }
    common::cacherChargement(Chargement);
}

// ---- prefab ----

ChoixBatimentsPrefab buildChoixBatiements(engine::Scene& scene, engine::Object& parent,
                                          engine::Ref<engine::Text> pseudo) {
    namespace ui = engine::ui;
    // Centred on the screens' area, clear of the header bar and the hub.
    engine::Object& root =
        ui::panel(scene, parent, "ChoixBatiements", ui::at(0, 0, 760, 440)).object();
    root.setActive(false);
    auto& menu = root.addComponent<ChoixBatiements>();
    menu.Batimentlogin = std::move(pseudo);
    ui::text(scene, root, "Titre", ui::top(40, -8), "Construire", 22).alignment =
        engine::TextAnchor::MiddleCenter;
    for (size_t i = 0; i < ChoixBatiements::kChoix.size(); ++i) {
        const ChoixBatiements::Choix& c = ChoixBatiements::kChoix[i];
        // Two columns of five.
        const float x = i < 5 ? -185.0f : 185.0f;
        const float y = 130.0f - static_cast<float>(i % 5) * 64.0f;
        menu.noms[i] =
            ui::text(scene, root, std::string(c.cle), ui::at(x - 70, y, 200, 40), "", 16);
        engine::Button& b =
            ui::button(scene, root, "Bt" + std::string(c.cle), "", ui::at(x + 100, y, 140, 44),
                       ui::call(menu, &ChoixBatiements::BteCreer, std::string(c.kind)));
        menu.boutons[i] = ui::captionOf(b);
    }
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(menu, &ChoixBatiements::DestroyScriptInstance));
    shell::PanneauMessage panneau =
        shell::creerPanneauMessage(scene, root, "MessageSuccessPanel", "MessageSuccessText");
    menu.MessageSuccessPanel = panneau.panel;
    menu.MessageSuccessText = panneau.texte;
    menu.Chargement = shell::creerChargement(scene, root);
    return {root, menu};
}

}  // namespace town
