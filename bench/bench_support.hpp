#pragma once
// What the benchmark programs share: a log that drops every line, and a bare
// scene with a captured log.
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

}  // namespace bench_support
