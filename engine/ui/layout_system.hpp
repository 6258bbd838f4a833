#pragma once
// LayoutSystem: the deferred layout pass. Setters of rectangles, layout
// elements and layout groups mark the groups they affect; the pass runs at
// most once per frame, in the end-of-frame systems step, and on demand (before
// the event system hit-tests, or when a caller needs placed children at once
// through layoutNow()). A group whose children changed (added, removed,
// shown, hidden, reordered) or whose own rectangle changed size is laid out
// again even when no setter of its own was called.
//
// What a pass does, and only for what was marked:
//  1. sizes, deepest groups first: a marked group's min, preferred and
//     flexible sizes are computed again (once per pass, from its children's
//     kept sizes); when they changed, the group that places it is marked too,
//     and so on up to the first whose sizes stay the same;
//  2. placement, shallowest first: a marked group, or one whose rectangle
//     changed size, places its children; the groups among them whose size
//     changed follow.
// A pass with nothing marked does nothing.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/scene.hpp"

namespace engine {

class HorizontalOrVerticalLayoutGroup;

class LayoutSystem : public SceneSystem {
  public:
    void endFrame(Scene& scene) override { run(scene); }

    // Lays out every group at the next pass.
    void markDirty() { everything_ = true; }
    bool dirty() const { return everything_ || !marked_.empty() || !resized_.empty(); }
    // Lays out what was marked, now; nothing when nothing was.
    void run(Scene& scene);
    // Lays out every group now, changed or not.
    void runAll(Scene& scene);

    // The pass of the scene's layout system, or a full pass over the scene's
    // groups when it has none.
    static void layoutNow(Scene& scene);
    // Marks every group of the scene (nothing when it has no layout system).
    static void markDirty(Scene& scene);
    // The group that places `child`, if any, lays out again.
    static void childChanged(const Object& child);
    // `object`'s rectangle may have changed size: the groups at and below it
    // (down to the first on each branch) lay out again if their size changed.
    static void resizedBelow(const Object& object);
    // The group lays out again, and its sizes are computed again.
    static void groupChanged(HorizontalOrVerticalLayoutGroup& group);

    // Groups register while enabled.
    void add(HorizontalOrVerticalLayoutGroup& group);
    void remove(HorizontalOrVerticalLayoutGroup& group);

    // Passes that did work, for tests that check the pass is deferred.
    int passes() const { return passes_; }

  private:
    void mark(HorizontalOrVerticalLayoutGroup& group);
    void markResized(const Object& object);

    // Enabled groups; pointers, removed on disable.
    std::vector<HorizontalOrVerticalLayoutGroup*> groups_;
    std::vector<HorizontalOrVerticalLayoutGroup*> marked_;
    std::vector<HorizontalOrVerticalLayoutGroup*> resized_;
    glm::vec2 screen_{-1.0f};
    glm::vec2 reference_{-1.0f};
    bool everything_ = true;
    bool running_ = false;
    int passes_ = 0;
};

}  // namespace engine
