#include "engine/world/navigation.hpp"
namespace engine {
struct Navigation::Impl {};
Navigation::Navigation() : impl_(std::make_unique<Impl>()) {}
Navigation::~Navigation() = default;
Navigation* Navigation::find(const Scene& s) { return s.system<Navigation>(); }
void Navigation::obstacleChanged(const Bounds&) {}
}
namespace engine { void Navigation::beginFrame(Scene&) {} }
