#pragma once
// The pieces every list row's template is built from: the row's object with
// its ground and its row component, a part of the row by fractions of its
// size, its texts in the rows' ink, and its server-captioned buttons.
#include <functional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/ligne_texte.hpp"

namespace shell::lignes {

namespace ui = engine::ui;

inline constexpr glm::vec4 kEncre = kEncreLigne;

// The part of the row between fractions of its width and height (the whole
// height by default), inset by a few pixels.
inline ui::Placement zone(float x0, float x1, float y0 = 0, float y1 = 1) {
    return ui::Placement{{x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {-6, -4}};
}

// An empty text in the rows' ink, read from its left; the row fills it.
inline engine::Ref<engine::Text> texte(engine::Scene& scene, engine::Object& parent,
                                       const std::string& nom, const ui::Placement& ou,
                                       int taille = 16) {
    auto& t = ui::text(scene, parent, nom, ou, "", taille, kEncre);
    t.alignment = engine::TextAnchor::MiddleLeft;
    return t;
}

// A button whose caption is the named text the row fills.
inline engine::Ref<engine::Button> bouton(engine::Scene& scene, engine::Object& parent,
                                          const std::string& nom, const std::string& nomTexte,
                                          const ui::Placement& ou, std::function<void()> action,
                                          engine::Ref<engine::Text>& legende, int taille = 16) {
    auto& b = ui::button(scene, parent, nom, "", ou, std::move(action));
    auto& t = ui::text(scene, b.object(), nomTexte, ui::fill(4), "", taille);
    t.alignment = engine::TextAnchor::MiddleCenter;
    legende = t;
    return b;
}

// A text that is its own button: a player's name that opens his card, gone
// with the text when the row hides it.
inline engine::Ref<engine::Text> texteBouton(engine::Scene& scene, engine::Object& parent,
                                             const std::string& nom, const ui::Placement& ou,
                                             std::function<void()> action, int taille = 19) {
    engine::Ref<engine::Text> t = texte(scene, parent, nom, ou, taille);
    t->raycastTarget = true;
    auto& b = t->object().addComponent<engine::Button>();
    b.targetGraphic = engine::Ref<engine::Graphic>(t.get());
    b.onClick.addListener(std::move(action));
    return t;
}

// The row's object under `parent`, its ground and its row component.
template <class Ligne>
Ligne& ligne(engine::Scene& scene, engine::Object& parent, const char* nom, engine::Object*& row) {
    row = &scene.create(nom, &parent);
    row->addComponent<engine::RectTransform>();
    row->addComponent<engine::Image>().color = kFondLigne;
    return row->addComponent<Ligne>();
}

}  // namespace shell::lignes
