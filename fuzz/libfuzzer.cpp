// One target of fuzz/targets.hpp under libFuzzer (the `fuzz` preset builds one
// program per target, EMPIRE_FUZZ_TARGET naming it). libFuzzer keeps the
// inputs of crashes, leaks and timeouts itself and replays a file given as
// its argument. The mutations are the plain driver's, mixed with libFuzzer's
// own byte mutations of the reply; an input that names no screen of the
// family (an empty corpus, a header broken by a byte mutation) starts again
// from one of the demo's replies.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/mutator.hpp"
#include "fuzz/targets.hpp"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

std::unique_ptr<fuzz::Target> target;
std::vector<std::string> starts;
constexpr bool kScreens = std::string_view(EMPIRE_FUZZ_TARGET) != "document";

bool known(std::string_view header) {
    std::string_view screen, path;
    fuzz::splitHeader(header, screen, path);
    const fuzz::Family* f = fuzz::family(EMPIRE_FUZZ_TARGET);
    if (!f) return false;
    for (const std::string& s : f->screens)
        if (s == screen) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = fuzz::makeTarget(EMPIRE_FUZZ_TARGET);
    starts = fuzz::startingInputs(EMPIRE_FUZZ_TARGET);
    if (!target || starts.empty()) {
        std::fprintf(stderr, "no fuzz target %s\n", EMPIRE_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Outcome r =
        target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    // A frame over a second is a fault like a crash: stopping here makes
    // libFuzzer keep the input.
    if (r.slowestFrame > 1.0) {
        std::fprintf(stderr, "slow frame: %.3f s on %s\n", r.slowestFrame, r.screen.c_str());
        std::abort();
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    fuzz::Mutator m(seed);
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view screen, reply;
    bool valid = kScreens ? fuzz::splitInput(in, screen, reply) && known(screen) : size > 0;
    if (!kScreens) reply = in;
    std::string start;
    if (!valid || m.below(8) == 0) {
        start = starts[m.below(starts.size())];
        in = start;
        if (kScreens)
            fuzz::splitInput(in, screen, reply);
        else
            reply = in;
    }
    // Byte mutations get room to grow a little, within what libFuzzer allows.
    const size_t room = std::min(maxSize > screen.size() + 1 ? maxSize - screen.size() - 1 : 0,
                                 reply.size() * 2 + 64);
    std::string body;
    if (m.below(2) == 0 || reply.size() > room) {
        body = m.mutate(reply);
    } else {
        body.assign(reply);
        body.resize(room);
        body.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(body.data()), reply.size(), room));
    }
    std::string out = kScreens ? std::string(screen) + "\n" + body : body;
    // A mutation that outgrows the allowed size is dropped for its start.
    if (out.size() > maxSize) out = std::string(in.substr(0, maxSize));
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
