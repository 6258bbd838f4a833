#pragma once
// What the alliance's row templates share: the row's background, a part of
// the row by fractions of its size, its texts and server-captioned buttons,
// and the row texts' form, a blank followed by the value.
#include <functional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/ligne_texte.hpp"

namespace social::lignes {

namespace ui = engine::ui;

inline constexpr glm::vec4 kEncre = shell::kEncreLigne;

// The part of the row between fractions of its width and height.
inline ui::Placement zone(float x0, float x1, float y0, float y1) {
    return ui::Placement{{x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {-6, -4}};
}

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
                                          engine::Ref<engine::Text>& legende) {
    auto& b = ui::button(scene, parent, nom, "", ou, std::move(action));
    auto& t = ui::text(scene, b.object(), nomTexte, ui::fill(4), "", 16);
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

// The row's object, its background and its row component.
template <class Ligne>
Ligne& ligne(engine::Scene& scene, engine::Object& parent, const char* nom, engine::Object*& row) {
    row = &scene.create(nom, &parent);
    row->addComponent<engine::RectTransform>();
    row->addComponent<engine::Image>().color = shell::kFondLigne;
    return row->addComponent<Ligne>();
}

}  // namespace social::lignes
