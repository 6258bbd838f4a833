#include "engine/core/component.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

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

Scene& Component::scene() const { return object_->scene(); }
Transform& Component::transform() const { return object_->transform(); }
const Services& Component::services() const { return object_->scene().services(); }
const Clock& Component::clock() const { return object_->scene().clock(); }
Log& Component::log() const { return object_->scene().log(); }
double Component::time() const { return object_->scene().time(); }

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
void Component::stopAllRoutines() { scene().stopRoutines(*this); }
size_t Component::runningRoutines() const { return scene().routineCount(*this); }

void routineWaitFrame(RoutineRecord* r) { r->scene->waitFrame(r); }
void routineWaitEndOfFrame(RoutineRecord* r) { r->scene->waitEndOfFrame(r); }
void routineWaitSeconds(RoutineRecord* r, double s) { r->scene->waitSeconds(r, s); }
void routineWaitExchange(RoutineRecord* r, const HttpRequest& request) { r->scene->waitExchange(r, request); }
HttpResult routineTakeResult(RoutineRecord* r) { return std::move(r->result); }

}  // namespace engine
