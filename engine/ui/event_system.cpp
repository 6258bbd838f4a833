#include "engine/ui/event_system.hpp"

#include "engine/ui/graphic.hpp"

namespace engine {

void EventSystem::beginFrame(Scene&) {}
Graphic* EventSystem::raycast(Scene&, glm::vec2) { return nullptr; }
std::vector<Graphic*> EventSystem::raycastAll(Scene&, glm::vec2) { return {}; }
bool EventSystem::isPointerOverUI(Scene&) { return false; }
void EventSystem::setSelected(Object* object) { selected_ = object; }
EventSystem* EventSystem::of(const Scene& scene) { return scene.system<EventSystem>(); }
void EventSystem::pointer(Scene&) {}
void EventSystem::keys(Scene&) {}

}  // namespace engine
