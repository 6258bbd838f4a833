#pragma once
// The construction gift's close rule: the gift popup is one shared object, and
// while it is shown every screen that watches it closes itself in each frame
// in which it is active, so that the gift stands alone over the town. Each
// such screen declares how it closes, as a constant of its class:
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
//
// The same two rules say what a template popup's own close button does with
// the copy an opener made, declared beside its class's other constants:
//
//   static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace common {

enum class Fermeture {
    Cacher,              // the screen hides its object
    Detruire,            // the screen hides its object, destroyed at the end of the frame
    DetruireSousRacine,  // as Detruire, and the root it sits on (its parent) hidden
};

// Closes the screen or the copy by its rule: the close buttons of the
// popups that declare kFermeture, and the gift's rule below.
inline void fermer(engine::Component& ecran, Fermeture fermeture) {
    engine::Object& objet = ecran.object();
    // Hidden first in every case, so that nothing of the screen runs again
    // before the destruction takes effect.
    objet.setActive(false);
    if (fermeture != Fermeture::Cacher && !objet.destroyPending()) ecran.scene().destroy(objet);
    if (fermeture == Fermeture::DetruireSousRacine)
        if (engine::Object* racine = objet.parent()) racine->setActive(false);
}

// True when the gift is shown and the screen closed itself: it does nothing
// more in this frame (a screen that has just closed does not poll).
inline bool cederAuCadeau(engine::Component& ecran, const engine::Ref<engine::Object>& cadeau, Fermeture fermeture) {
    if (!cadeau || !cadeau->activeInHierarchy()) return false;
    fermer(ecran, fermeture);
    return true;
}

}  // namespace common
