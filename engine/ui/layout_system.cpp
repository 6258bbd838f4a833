#include "engine/ui/layout_system.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
int depthOf(const Object& o) {
    int d = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}
}  // namespace

void LayoutSystem::add(HorizontalOrVerticalLayoutGroup& group) {
    for (const Entry& e : entries_)
        if (e.group.get() == &group) return;
    entries_.push_back({Ref<HorizontalOrVerticalLayoutGroup>(group), {}, glm::vec2(-1.0f)});
    dirty_ = true;
}

void LayoutSystem::remove(HorizontalOrVerticalLayoutGroup& group) {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.group || e.group.get() == &group; }),
        entries_.end());
}

void LayoutSystem::signature(const HorizontalOrVerticalLayoutGroup& g, Entry& into) {
    into.children.clear();
    const Object& o = g.object();
    for (size_t i = 0; i < o.childCount(); ++i) {
        const Object* ch = o.child(i);
        into.children.emplace_back(ch, ch->activeSelf());
    }
    RectTransform* rt = rectOf(o);
    into.size = rt ? rt->rect().size() : glm::vec2(0.0f);
}

void LayoutSystem::layoutGroups(std::vector<HorizontalOrVerticalLayoutGroup*>& groups) {
    // Parents first: a nested group is sized by its parent before it places
    // its own children.
    std::stable_sort(groups.begin(), groups.end(),
                     [](auto* a, auto* b) { return depthOf(a->object()) < depthOf(b->object()); });
    for (auto* g : groups) g->setLayout();
}

void LayoutSystem::run(Scene& scene) {
    if (running_) return;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.group || !e.group->isActiveAndEnabled(); }),
        entries_.end());
    bool changed = dirty_;
    if (!changed) {
        Entry probe;
        for (Entry& e : entries_) {
            signature(*e.group, probe);
            if (probe.children != e.children || probe.size != e.size) {
                changed = true;
                break;
            }
        }
    }
    if (changed) runAll(scene);
}

void LayoutSystem::runAll(Scene&) {
    running_ = true;
    std::vector<HorizontalOrVerticalLayoutGroup*> groups;
    for (Entry& e : entries_)
        if (e.group && e.group->isActiveAndEnabled()) groups.push_back(e.group.get());
    layoutGroups(groups);
    for (Entry& e : entries_)
        if (e.group) signature(*e.group, e);
    ++passes_;
    dirty_ = false;
    running_ = false;
}

void LayoutSystem::layoutNow(Scene& scene) {
    if (auto* ls = scene.system<LayoutSystem>()) {
        ls->run(scene);
        return;
    }
    std::vector<HorizontalOrVerticalLayoutGroup*> groups =
        scene.findComponents<HorizontalOrVerticalLayoutGroup>();
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](auto* g) { return !g->isActiveAndEnabled(); }),
                 groups.end());
    layoutGroups(groups);
}

void LayoutSystem::markDirty(Scene& scene) {
    if (auto* ls = scene.system<LayoutSystem>()) ls->markDirty();
}

}  // namespace engine
