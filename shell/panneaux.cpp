#include "shell/panneaux.hpp"

#include <vector>

#include "engine/ui/builder.hpp"

namespace shell {

namespace ui = engine::ui;

namespace {

// Lifts the close buttons among `panneau`'s siblings above it (and above
// everything else there), keeping their order.
void sousLaFermeture(engine::Object& panneau) {
    engine::Object* parent = panneau.parent();
    if (!parent) return;
    std::vector<engine::Object*> fermetures;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->getComponent<BoutonFermeture>())
            fermetures.push_back(parent->child(i));
    for (engine::Object* f : fermetures) f->setAsLastSibling();
}

// Shown, the message panel lies over everything of its screen, what the
// prefab built after it and what replies added since included, below the
// close button only.
class AuDessus : public engine::Component {
  public:
    void onEnable() override {
        object().setAsLastSibling();
        sousLaFermeture(object());
    }
};

}  // namespace

void BoutonFermeture::handleCancel() {
    if (auto* bouton = object().getComponent<engine::Button>()) bouton->click();
}

bool fermerParSonBouton(engine::Object& panneau) {
    // Breadth first: the panel's own close button wins over one of a panel
    // inside it (its message panel's).
    std::vector<engine::Object*> niveau{&panneau};
    while (!niveau.empty()) {
        std::vector<engine::Object*> suivant;
        for (engine::Object* o : niveau)
            for (size_t i = 0; i < o->childCount(); ++i) {
                engine::Object* c = o->child(i);
                if (!c->activeSelf()) continue;
                if (c->getComponent<BoutonFermeture>())
                    if (auto* b = c->getComponent<engine::Button>(); b && b->click()) return true;
                suivant.push_back(c);
            }
        niveau = std::move(suivant);
    }
    return false;
}

engine::Button& boutonFermer(engine::Scene& scene, engine::Object& parent, const std::string& nom,
                             const std::string& legende, ui::Placement placement,
                             std::function<void()> fermer) {
    engine::Button& bouton = ui::button(scene, parent, nom, legende, placement, std::move(fermer));
    bouton.object().addComponent<BoutonFermeture>();
    return bouton;
}

engine::Object& creerChargement(engine::Scene& scene, engine::Object& parent) {
    auto& fond = ui::panel(scene, parent, "Chargement", ui::fill(), glm::vec4(0, 0, 0, 0.5f));
    // Over the whole parent, whatever layout places the parent's other children.
    fond.object().addComponent<engine::LayoutElement>().setIgnoreLayout(true);
    ui::text(scene, fond.object(), "Texte", ui::at(0, 0, 300, 40), "Chargement...", 20).alignment =
        engine::TextAnchor::MiddleCenter;
    fond.object().setActive(false);
    sousLaFermeture(fond.object());
    return fond.object();
}

void encadrer(engine::Scene& scene, engine::Object& boite) {
    const float e = kEpaisseurCadre;
    const ui::Placement bords[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, e}},
                                   {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, e}},
                                   {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {e, 0}},
                                   {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {e, 0}}};
    for (const ui::Placement& bord : bords) {
        engine::Image& trait = ui::image(scene, boite, "Cadre", bord, "", ui::kButton);
        trait.raycastTarget = false;
        // Out of a stacking box's lines.
        trait.object().addComponent<engine::LayoutElement>().setIgnoreLayout(true);
    }
}

PanneauMessage creerPanneauMessage(engine::Scene& scene, engine::Object& parent, const std::string& nom,
                                   const std::string& nomTexte) {
    // A veil over the whole screen, the box in its middle: the screen's own
    // texts are dimmed behind the box rather than cut by its edge. The veil
    // takes the pointer: the screen answers again once the box is closed.
    auto& voile = ui::panel(scene, parent, nom, ui::fill(), kVoile);
    engine::Object& panel = voile.object();
    panel.addComponent<engine::LayoutElement>().setIgnoreLayout(true);
    panel.addComponent<AuDessus>();
    auto& boite = ui::panel(scene, panel, "Boite", ui::at(0, 0, kBoite.x, kBoite.y));
    encadrer(scene, boite.object());
    auto& texte = ui::text(scene, panel, nomTexte, ui::at(0, 20, kBoite.x - 20, kBoite.y - 60));
    texte.alignment = engine::TextAnchor::MiddleCenter;
    ui::button(scene, panel, "Fermer", "OK", ui::at(0, -60, 120, 36),
               ui::call(panel, &engine::Object::setActive, false))
        .object()
        .addComponent<BoutonFermeture>();
    panel.setActive(false);
    sousLaFermeture(panel);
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
