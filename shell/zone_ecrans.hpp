#pragma once
// Where the menu screens go on the game interface: the area that the header
// bar (a band across the top) and the hub's column of buttons (along the right
// edge) leave free. The main scene puts every menu screen's root in it, so a
// screen that fills its root and places its controls from its own edges
// (ui::corner) is never covered by the bar or the column. Canvas pixels.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/builder.hpp"

namespace shell {

// The header bar's band, across the top of the interface.
inline constexpr float kHauteurEntete = 150;
// The hub's column: its width, and its distance to the right edge and to the
// bar above and the bottom below.
inline constexpr float kLargeurNavigation = 180;
inline constexpr float kMargeNavigation = 4;
inline constexpr float kEcartNavigation = 10;

// The menu screens' area, in the interface canvas.
inline engine::ui::Placement zoneEcrans() {
    const float droite = kLargeurNavigation + 2 * kMargeNavigation;
    return engine::ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-droite / 2, -kHauteurEntete / 2},
                                 {-droite, -kHauteurEntete}};
}

// The hub's column, in the interface canvas.
inline engine::ui::Placement colonneNavigation() {
    const float haut = kHauteurEntete + kEcartNavigation;
    const float bas = kEcartNavigation;
    return engine::ui::Placement{{1, 0}, {1, 1}, {1, 0.5f}, {-kMargeNavigation, (bas - haut) / 2},
                                 {kLargeurNavigation, -(haut + bas)}};
}

// The band beside the screens' area, under the bar, that the hub's column
// stands in: a backing there makes the bar, a menu screen and the column
// together cover the whole window, so that the world behind them is not
// drawn while a menu screen is shown.
inline engine::ui::Placement bandeNavigation() {
    const float largeur = kLargeurNavigation + 2 * kMargeNavigation;
    return engine::ui::Placement{{1, 0}, {1, 1}, {1, 0.5f}, {0, -kHauteurEntete / 2},
                                 {largeur, -kHauteurEntete}};
}

// Keeps a world-space canvas (a building's menu over the town) where the
// player can use it: each late step moves it across the camera's view until
// its rectangle shows inside the screens' area, `zone` being a UI object laid
// out on that area (the popups' parent); a canvas that cannot show whole keeps
// its top edge, its title and its close button, inside. Without a camera or a
// zone it stays where it was placed.
class GarderDansZone : public engine::Component {
  public:
    engine::Ref<engine::Object> zone;

  protected:
    void lateUpdate() override;
};

}  // namespace shell
