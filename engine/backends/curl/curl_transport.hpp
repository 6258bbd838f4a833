#pragma once
// The real HTTP transport: libcurl's multi interface, driven from the main
// thread. begin() only queues an exchange; poll(), called once per frame by the
// scene, lets libcurl move every exchange as far as it can without waiting and
// hands back those that ended. libcurl itself is opened at the first
// exchange; if it cannot be, every exchange fails with
// "libcurl could not be loaded: ..." and the loader's reason.
//
// What goes on the wire: the address as given; a POST carries its form body
// (an empty form is an empty body) with the form content type, a GET nothing.
// No header of our own, no time limit, no retry (one connection per exchange,
// so libcurl never resends a request), no cookies, no redirects followed, only
// http and https; TLS peers are verified against the system's CA bundle.
// At most kMaxConnections exchanges have a connection at a time, and at most
// kMaxConnectionsPerRoute of them go to one route (the address without its
// query: "/empire?id=a" and "/empire?id=b" are one route). The others wait in
// the transport's own queue and start, oldest first and within a route in the
// order they were begun, as soon as their route and the total leave room; an
// exchange whose route is full does not hold back the routes behind it. So a
// route whose server never answers holds its own two connections, however
// long it stays silent, and every other route keeps the rest: five silent
// routes leave four. A reply that comes after the silence is delivered as
// any other.
//
// A waiting exchange costs its address and body only: its libcurl handle is
// made when it starts. Waiting is not refused for load: a slow route keeps
// every exchange begun on it, in order. Only a route that stays silent while
// screens go on polling it reaches the safety bound, kMaxWaitingPerRoute
// waiting on the route (kMaxWaiting on all routes): an exchange past it fails
// at once, without reaching the server, with "not sent: N requests to <route>
// already waiting" (or "not sent: N requests already waiting"), which a screen
// takes as any failed request: its log line, and its next poll tries again.
// withdraw() takes back an exchange that still waits; one with a connection
// runs to its end.
//
// Failure texts (HttpResult::error):
//  - network failure: libcurl's own message for it, for example
//    "Failed to connect to 127.0.0.1 port 8080 after 0 ms: Couldn't connect to server";
//  - HTTP status 400 or above: the status line as the server sent it, without
//    its line break, for example "HTTP/1.1 500 Internal Server Error".
//  - a reply body longer than the transport's cap: "reply larger than N bytes"
//    (the exchange is cut off there, so a server that streams without end
//    costs at most the cap).
// A reply below 400 is a success whatever its body; its text is the body.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/services/http_transport.hpp"

namespace engine {

class CurlTransport : public HttpTransport {
  public:
    // Far above anything the game sends: a list reply of a million rows is
    // about 23 MB.
    static constexpr size_t kDefaultMaxReplyBytes = 64u * 1024u * 1024u;
    // Connections open at once, to the server and in all: with libcurl's own
    // pair of sockets, sixteen.
    static constexpr long kMaxConnections = 14;
    // Two for one route: a poll answered within twice its interval keeps its
    // pace, and five silent routes still leave four connections to the others.
    static constexpr size_t kMaxConnectionsPerRoute = 2;
    // Reached only by a silent route that screens keep polling: the fastest
    // poll, every 5 s, takes over five minutes to fill it. Five silent routes
    // at their bound stay under the total.
    static constexpr size_t kMaxWaitingPerRoute = 64;
    static constexpr size_t kMaxWaiting = 512;

    explicit CurlTransport(size_t maxReplyBytes = kDefaultMaxReplyBytes);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    Id begin(const HttpRequest& request, const HttpExchangeInfo& info) override;
    void poll(std::vector<Finished>& finished) override;
    size_t inFlight() const override;
    bool withdraw(Id id) override;

    // The route of an address: everything before its query or fragment.
    static std::string_view routeOf(std::string_view url);

  private:
    struct Exchange;
    bool canStart(const std::string& route) const;
    // Makes the exchange's libcurl handle and hands it to libcurl; a failure
    // is reported at the next poll.
    void start(std::unique_ptr<Exchange> exchange);
    void failLater(Id id, std::string error);
    // Starts the waiting exchanges that now have room, oldest first, passing
    // over those whose route is full; true when one started.
    bool startWaiting();
    using Waiting = std::deque<std::unique_ptr<Exchange>>;
    // Takes the waiting exchange at `it` out of the queue and its route's
    // count; `it` moves to the one after it.
    std::unique_ptr<Exchange> takeWaiting(Waiting::iterator& it);
    void* multi_ = nullptr;  // CURLM*, kept opaque so that no libcurl header leaks out
    std::unordered_map<void*, std::unique_ptr<Exchange>> connectedExchanges_;  // by easy handle
    Waiting waiting_;                                                          // in arrival order
    // Exchanges with a connection, and waiting, per route.
    std::unordered_map<std::string, size_t> connected_;
    std::unordered_map<std::string, size_t> waitingByRoute_;
    size_t connectedTotal_ = 0;
    // Exchanges that could not even be handed to libcurl; reported at the next poll.
    std::vector<Finished> failedAtStart_;
    Id nextId_ = 1;
    size_t maxReplyBytes_;
};

}  // namespace engine
