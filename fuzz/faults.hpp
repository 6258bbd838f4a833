#pragma once
// Keeping the input that a fault happened on: the input being run is held
// here, and a crash (a signal, a sanitizer report, an uncaught exception)
// writes it to <folder>/crash-<hash> before the program dies, so that
// `--replay FILE` runs it again. Slow frames, hangs and leaks are written by
// the driver itself.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Where the inputs of faults go (created when missing).
void setFaultFolder(std::string folder);
const std::string& faultFolder();
// The input being run; the view must stay valid until the next call.
void setCurrentInput(std::string_view input);
// The inputs run before it, oldest first from `next` round the ring: a crash
// also writes them to <folder>/<prefix>-<hash>.before/ (000000, 000001...),
// since a screen kept between inputs may fail on what earlier ones left;
// `--replay` on that folder, then on the input, runs them again in order.
// Both must stay valid, and the ring its size, while inputs run.
void setRecentInputs(const std::vector<std::string>* ring, const size_t* next);
// Writes `input` to <folder>/<prefix>-<hash>; the path written, or "" on failure.
std::string saveInput(std::string_view prefix, std::string_view input);
// Installs the crash handlers (signals, the sanitizers' death callback,
// std::terminate) and a watchdog that treats an input still running after
// `hangSeconds` as a hang.
void installCrashHandlers(double hangSeconds);
// Marks the start and the end of one input, for the watchdog.
void inputStarted();
void inputFinished();
// Runs the leak check of the leak sanitizer when the build has one; true
// when it found a leak (always false without it).
bool leakCheck();

}  // namespace fuzz
