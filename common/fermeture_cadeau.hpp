#pragma once
// How a screen or a popup closes: one rule, declared as a constant of its
// class, and one function that applies it, common::fermer. Nothing else in
// the areas hides or destroys a screen's own object to close it.
//
// A template popup's close button (and whatever else closes the copy an
// opener made: a reply that ends its work, the player's build choice)
// applies the rule its class declares beside its other constants:
//
//   static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
//   void DestroyScriptInstance() { common::fermer(*this); }
//
// A menu screen's close button declares its rule the same way (most hide
// their object; the screens on a child of the hub's root hide the root).
//
// The construction gift's close rule: the gift popup is one shared object, and
// while it is shown every screen that watches it closes itself in each frame
// in which it is active, so that the gift stands alone over the town. Each
// such screen declares how it gives way, as a second constant:
//
//   static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;
//   void update() override {
//       if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
//       ... the screen's poll ...
//   }
//
// A destroyed menu screen is built afresh from its prefab the next time the
// hub shows its root (ScreenManager::reconstruire), or, for a screen on a
// child of its root (the bonus screens, the subscription, the alliance hub),
// by the root's shell::EcranReconstruit: such a screen declares
// DetruireSousRacine, which hides that root too.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace common {

enum class Fermeture {
    Cacher,              // the screen hides its object
    Detruire,            // the screen hides its object, destroyed at the end of the frame
    DetruireSousRacine,  // as Detruire, and the root it sits on (its parent) hidden
    // The root it sits on hidden alone: the screen stays as it is under it,
    // so that the root shows it again as it was left.
    CacherRacine,
};

// Closes the screen or the copy by `fermeture`.
inline void fermer(engine::Component& ecran, Fermeture fermeture) {
    engine::Object& objet = ecran.object();
    if (fermeture == Fermeture::CacherRacine) {
        if (engine::Object* racine = objet.parent()) racine->setActive(false);
        return;
    }
    // Hidden first in every other case, so that nothing of the screen runs
    // again before the destruction takes effect.
    objet.setActive(false);
    if (fermeture != Fermeture::Cacher && !objet.destroyPending()) ecran.scene().destroy(objet);
    if (fermeture == Fermeture::DetruireSousRacine)
        if (engine::Object* racine = objet.parent()) racine->setActive(false);
}

// Closes the screen or the copy by the rule its class declares, kFermeture:
// what its close button does.
template <class Ecran>
    requires requires { Ecran::kFermeture; }
void fermer(Ecran& ecran) {
    fermer(ecran, Ecran::kFermeture);
}

// True when the gift is shown and the screen closed itself: it does nothing
// more in this frame (a screen that has just closed does not poll).
inline bool cederAuCadeau(engine::Component& ecran, const engine::Ref<engine::Object>& cadeau, Fermeture fermeture) {
    if (!cadeau || !cadeau->activeInHierarchy()) return false;
    fermer(ecran, fermeture);
    return true;
}

}  // namespace common
