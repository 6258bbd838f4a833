#include "standin/server.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "standin/json.hpp"

namespace standin {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The HTTP library hands a handler no socket, so the connection of a request
// that must die unanswered is found among the process's open descriptors by
// its two ports, and shut down: the client sees it closed before any reply.
void closeConnection(int localPort, int remotePort) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (portOf(local) == localPort && portOf(peer) == remotePort) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

std::string logLine(const RecordedRequest& r, bool formBody) {
    Json line = Json::object();
    line.add("method", Json::string(r.method));
    line.add("target", Json::string(maskSecrets(r.target)));
    line.add("body", Json::string(formBody ? maskSecrets(r.body) : r.body));
    return line.dump();
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (sameName(k, name)) return v;
    return "";
}

bool RecordedRequest::hasHeader(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (sameName(k, name)) return true;
    return false;
}

struct Server::Impl {
    explicit Impl(Scenario scenario) : responder(std::move(scenario)) {}

    Responder responder;
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    int port = 0;

    mutable std::mutex recordMutex;
    std::deque<RecordedRequest> records;
    size_t recordedBytes = 0;
    size_t keepCount = 1000;
    size_t keepBytes = size_t{4} << 20;
    std::ofstream log;

    static size_t sizeOf(const RecordedRequest& r) {
        size_t n = r.method.size() + r.target.size() + r.body.size();
        for (const auto& [k, v] : r.headers) n += k.size() + v.size();
        return n;
    }

    // Under recordMutex.
    void record(RecordedRequest r) {
        const size_t size = sizeOf(r);
        if (keepCount == 0 || size > keepBytes) return;
        recordedBytes += size;
        records.push_back(std::move(r));
        while (records.size() > keepCount || recordedBytes > keepBytes) {
            recordedBytes -= sizeOf(records.front());
            records.pop_front();
        }
    }

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool stopping = false;

    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest entry;
        entry.method = req.method;
        entry.target = req.target;
        entry.body = req.body;
        for (const auto& [k, v] : req.headers) entry.headers.emplace_back(k, v);

        Incoming incoming;
        incoming.method = req.method;
        incoming.target = req.target;
        incoming.body = req.body;
        incoming.contentType = req.get_header_value("Content-Type");
        {
            std::lock_guard<std::mutex> lock(recordMutex);
            if (log.is_open()) {
                const bool form =
                    incoming.contentType.rfind("application/x-www-form-urlencoded", 0) == 0;
                log << logLine(entry, form) << '\n';
                log.flush();
            }
            record(std::move(entry));
        }

        Answer answer = responder.answer(incoming);
        if (answer.delayMs > 0) {
            std::unique_lock<std::mutex> lock(stopMutex);
            stopSignal.wait_for(lock, std::chrono::milliseconds(answer.delayMs),
                                [this] { return stopping; });
        }
        if (answer.failure == FailureMode::Close) {
            closeConnection(req.local_port, req.remote_port);
            return;
        }
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType.c_str());
    }
};

Server::Server(Scenario scenario) : impl_(std::make_unique<Impl>(std::move(scenario))) {}

Server::~Server() {
    stop();
}

bool Server::start(int port) {
    std::string error;
    return start(port, "", error);
}

bool Server::start(int port, const std::string& logFile, std::string& error) {
    if (running()) {
        error = "already running";
        return false;
    }
    Impl& d = *impl_;
    {
        std::lock_guard<std::mutex> lock(d.recordMutex);
        if (d.log.is_open()) d.log.close();
        if (!logFile.empty()) {
            d.log.open(logFile, std::ios::out | std::ios::trunc | std::ios::binary);
            if (!d.log) {
                error = logFile + ": cannot be written";
                return false;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(d.stopMutex);
        d.stopping = false;
    }
    d.http = std::make_unique<httplib::Server>();
    auto handler = [&d](const httplib::Request& req, httplib::Response& res) {
        d.handle(req, res);
    };
    // Every path of every method goes to the scenario, which knows the routes.
    const std::string any = R"([\s\S]*)";
    d.http->Get(any, handler);
    d.http->Post(any, handler);
    d.http->Put(any, handler);
    d.http->Patch(any, handler);
    d.http->Delete(any, handler);
    d.http->Options(any, handler);

    // The library's default also sets SO_REUSEPORT, with which a second
    // server binds a port that one is listening on, and both report success.
    // SO_REUSEADDR alone lets a port be taken again right after its server
    // ended, and refuses one in use.
    // A reply goes out as its header and then its body: without this, the
    // body waits for the client's delayed acknowledgement of the header
    // (40 ms on Linux) whenever the client sends its request in two parts.
    d.http->set_tcp_nodelay(true);
    d.http->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    if (port == 0) {
        const int bound = d.http->bind_to_any_port("127.0.0.1");
        if (bound <= 0) {
            error = "cannot bind a port on 127.0.0.1";
            d.http.reset();
            return false;
        }
        d.port = bound;
    } else {
        errno = 0;
        if (!d.http->bind_to_port("127.0.0.1", port)) {
            const int why = errno;
            std::string reason = "the port cannot be bound";
            if (why == EADDRINUSE)
                reason = "the port is already in use";
            else if (why != 0)
                reason = std::strerror(why);
            error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + reason;
            d.http.reset();
            return false;
        }
        d.port = port;
    }
    d.listenEnded = false;
    d.thread = std::thread([&d] {
        d.http->listen_after_bind();
        d.listenEnded = true;
    });
    // stop() only reaches a server that is already listening.
    while (!d.http->is_running() && !d.listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (d.listenEnded) {
        d.thread.join();
        d.http.reset();
        error = "the server stopped at once";
        return false;
    }
    return true;
}

void Server::stop() {
    Impl& d = *impl_;
    if (!d.http) return;
    {
        std::lock_guard<std::mutex> lock(d.stopMutex);
        d.stopping = true;
    }
    d.stopSignal.notify_all();
    d.http->stop();
    if (d.thread.joinable()) d.thread.join();
    d.http.reset();
    std::lock_guard<std::mutex> lock(d.recordMutex);
    if (d.log.is_open()) d.log.close();
}

bool Server::running() const {
    return impl_->http != nullptr;
}

int Server::port() const {
    return impl_->port;
}

std::string Server::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::vector<RecordedRequest> Server::requests() const {
    std::lock_guard<std::mutex> lock(impl_->recordMutex);
    return {impl_->records.begin(), impl_->records.end()};
}

void Server::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->recordMutex);
    impl_->records.clear();
    impl_->recordedBytes = 0;
}

void Server::keepRequests(size_t count, size_t bytes) {
    std::lock_guard<std::mutex> lock(impl_->recordMutex);
    impl_->keepCount = count;
    impl_->keepBytes = bytes;
    while (!impl_->records.empty() &&
           (impl_->records.size() > count || impl_->recordedBytes > bytes)) {
        impl_->recordedBytes -= Impl::sizeOf(impl_->records.front());
        impl_->records.pop_front();
    }
}

Responder& Server::responder() {
    return impl_->responder;
}

}  // namespace standin
