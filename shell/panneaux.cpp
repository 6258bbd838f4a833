#include "shell/panneaux.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/builder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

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

// Shown, the message box is modal for the whole window, as a dialog is:
//  - it is drawn and hit over everything of its canvas, its holder's close
//    button, what the prefab built after it, what replies added since and
//    the other screens and popups included, as a canvas of its own sorted
//    just above its root canvas; its holders keep their places, so that a
//    screen stays under the popups it opened;
//  - its veil covers the whole canvas, so that the whole interface and the
//    town's menus behind it are dimmed and every tap outside the box lands
//    on the veil until OK or Enter (a box on a menu over the town, a canvas
//    in the world, covers that menu alone: it comes over the menu's other
//    children, its holders with it, until it closes);
//  - it takes the keyboard: Enter presses its OK, wherever the selection
//    was, which comes back when the box closes;
//  - a box never stands as a second copy of a text that a box opened
//    before it shows: it closes again (the same warning sent by two
//    requests of one screen, or by the screens of one holder).
class AuDessus : public engine::Component, public engine::ISelectHandler, public engine::ISubmitHandler {
  public:
    engine::Ref<engine::Text> texte;
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Canvas> calque;

    void handleSelect() override {}
    void handleSubmit() override {
        if (ok) ok->click();
    }

  protected:
    void onEnable() override {
        object().setAsLastSibling();
        // Held by handles: a box gone with its scene, never hidden, reads as
        // gone (a raw pointer here was once read after its scene was freed).
        std::erase_if(ouvertes_, [](const engine::Ref<AuDessus>& b) { return !b; });
        // The one opened last over those still shown on the same canvas.
        if (engine::Canvas* c = calque.get()) {
            const engine::Canvas& racine = c->rootCanvas();
            int ordre = racine.sortingOrder;
            for (const engine::Ref<AuDessus>& b : ouvertes_)
                if (b->calque && &b->calque->rootCanvas() == &racine)
                    ordre = std::max(ordre, b->calque->sortingOrder);
            c->sortingOrder = ordre + 1;
        }
        // The holders come forward after this step: the box may be shown by
        // a holder's own showing, which is going through its siblings.
        leve_ = false;
        ordre_ = ++compte_;
        ouvertes_.emplace_back(this);
        couvrirLaFenetre();
        if (engine::EventSystem* es = engine::EventSystem::of(scene())) {
            if (es->selected() != &object()) avant_ = es->selected();
            es->setSelected(&object());
        }
    }
    void onDisable() override {
        std::erase_if(ouvertes_,
                      [this](const engine::Ref<AuDessus>& b) { return !b || b.get() == this; });
        // The outer holders last, so that each goes back among siblings that
        // stand where they stood.
        for (const Place& p : places_)
            if (p.objet && p.objet->parent() == p.parent.get() && !p.parent->destroyPending())
                p.objet->setSiblingIndex(std::min(p.rang, static_cast<int>(p.parent->childCount()) - 1));
        places_.clear();
        // Closed by its OK or by Enter: the selection comes back (a press on
        // the OK left it on the OK, which its hiding took away).
        engine::EventSystem* es = engine::EventSystem::of(scene());
        engine::Object* choisi = es ? es->selected() : nullptr;
        if (es && (!choisi || choisi == &object() || choisi->isChildOf(object()))) {
            engine::Object* avant = avant_.get();
            es->setSelected(avant && avant->activeInHierarchy() ? avant : nullptr);
        }
        avant_.reset();
    }
    void lateUpdate() override {
        // A second copy closes as its OK closes it, by the rule the screen
        // gave the OK (fermerPanneauPar).
        if (doublon()) {
            fermerParSonBouton(object());
            return;
        }
        if (!leve_) lever();
        couvrirLaFenetre();
    }

  private:
    struct Place {
        engine::Ref<engine::Object> objet;
        engine::Ref<engine::Object> parent;
        int rang;
    };
    // On a canvas in the world, where a nested canvas is part of its root's
    // tree, the box's holders come over their siblings instead.
    void lever() {
        leve_ = true;
        if (calque && calque->sortsOnItsOwn()) return;
        for (engine::Object* o = object().parent(); o && o->parent() && !o->getComponent<engine::Canvas>();
             o = o->parent()) {
            places_.push_back({o, o->parent(), o->siblingIndex()});
            o->setAsLastSibling();
        }
    }
    // Stretched over the root canvas from its parent's rectangle, whatever
    // the window's size; on a canvas in the world it keeps to its parent.
    void couvrirLaFenetre() {
        engine::RectTransform* rt = engine::rectOf(object());
        engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
        if (!canvas || canvas->renderMode == engine::RenderMode::WorldSpace) return;
        const engine::Rect parent = rt->parentRect();
        rt->setAnchors({0, 0}, {1, 1});
        rt->setOffsetMin(-parent.min());
        rt->setOffsetMax(canvas->canvasSize() - parent.max());
    }
    bool doublon() const {
        if (!texte || texte->text.empty()) return false;
        for (const engine::Ref<AuDessus>& ref : ouvertes_) {
            const AuDessus* autre = ref.get();
            if (!autre || autre == this || autre->ordre_ > ordre_ || &autre->scene() != &scene())
                continue;
            if (autre->texte && autre->texte->text == texte->text) return true;
        }
        return false;
    }

    std::vector<Place> places_;
    bool leve_ = false;
    engine::Ref<engine::Object> avant_;
    unsigned long ordre_ = 0;
    // The boxes shown, in every scene of the thread, in the order they opened.
    static inline thread_local std::vector<engine::Ref<AuDessus>> ouvertes_;
    static inline thread_local unsigned long compte_ = 0;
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
    // Its own canvas, sorted above the root canvas, draws it and takes the
    // taps over everything there.
    engine::Canvas& calque = panel.addComponent<engine::Canvas>();
    calque.overrideSorting = true;
    AuDessus& modale = panel.addComponent<AuDessus>();
    modale.calque = calque;
    auto& boite = ui::panel(scene, panel, "Boite", ui::at(0, 0, kBoite.x, kBoite.y));
    encadrer(scene, boite.object());
    auto& texte = ui::text(scene, panel, nomTexte, ui::at(0, 20, kBoite.x - 20, kBoite.y - 60));
    texte.alignment = engine::TextAnchor::MiddleCenter;
    engine::Button& ok = ui::button(scene, panel, "Fermer", "OK", ui::at(0, -60, 120, 36),
                                    ui::call(panel, &engine::Object::setActive, false));
    ok.object().addComponent<BoutonFermeture>();
    modale.texte = texte;
    modale.ok = ok;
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
