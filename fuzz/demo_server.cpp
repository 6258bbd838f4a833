/*
 * Turns a request recorded by the client into one for the demo scenario's responder, and the
 * responder's answer back into the client's result type. The scenario is loaded once and shared;
 * the changing state sits in each server's responder, whose clock advance() moves.
 */
#include "empire_paths.hpp"
#include "fuzz/demo_server.hpp"

#include <stdexcept>

#include "tests/support/harness.hpp"

namespace fuzz {

const standin::Scenario& demoScenario() {
    // Loaded at the first call; if that throws, the next call tries again.
    static const standin::Scenario scenario = [] {
        std::string error;
        auto demo = standin::Scenario::load(
            std::string(EMPIRE_SOURCE_DIR) + "/standin/scenarios/demo", error);
        if (!demo) throw std::runtime_error("the demo scenario: " + error);
        return std::move(*demo);
    }();
    return scenario;
}

std::string_view pathOf(std::string_view url) {
    const std::string_view base = testing_support::Harness::kBase;
    if (url.starts_with(base)) url.remove_prefix(base.size());
    // Without a query, find gives npos and substr keeps the whole path.
    return url.substr(0, url.find('?'));
}

engine::HttpResult DemoServer::answer(const engine::ScriptedTransport::Record& request) {
    standin::Incoming in;
    in.method = request.method == engine::HttpMethod::Get ? "GET" : "POST";
    std::string_view target = request.url;
    const std::string_view base = testing_support::Harness::kBase;
    // The query stays in the target here, unlike in pathOf.
    if (target.starts_with(base)) target.remove_prefix(base.size());
    in.target = std::string(target);
    if (request.method == engine::HttpMethod::Post) {
        in.body = request.body;
        in.contentType = "application/x-www-form-urlencoded";
    }
    const standin::Answer a = responder_.answer(in);
    engine::HttpResult r;
    r.status = a.status;
    if (a.failure == standin::FailureMode::Close) {
        r.error = "connection closed";
        return r;
    }
    r.ok = a.status >= 200 && a.status < 300;
    if (r.ok)
        r.text = a.body;
    else
        r.error = "HTTP " + std::to_string(a.status);
    return r;
}

void DemoServer::advance(double seconds) {
    // Cut to whole milliseconds: 0.0167 s moves the clock by 16 ms.
    responder_.advanceClock(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
}

}  // namespace fuzz
