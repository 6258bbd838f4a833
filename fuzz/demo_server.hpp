#pragma once
// The demo scenario answering in process, as the stand-in would over the
// network: a screen target answers the requests an input does not aim at
// with it, so that a screen walks, on sound replies, to the request the
// input's reply is for (a button's, a poll's, a later stage's). Each copy
// keeps its own documents (the demo player's town, stocks, colonies), which
// its answers change as the stand-in's do.
#include <chrono>
#include <string>
#include <string_view>

#include "engine/services/http_transport.hpp"
#include "engine/services/scripted_transport.hpp"
#include "standin/scenario.hpp"

namespace fuzz {

// The demo scenario, read once from the source tree; throws when it cannot.
const standin::Scenario& demoScenario();

// The server path of a client address: without the base address and the
// query ("http://jeu.test/empire?id=zoé" gives "/empire").
std::string_view pathOf(std::string_view url);

class DemoServer {
  public:
    DemoServer() : responder_(demoScenario()) {}

    // The demo's answer to a request the client sent: a reply, or the
    // failure the route declares (a refused connection, a server error).
    engine::HttpResult answer(const engine::ScriptedTransport::Record& request);
    // Moves the documents' countdowns on, with the screen's clock.
    void advance(double seconds);
    // Raises one of a player's flags, as the answer that sets it would.
    void raise(const std::string& flag, const std::string& player) {
        responder_.setFlag(flag, true, player);
    }

  private:
    standin::Responder responder_;
};

}  // namespace fuzz
