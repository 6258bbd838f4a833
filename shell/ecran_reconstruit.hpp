#pragma once
// The root of a menu screen whose component lives on a child of it and
// destroys that child while the construction gift shows (the close rule,
// common/fermeture_cadeau.hpp), hiding the root as it goes. The root stays,
// so the hub and the town keep their reference to it; the next time it is
// shown, by whatever opener, it builds a fresh screen from `modele` under
// itself, and that screen sends its opening request as a new one does.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace shell {

class EcranReconstruit : public engine::Component {
  public:
    engine::Prefab modele;
    // The screen shown under the root; null once destroyed.
    engine::Ref<engine::Object> ecran;

    // The screen, built afresh first when the last one is gone (or going at
    // the end of this frame).
    engine::Object* courant() {
        if ((!ecran || ecran->destroyPending()) && modele)
            ecran = scene().instantiate(modele, &object());
        return ecran.get();
    }

  protected:
    void onEnable() override { courant(); }
};

}  // namespace shell
