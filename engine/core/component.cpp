#include "engine/core/component.hpp"

#include "engine/core/block_pool.hpp"

#include <memory>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// ---- storage (block_pool.hpp) ----
// Blocks of up to kLargest bytes come from per-size stacks of free blocks
// carved out of 64 KB slabs; slabs are kept for the life of the program. The
// stacks hold the free blocks' addresses apart from the blocks: taking one
// reads only the stack's top, not the block itself, which a screen built
// after a large reply has often left out of the cache.
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kSlab = 64 * 1024;

struct ComponentPools {
    std::vector<void*> free[kLargest / kGrain];
    // The part of each class's newest slab not yet handed out: blocks are
    // taken from it in address order only when the free ones run out, so a
    // slab's memory is touched as it is used, not all at once when made.
    std::byte* fresh[kLargest / kGrain] = {};
    std::byte* freshEnd[kLargest / kGrain] = {};
    std::size_t carved[kLargest / kGrain] = {};
    std::vector<std::unique_ptr<std::byte[]>> slabs;

    void* take(std::size_t size) {
        const std::size_t cls = (size + kGrain - 1) / kGrain - 1;
        std::vector<void*>& stack = free[cls];
        if (!stack.empty()) {
            void* b = stack.back();
            stack.pop_back();
            return b;
        }
        const std::size_t block = (cls + 1) * kGrain;
        if (fresh[cls] == freshEnd[cls]) {
            slabs.push_back(std::make_unique_for_overwrite<std::byte[]>(kSlab));
            fresh[cls] = slabs.back().get();
            freshEnd[cls] = fresh[cls] + kSlab / block * block;
            carved[cls] += kSlab / block;
            stack.reserve(carved[cls]);
        }
        void* b = fresh[cls];
        fresh[cls] += block;
        return b;
    }
    void give(void* block, std::size_t size) {
        // Room for every block of the class was made when its slab was
        // carved: this never allocates.
        free[(size + kGrain - 1) / kGrain - 1].push_back(block);
    }
};

ComponentPools& pools() {
    // Never destroyed: components of scenes torn down at exit may still be
    // returned to it.
    static ComponentPools* p = new ComponentPools();
    return *p;
}
}  // namespace

namespace detail {
void* takeBlock(std::size_t size) {
    if (!kPooled || size > kLargest) return ::operator new(size);
    return pools().take(size);
}

void giveBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size > kLargest) {
        ::operator delete(block);
        return;
    }
    pools().give(block, size);
}
}  // namespace detail

void* Component::operator new(std::size_t size) { return detail::takeBlock(size); }
void Component::operator delete(void* block, std::size_t size) noexcept { detail::giveBlock(block, size); }

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the client goes on.
    if (record && record->scene) {
        try {
            throw;
        } catch (const std::exception& e) {
            record->scene->log().error(std::string("routine ended by an exception: ") + e.what());
        } catch (...) {
            record->scene->log().error("routine ended by an exception");
        }
    }
}

Scene& Component::scene() const { return *scene_; }
Transform& Component::transform() const { return object_->transform(); }
const Services& Component::services() const { return scene_->services(); }
const Clock& Component::clock() const { return scene_->clock(); }
Log& Component::log() const { return scene_->log(); }
double Component::time() const { return scene_->time(); }

void Component::sleepUntil(double at) {
    wakeAt_ = at;
    if (frameSlot_[0] >= 0) scene_->frameWake_[static_cast<size_t>(frameSlot_[0])] = at;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        object_->activateComponent(*this);
    } else if (live_) {
        live_ = false;
        onDisable();
    }
}

void Component::startRoutine(Routine routine) { scene().startRoutine(*this, std::move(routine)); }
void Component::startRoutine(Routine routine, const Trackable& target) {
    scene().startRoutine(*this, std::move(routine), &target);
}
void Component::startFillRoutine(Routine routine, const Trackable& target) {
    scene().startRoutine(*this, std::move(routine), &target, true);
}
void Component::startFillRoutine(Routine routine) {
    scene().startRoutine(*this, std::move(routine), nullptr, true);
}
void Component::stopAllRoutines() { scene().stopRoutines(*this); }
size_t Component::runningRoutines() const { return scene().routineCount(*this); }

void routineWaitFrame(RoutineRecord* r) { r->scene->waitFrame(r); }
void routineWaitEndOfFrame(RoutineRecord* r) { r->scene->waitEndOfFrame(r); }
void routineWaitSeconds(RoutineRecord* r, double s) { r->scene->waitSeconds(r, s); }
void routineWaitExchange(RoutineRecord* r, const HttpRequest& request) { r->scene->waitExchange(r, request); }
HttpResult routineTakeResult(RoutineRecord* r) { return std::move(r->result); }

}  // namespace engine
