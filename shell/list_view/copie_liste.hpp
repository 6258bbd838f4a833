#pragma once
// A screen's refresh of a server-fed list: a fresh copy of the list's
// template under its parent, shown, which downloads its rows once and is
// destroyed `vie` seconds later on the engine clock, whether the screen is
// still shown or not (a list view never downloads again, so a copy kept
// longer would show stale rows with live buttons).
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace shell {

// The copy, or null when the template or the parent is missing.
inline engine::Object* copierListe(engine::Scene& scene, const engine::Prefab& modele,
                                   const engine::Ref<engine::Object>& parent, double vie) {
    if (!modele || !parent) return nullptr;
    engine::Object* copie = scene.instantiate(modele, parent.get());
    if (!copie) return nullptr;
    copie->setActive(true);
    scene.destroy(*copie, vie);
    return copie;
}

}  // namespace shell
