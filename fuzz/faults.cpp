/*
 * Keeps the input that was running when the process crashes, hangs or is ended by a sanitizer. The
 * runner publishes each input with setCurrentInput and brackets its run with inputStarted and
 * inputFinished; signal, terminate and sanitizer hooks, and a watchdog thread, then write it
 * through writeCurrent. What the handlers need lies in globals set beforehand, because a signal
 * handler may not allocate or lock. saveInput and leakCheck serve the ordinary path, outside any
 * handler.
 */
#include "fuzz/faults.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>

extern "C" {
// Present in a build with the sanitizers only.
void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
// Weak, so its address is null when no sanitizer is linked in; it is tested before the call.
int __lsan_do_recoverable_leak_check() __attribute__((weak));
}

namespace fuzz {

namespace {

std::string folder_ = ".";
// Read by the handlers: a plain pointer and size, set before each input.
const char* volatile currentData_ = nullptr;
volatile size_t currentSize_ = 0;
std::atomic<int64_t> startedAt_{0};  // steady-clock milliseconds; 0 between inputs
// Set by the first report, so that a fault met while dying, or the watchdog at the same moment,
// does not write a second one.
std::atomic<bool> written_{false};
const std::vector<std::string>* volatile ring_ = nullptr;
const size_t* volatile ringNext_ = nullptr;

// Writes one file; async-signal-safe.
void writeFile(const char* path, const char* data, size_t size) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    // write may take fewer bytes than asked, so the rest is offered again.
    while (done < size) {
        ssize_t w = ::write(fd, data + done, size - done);
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    ::close(fd);
}

// The inputs before the current one, into <path>.before/; async-signal-safe.
void writeRecent(char* path, size_t n, size_t room) {
    const std::vector<std::string>* ring = ring_;
    const size_t* next = ringNext_;
    if (!ring || !next || ring->empty()) return;
    const char suffix[] = ".before";
    // Room for the suffix, then the slash, six digits and the closing zero.
    if (n + sizeof suffix + 8 >= room) return;
    for (size_t i = 0; i < sizeof suffix - 1; ++i) path[n++] = suffix[i];
    path[n] = '\0';
    if (::mkdir(path, 0755) != 0 && errno != EEXIST) return;
    path[n++] = '/';
    size_t written = 0;
    // Starts at the slot to be overwritten next, the oldest, so the files are numbered in the
    // order the inputs ran. Slots not yet filled are empty and skipped.
    for (size_t k = 0; k < ring->size(); ++k) {
        const std::string& input = (*ring)[(*next + k) % ring->size()];
        if (input.empty()) continue;
        size_t m = n;
        // Digits are made by hand, as snprintf is not async-signal-safe: 42 gives 000042.
        for (int shift = 5; shift >= 0; --shift) {
            size_t d = written;
            for (int s = 0; s < shift; ++s) d /= 10;
            path[m++] = static_cast<char>('0' + d % 10);
        }
        path[m] = '\0';
        writeFile(path, input.data(), input.size());
        ++written;
    }
}

// The same bytes give the same name here and in saveInput, so an input found again under the same
// prefix replaces its file.
uint64_t fnv(const char* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return h;
}

// Async-signal-safe: no allocation, only open/write/close.
void writeCurrent(const char* prefix) {
    if (written_.exchange(true)) return;
    const char* data = currentData_;
    const size_t size = currentSize_;
    if (!data) return;
    char path[4096];
    size_t n = 0;
    auto put = [&](const char* s) {
        while (*s && n + 1 < sizeof path) path[n++] = *s++;
    };
    put(folder_.c_str());
    put("/");
    put(prefix);
    put("-");
    const uint64_t h = fnv(data, size);
    // Sixteen hex digits, highest first, matching the %016llx of saveInput.
    for (int shift = 60; shift >= 0; shift -= 4) {
        if (n + 1 < sizeof path) path[n++] = "0123456789abcdef"[(h >> shift) & 0xf];
    }
    path[n] = '\0';
    writeFile(path, data, size);
    const char note[] = "fuzz: the input is kept in ";
    (void)!::write(2, note, sizeof note - 1);
    (void)!::write(2, path, n);
    (void)!::write(2, "\n", 1);
    // Comes last because it extends path in place, after the input is written and its name
    // printed.
    writeRecent(path, n, sizeof path);
}

// Restores the default action and raises the signal again, so the process still ends by it and its
// parent sees the real cause.
void onSignal(int sig) {
    writeCurrent("crash");
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void onDeath() {
    writeCurrent("crash");
}

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void setFaultFolder(std::string folder) {
    // An empty name means the current directory. A folder that cannot be made raises no error
    // here; saveInput then returns an empty path.
    folder_ = folder.empty() ? "." : std::move(folder);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
}

const std::string& faultFolder() {
    return folder_;
}

void setRecentInputs(const std::vector<std::string>* ring, const size_t* next) {
    // Pointers, not copies: the handlers read the ring as it stands at the fault, so the caller
    // must keep both alive.
    ring_ = ring;
    ringNext_ = next;
}

void setCurrentInput(std::string_view input) {
    // Cleared first, so that a signal between these writes finds no input rather than the old
    // pointer with the new size. The bytes are not copied and must outlive the run.
    currentData_ = nullptr;
    currentSize_ = input.size();
    currentData_ = input.data();
}

std::string saveInput(std::string_view prefix, std::string_view input) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(fnv(input.data(), input.size())));
    const std::string path = folder_ + "/" + std::string(prefix) + "-" + hash;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "";
    const bool ok = std::fwrite(input.data(), 1, input.size(), f) == input.size();
    // Buffered bytes may fail to reach the file only at fclose, so its result counts too.
    return std::fclose(f) == 0 && ok ? path : "";
}

void installCrashHandlers(double hangSeconds) {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // The handler serves once: a repeat of the signal takes the default action instead of looping.
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onDeath);
    std::set_terminate([] {
        writeCurrent("crash");
        std::fputs("fuzz: an exception left the client\n", stderr);
        // Leaves at once, without destructors or the abort that would raise SIGABRT.
        std::_Exit(70);
    });
    const auto limitMs = static_cast<int64_t>(hangSeconds * 1000);
    // Looks every 100 ms, so a hang is reported about that much after the limit. Detached, it
    // lasts as long as the process.
    std::thread([limitMs] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const int64_t started = startedAt_.load();
            // Zero means no input is running, so time spent between inputs does not count.
            if (started && nowMs() - started > limitMs) {
                writeCurrent("hang");
                std::fprintf(stderr, "fuzz: one input ran over %lld ms\n",
                             static_cast<long long>(limitMs));
                // The stuck input still holds the main thread, so the process ends from here.
                std::_Exit(71);
            }
        }
    }).detach();
}

void inputStarted() {
    startedAt_.store(nowMs());
}
void inputFinished() {
    startedAt_.store(0);
}

bool leakCheck() {
    // Without the leak sanitizer this is false, which callers read as no leak.
    return __lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check() != 0;
}

}  // namespace fuzz
