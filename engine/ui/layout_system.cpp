/*
 * Gathers layout groups that need work and settles them in one pass. The static entry points look
 * up the scene's system and either mark a group or queue the groups at and below a resized object.
 * run() then takes the marked groups through a heap ordered by depth to refresh sizes, and passes
 * them with the resized ones to a second heap that places children. Flags kept on the groups stop
 * a group from being queued twice in the same list. The lists hold raw pointers, so a group has to
 * be removed before it is destroyed.
 */
#include "engine/ui/layout_system.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
// Counts the ancestors: 0 for a root, 2 for a grandchild of a root.
int depthOf(const Object& o) {
    int d = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

// The first enabled group on an object; the one that places its children.
HorizontalOrVerticalLayoutGroup* activeGroupOf(const Object& o) {
    HorizontalOrVerticalLayoutGroup* found = nullptr;
    o.forEachComponent<HorizontalOrVerticalLayoutGroup>([&](HorizontalOrVerticalLayoutGroup& g) {
        if (!found && g.isActiveAndEnabled()) found = &g;
    });
    return found;
}

// The groups at and below `o`, down to the first one on each branch, in the
// active tree.
template <class F>
void firstGroupsBelow(const Object& o, F&& f) {
    if (!o.activeInHierarchy()) return;
    if (auto* g = activeGroupOf(o)) {
        f(*g);
        // Deeper groups are left out because placing this one may resize them; run() queues those
        // that its placement affects.
        return;
    }
    for (size_t i = 0; i < o.childCount(); ++i) firstGroupsBelow(*o.child(i), f);
}

LayoutSystem* systemOf(const Object& o) {
    return o.scene().system<LayoutSystem>();
}

// Heap entry. The depth is taken when the entry is pushed, and seq rises with each push so that
// equal depths come out in push order.
struct Item {
    int depth;
    uint64_t seq;
    HorizontalOrVerticalLayoutGroup* group;
};
}  // namespace

// Registering twice has no effect. Registration alone queues nothing: the group waits for a mark
// or a full pass.
void LayoutSystem::add(HorizontalOrVerticalLayoutGroup& group) {
    if (std::find(groups_.begin(), groups_.end(), &group) == groups_.end())
        groups_.push_back(&group);
}

void LayoutSystem::remove(HorizontalOrVerticalLayoutGroup& group) {
    auto drop = [&](std::vector<HorizontalOrVerticalLayoutGroup*>& v) {
        v.erase(std::remove(v.begin(), v.end(), &group), v.end());
    };
    drop(groups_);
    if (group.queued_) drop(marked_);
    if (group.resizeQueued_) drop(resized_);
    group.queued_ = group.resizeQueued_ = false;
    group.dirty_ = false;
    group.sizesValid_ = false;
    // No ordinary size equals minus one, so the size test in run() cannot skip the group's next
    // placement.
    group.laidOutSize_ = glm::vec2(-1.0f);
}

void LayoutSystem::mark(HorizontalOrVerticalLayoutGroup& group) {
    if (!group.isActiveAndEnabled()) return;
    group.sizesValid_ = false;
    group.dirty_ = true;
    if (!group.queued_) {
        group.queued_ = true;
        marked_.push_back(&group);
    }
}

void LayoutSystem::markResized(const Object& object) {
    firstGroupsBelow(object, [this](HorizontalOrVerticalLayoutGroup& g) {
        // dirty_ stays as it is: run() compares sizes and skips the group if its own did not
        // change.
        if (!g.resizeQueued_) {
            g.resizeQueued_ = true;
            resized_.push_back(&g);
        }
    });
}

// Looks only at the direct parent. Groups further up are reached in run(), and only while sizes
// keep changing.
void LayoutSystem::childChanged(const Object& child) {
    const Object* parent = child.parent();
    if (!parent) return;
    HorizontalOrVerticalLayoutGroup* g = activeGroupOf(*parent);
    if (!g) return;
    if (LayoutSystem* ls = systemOf(child)) ls->mark(*g);
}

void LayoutSystem::resizedBelow(const Object& object) {
    if (LayoutSystem* ls = systemOf(object)) ls->markResized(object);
}

void LayoutSystem::groupChanged(HorizontalOrVerticalLayoutGroup& group) {
    if (LayoutSystem* ls = systemOf(group.object())) ls->mark(group);
}

