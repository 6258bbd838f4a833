#pragma once
// The gallery: one screen with every widget of the UI toolkit in its states
// (texts in several sizes and alignments with French accents, images with
// and without sprites, the placeholders of pictures, a fill bar, buttons usable and not, a plain and a
// password field, a slider, a closed and an open drop-down, a masked
// scrolling list) over a small lit world (a ground, boxes, a sphere, a
// cylinder, a label on a world-space canvas). For looking at the window's
// drawing and for measuring it.
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui.hpp"
#include "engine/world/camera.hpp"

namespace engine::sdl {

struct Gallery {
    Ref<Canvas> canvas;
    Ref<Button> button;
    Ref<Button> disabledButton;
    Ref<InputField> name;
    Ref<InputField> password;
    Ref<Slider> slider;
    Ref<Dropdown> dropdown;
    Ref<Dropdown> openDropdown;
    Ref<ScrollRect> list;
    Ref<Camera> camera;
    Ref<Canvas> worldLabel;
};

// Builds the gallery at the scene's root; `rows` lines in the scrolling list.
Gallery buildGallery(Scene& scene, int rows = 40);

}  // namespace engine::sdl
