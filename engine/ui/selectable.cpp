#include "engine/ui/selectable.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

void Selectable::select() {
    if (EventSystem* es = EventSystem::of(scene())) es->setSelected(&object());
}

void Selectable::onDisable() {
    // A hidden control cannot stay the one that receives keys.
    if (!selected_) return;
    if (EventSystem* es = EventSystem::of(scene()); es && es->selected() == &object())
        es->setSelected(nullptr);
    selected_ = false;
}

}  // namespace engine
