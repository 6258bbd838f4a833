#include "engine/ui/layout_system.hpp"

#include "engine/ui/layout_group.hpp"

namespace engine {

void LayoutSystem::run(Scene& scene) { runAll(scene); }
void LayoutSystem::runAll(Scene&) { dirty_ = false; }
void LayoutSystem::layoutNow(Scene& scene) {
    if (auto* ls = scene.system<LayoutSystem>()) ls->run(scene);
}
void LayoutSystem::markDirty(Scene& scene) {
    if (auto* ls = scene.system<LayoutSystem>()) ls->markDirty();
}
void LayoutSystem::add(HorizontalOrVerticalLayoutGroup& group) { entries_.push_back({Ref(group), {}, {}}); }
void LayoutSystem::remove(HorizontalOrVerticalLayoutGroup&) {}
bool LayoutSystem::changedSince(Entry&) const { return true; }
void LayoutSystem::layoutGroups(std::vector<HorizontalOrVerticalLayoutGroup*>&) {}

}  // namespace engine
