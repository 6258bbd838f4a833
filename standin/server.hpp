#pragma once
// The stand-in game server: answers on 127.0.0.1 from a scenario, in a
// background thread, and records the latest requests it received, within a
// bound. Tests run it in process; the empire-standin executable runs it on its
// own, and records none (its log file has them all).
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "standin/scenario.hpp"

namespace standin {

struct RecordedRequest {
    std::string method;
    std::string target;  // the raw request target, exactly as received
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // in memory only
    // The first header of that name (case-insensitive); "" when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

class Server {
  public:
    explicit Server(Scenario scenario);
    ~Server();  // stops
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) in a background thread and
    // returns once requests can be taken. `logFile`, when given, receives one
    // JSON line per request ({"method","target","body"}, the values of password
    // keys masked); it is started afresh. On failure returns false and sets
    // `error`.
    bool start(int port, const std::string& logFile, std::string& error);
    bool start(int port = 0);
    // Stops listening and waits for the requests being answered (a slow answer
    // is cut short).
    void stop();
    bool running() const;

    int port() const;
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // The requests received so far, in arrival order: the latest ones, at
    // most `count` of them and `bytes` of targets, bodies and headers
    // together (by default 1000 and 4 MiB), the oldest dropped first.
    std::vector<RecordedRequest> requests() const;
    void clearRequests();
    // The bound of the record; 0 keeps none. Takes effect from the next request.
    void keepRequests(size_t count, size_t bytes);

    // Flags and run-time failures of the scenario.
    Responder& responder();
    void setFailure(const std::string& path, FailureOverride failure) {
        responder().setFailure(path, failure);
    }
    void clearFailures() { responder().clearFailures(); }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace standin
