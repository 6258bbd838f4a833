#include "shell/panneaux.hpp"

#include "engine/ui/builder.hpp"

namespace shell {

namespace ui = engine::ui;

engine::Object& creerChargement(engine::Scene& scene, engine::Object& parent) {
    auto& fond = ui::panel(scene, parent, "Chargement", ui::fill(), glm::vec4(0, 0, 0, 0.5f));
    // Over the whole parent, whatever layout places the parent's other children.
    fond.object().addComponent<engine::LayoutElement>().setIgnoreLayout(true);
    ui::text(scene, fond.object(), "Texte", ui::at(0, 0, 300, 40), "Chargement...", 20).alignment =
        engine::TextAnchor::MiddleCenter;
    fond.object().setActive(false);
    return fond.object();
}

PanneauMessage creerPanneauMessage(engine::Scene& scene, engine::Object& parent, const std::string& nom,
                                   const std::string& nomTexte) {
    auto& fond = ui::panel(scene, parent, nom, ui::at(0, 0, 640, 180));
    engine::Object& panel = fond.object();
    panel.addComponent<engine::LayoutElement>().setIgnoreLayout(true);
    auto& texte = ui::text(scene, panel, nomTexte, ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20}, {-20, -60}});
    texte.alignment = engine::TextAnchor::MiddleCenter;
    ui::button(scene, panel, "Fermer", "OK", ui::at(0, -60, 120, 36), ui::call(panel, &engine::Object::setActive, false));
    panel.setActive(false);
    return {panel, texte};
}

void fermerPanneauPar(const PanneauMessage& panneau, std::function<void()> fermer) {
    engine::Object* ok = panneau.panel ? panneau.panel->find("Fermer") : nullptr;
    engine::Button* b = ok ? ok->getComponent<engine::Button>() : nullptr;
    if (!b) return;
    b->onClick.removeAllListeners();
    b->onClick.addListener(std::move(fermer));
}

}  // namespace shell
