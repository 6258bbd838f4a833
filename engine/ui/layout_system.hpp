#pragma once
// LayoutSystem: the deferred layout pass. Setters of rectangles, layout
// elements and layout groups mark the layout dirty; the pass runs at most
// once per frame, in the end-of-frame systems step, and on demand (before the
// event system hit-tests, or when a caller needs placed children at once
// through layoutNow()). A group whose children changed (added, removed,
// shown, hidden, reordered) or whose own rectangle changed size is laid out
// again even when nothing marked it.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class HorizontalOrVerticalLayoutGroup;

class LayoutSystem : public SceneSystem {
  public:
    void endFrame(Scene& scene) override { run(scene); }

    void markDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    // Lays out now when anything changed; cheap when nothing did.
    void run(Scene& scene);
    // Lays out every group now, changed or not.
    void runAll(Scene& scene);

    // The pass of the scene's layout system, or a full pass over the scene's
    // groups when it has none.
    static void layoutNow(Scene& scene);
    // Marks the scene's layout dirty (nothing when it has no layout system).
    static void markDirty(Scene& scene);

    // Groups register while enabled.
    void add(HorizontalOrVerticalLayoutGroup& group);
    void remove(HorizontalOrVerticalLayoutGroup& group);

    // Passes that did work, for tests that check the pass is deferred.
    int passes() const { return passes_; }

  private:
    struct Entry {
        Ref<HorizontalOrVerticalLayoutGroup> group;
        // Identity and shown state of each child; the pointers are compared,
        // never dereferenced.
        std::vector<std::pair<const void*, bool>> children;
        glm::vec2 size{-1.0f};
    };
    static void signature(const HorizontalOrVerticalLayoutGroup& g, Entry& into);
    static void layoutGroups(std::vector<HorizontalOrVerticalLayoutGroup*>& groups);

    std::vector<Entry> entries_;
    bool dirty_ = true;
    bool running_ = false;
    int passes_ = 0;
};

}  // namespace engine
