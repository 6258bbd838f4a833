/*
 * Fills a drop-down from the names of tagged scene objects, then logs what gets chosen in it. The
 * builder function puts the list and the component on one object, since waking looks the list up
 * there and keeps it in `m_dropdown`. The other methods work through that reference and do nothing
 * while it is empty, so a call made before waking has no effect.
 */
#include "shell/ui_dropdown.hpp"

#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

void UIDropdown::awake() {
    m_dropdown = object().getComponent<engine::Dropdown>();
    engine::Dropdown* liste = m_dropdown.get();
    if (!liste) return;
    liste->clearOptions();
    // The options are already cleared here, so an empty tag leaves the list empty.
    if (!populateByTag.empty()) {
        std::vector<std::string> noms;
        for (engine::Object* o : scene().findAllWithTag(populateByTag)) noms.push_back(o->name());
        liste->addOptions(noms);
    }
    liste->refreshShownValue();
    // The listener holds a handle rather than `this`: should the component be gone when the list
    // reports a choice, the test fails and nothing is logged.
    engine::Ref<UIDropdown> self(*this);
    liste->onValueChanged.addListener([self](int index) {
        if (self) self->journaliser(index);
    });
}

void UIDropdown::journaliser(int index) {
    engine::Dropdown* liste = m_dropdown.get();
    if (!liste) return;
    std::string texte;
    // An index outside the options, such as -1 or 3 in a list of three, is still logged, with
    // empty text.
    if (index >= 0 && static_cast<size_t>(index) < liste->options.size())
        texte = liste->options[static_cast<size_t>(index)].text;
    log().debug("Item: " + texte + " | Id: " + common::texteEntier(index));
}

void UIDropdown::AddItemToDropdown(const std::string& item, bool selectOnAdd) {
    engine::Dropdown* liste = m_dropdown.get();
    if (!liste) return;
    liste->addOptions(std::vector<std::string>{item});
    if (selectOnAdd) SelectOption(item);
}

void UIDropdown::AddItemToDropdownAndSelect(const std::string& item) {
    AddItemToDropdown(item, true);
}

void UIDropdown::SelectOption(const std::string& text) {
    engine::Dropdown* liste = m_dropdown.get();
    if (!liste) return;
    for (size_t i = 0; i < liste->options.size(); ++i) {
        // The loop runs on after a match: with options A, B, A, selecting A sets 0, then 2.
        if (liste->options[i].text != text) continue;
        liste->setValue(static_cast<int>(i));
        liste->refreshShownValue();
    }
}

UIDropdownWiring buildUIDropdown(engine::Scene& scene, engine::Object& parent,
                                 const std::string& tag) {
    namespace w = widgets;
    UIDropdownWiring out;
    // The builder fills `out` by reference, so this prefab must not be instantiated after the
    // function returns.
    engine::Prefab prefab{"UIDropdown",
                          [&out, tag](engine::Scene& s, engine::Object& p) -> engine::Object& {
                              engine::Object& root = w::uiObject(s, p, "UIDropdown");
                              auto& fond = root.addComponent<engine::Image>();
                              auto& liste = root.addComponent<engine::Dropdown>();
                              liste.targetGraphic = fond;
                              liste.captionText = w::text(s, root, "Label");
                              auto& c = root.addComponent<UIDropdown>();
                              // `awake` reads the tag once, so it has to be set before the
                              // component wakes.
                              c.populateByTag = tag;
                              out.root = &root;
                              out.dropdown = &liste;
                              out.uiDropdown = &c;
                              return root;
                          }};
    scene.instantiate(prefab, &parent);
    return out;
}

}  // namespace shell
