#include "shell/registre.hpp"

#include <stdexcept>

#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/coquille.hpp"
#include "shell/listes_ecrans.hpp"

namespace shell {

namespace ui = engine::ui;
using engine::Object;
using engine::Scene;

void Contexte::enregistrer(const std::string& nom, engine::Ref<Object> racine) {
    racines_[nom] = std::move(racine);
}

engine::Ref<Header> Contexte::entete() const {
    return coquille ? coquille->entete : engine::Ref<Header>{};
}

engine::Ref<Object> Contexte::racine(std::string_view nom) const {
    auto it = racines_.find(nom);
    if (it == racines_.end())
        throw std::out_of_range(
            "no screen root named \"" + std::string(nom) +
            "\": check the name against its row's root, and that the row is placed under " +
            kEcrans + " (a template's root is not registered; take it from Contexte::modeles)");
    return it->second;
}

namespace {

// The stand-in of a screen whose area is not built yet: a backdrop and its
// name, hidden until its button shows it.
Object& racineVide(Scene& scene, Object& parent, const std::string& nom) {
    Object& root = ui::element(scene, parent, nom, ui::fill());
    ui::panel(scene, root, "Fond", ui::fill(8));
    ui::text(scene, root, "Titre", ui::corner({0.5f, 1}, 0, -16, 800, 40), nom, 22).alignment =
        engine::TextAnchor::MiddleCenter;
    root.setActive(false);
    return root;
}

}  // namespace

Construit construireEcran(const Ecran& e, Scene& scene, Object& parent, const Contexte& contexte) {
    if (!e.construire) {
        Object& racine = racineVide(scene, parent, e.racine);
        return Construit{racine, nullptr};
    }
    // Built out of sight and placed whole, so that its components wake with
    // every field that the row sets already wired.
    Construit construit;
    engine::Prefab prefab{e.racine, [&](Scene& s, Object& p) -> Object& {
                              construit = e.construire(s, p, contexte);
                              return *construit.racine;
                          }};
    scene.instantiate(prefab, &parent);
    return construit;
}

engine::Prefab modele(const Ecran& e, const Contexte& contexte) {
    // One copy of the context, shared by every copy of the template: the
    // context holds the earlier templates, each holding its own context, so
    // copying it whole into each copy of a template would double the copies
    // with every template made. A template made by the build of another
    // template's copy takes that copy's context as it is: it never changes.
    std::shared_ptr<const Contexte> c = contexte.weak_from_this().lock();
    if (!c) c = std::make_shared<const Contexte>(contexte);
    return engine::Prefab{e.racine, [&e, c](Scene& s, Object& p) -> Object& {
                              return *e.construire(s, p, *c).racine;
                          }};
}

std::vector<Ecran> assemblerEcrans(std::initializer_list<void (*)(std::vector<Ecran>&)> ajouts) {
    std::vector<Ecran> liste;
    for (auto ajouter : ajouts) ajouter(liste);
    return liste;
}

const Ecran& ligneDe(const std::vector<Ecran>& liste, std::string_view composant,
                     std::string_view fichier) {
    for (const Ecran& e : liste)
        if (e.composant == composant) return e;
    throw std::out_of_range(
        "no row \"" + std::string(composant) + "\" in " + std::string(fichier) +
        ": add it there, or take another area's template from Contexte::modeles");
}

}  // namespace shell
