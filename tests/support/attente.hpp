#pragma once
// How long a test on the real transport waits on the wall clock for what it
// needs before it fails. A reply of the stand-in takes milliseconds on an idle
// machine and can take seconds on a loaded one, or under the sanitizers; the
// limit only bounds a test that would otherwise hang.
#include <chrono>

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::chrono::seconds kAttenteMax{90};
#else
inline constexpr std::chrono::seconds kAttenteMax{30};
#endif

}  // namespace testing_support