void LayoutSystem::run(Scene& scene) {
    // A call made from inside a pass returns at once; what it marked stays queued.
    if (running_) return;
    // A new screen or reference size changes every canvas's space.
    const RectStamp now = RectTransform::stamp(scene);
    if (now.screen != screen_ || now.reference != reference_) {
        screen_ = now.screen;
        reference_ = now.reference;
        everything_ = true;
    }
    if (everything_) {
        everything_ = false;
        for (auto* g : groups_) mark(*g);
    }
    if (marked_.empty() && resized_.empty()) return;
    running_ = true;
    ++passes_;
    std::vector<Item> heap;
    uint64_t seq = 0;

    // 1. Sizes, deepest first, so that each group reads its children's new
    // sizes; a group whose sizes changed marks the one that places it.
    auto deeperFirst = [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.seq > b.seq;
    };
    // queued_ stays set while a group waits in the heap, so marking it again adds no second entry.
    auto takeMarked = [&] {
        for (auto* g : marked_) {
            heap.push_back({depthOf(g->object()), seq++, g});
            std::push_heap(heap.begin(), heap.end(), deeperFirst);
        }
        marked_.clear();
    };
    std::vector<HorizontalOrVerticalLayoutGroup*> toPlace;
    takeMarked();
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), deeperFirst);
        HorizontalOrVerticalLayoutGroup& g = *heap.back().group;
        heap.pop_back();
        g.queued_ = false;
        if (!g.isActiveAndEnabled()) continue;
        toPlace.push_back(&g);
        // The group above is shallower, so it comes out after all deeper ones. Two changed groups
        // at depth 3 under one at depth 2 lead to a single refresh of the latter.
        if (g.refreshSizes()) {
            if (const Object* parent = g.object().parent())
                if (auto* above = activeGroupOf(*parent)) mark(*above);
            takeMarked();
        }
    }

    // 2. Placement, shallowest first, so that a group is sized by the one
    // above it before it places its own children.
    auto shallowerFirst = [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.seq > b.seq;
    };
    auto push = [&](HorizontalOrVerticalLayoutGroup& g) {
        heap.push_back({depthOf(g.object()), seq++, &g});
        std::push_heap(heap.begin(), heap.end(), shallowerFirst);
    };
    // A group can be in both lists and so be pushed twice; the size test below drops the second
    // entry.
    for (auto* g : toPlace) push(*g);
    for (auto* g : resized_) {
        g->resizeQueued_ = false;
        push(*g);
    }
    resized_.clear();
    std::vector<const Object*> resizedChildren;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), shallowerFirst);
        HorizontalOrVerticalLayoutGroup& g = *heap.back().group;
        heap.pop_back();
        if (!g.isActiveAndEnabled()) continue;
        RectTransform* own = rectOf(g.object());
        // Read only now, when the groups above have already placed this one.
        const glm::vec2 size = own ? own->rect().size() : glm::vec2(0.0f);
        // After a first placement at 200 x 50, a repeated entry finds dirty_ clear and the same
        // 200 x 50, and is skipped.
        if (!g.dirty_ && size == g.laidOutSize_) continue;
        resizedChildren.clear();
        g.place(&resizedChildren);
        g.laidOutSize_ = size;
        g.dirty_ = false;
        // These groups lie deeper than the current one, so pushing them now keeps the
        // shallow-to-deep order.
        for (const Object* child : resizedChildren)
            firstGroupsBelow(*child, [&](HorizontalOrVerticalLayoutGroup& below) { push(below); });
    }
    running_ = false;
}

void LayoutSystem::runAll(Scene& scene) {
    everything_ = true;
    run(scene);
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
    // Nothing kept is trusted without a system that hears of changes.
    for (auto* g : groups) g->sizesValid_ = false;
    std::vector<std::pair<int, HorizontalOrVerticalLayoutGroup*>> byDepth;
    for (auto* g : groups) byDepth.emplace_back(depthOf(g->object()), g);
    // Groups above go first, so each group below places its children inside a rectangle that is
    // already final.
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, g] : byDepth) g->place(nullptr);
}

void LayoutSystem::markDirty(Scene& scene) {
    if (auto* ls = scene.system<LayoutSystem>()) ls->markDirty();
}

}  // namespace engine
