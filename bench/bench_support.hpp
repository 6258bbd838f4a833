#pragma once
// What the benchmark programs share: a log that drops every line, a bare
// scene with a captured log, and a figure per item of a timed loop.
#include <time.h>

#include <memory>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace bench_support {

class SilentLog : public engine::Log {
  public:
    void write(engine::LogLevel, std::string_view) override {}
};

struct Bed {
    engine::CapturedLog log;
    std::unique_ptr<engine::Scene> scene;
    Bed() {
        engine::Services s;
        s.log = &log;
        scene = std::make_unique<engine::Scene>(s);
    }
};

// Nanoseconds of this thread's processor time per item of a timed loop, the
// time the library's own rates are reckoned from, as a plain number (an
// inverted rate counter prints the same figure with a seconds label). Made
// just before the loop, read just after it.
class NsPerItem {
  public:
    NsPerItem() : start_(now()) {}
    double per(double items) const { return items > 0 ? (now() - start_) / items : 0; }

  private:
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
    }
    double start_;
};

}  // namespace bench_support
