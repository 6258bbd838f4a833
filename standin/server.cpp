#include "standin/server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "standin/json.hpp"

namespace standin {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

using Clock = std::chrono::steady_clock;

// The connection whose request this thread is answering.
thread_local int currentConnection = -1;

// A connection's socket as the HTTP library reads and writes it, for one
// request: what the watcher read of it first, then the socket; the request
// must arrive whole within `deadline` and `budget` bytes more, and each write
// waits at most a few seconds for room. Bytes read past the request (a
// client that sends its next request at once) stay in `buffered`, for the
// next one.
class ConnectionStream : public httplib::Stream {
  public:
    ConnectionStream(int fd, std::string& buffered, Clock::time_point deadline, size_t budget)
        : fd_(fd), buffered_(buffered), deadline_(deadline), budget_(budget) {}
    ~ConnectionStream() override { buffered_.erase(0, read_); }

    bool is_readable() const override {
        return read_ < buffered_.size() || waitFor(POLLIN, untilDeadline());
    }
    bool is_writable() const override { return waitFor(POLLOUT, kWriteWaitMs); }

    // The library reads a request's head a byte at a time.
    ssize_t read(char* ptr, size_t size) override {
        while (read_ == buffered_.size()) {
            if (budget_ == 0 || !waitFor(POLLIN, untilDeadline())) return -1;
            char chunk[4096];
            const ssize_t n = recv(fd_, chunk, std::min(sizeof chunk, budget_), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return n;
            budget_ -= static_cast<size_t>(n);
            buffered_.assign(chunk, static_cast<size_t>(n));
            read_ = 0;
        }
        const size_t n = std::min(size, buffered_.size() - read_);
        std::memcpy(ptr, buffered_.data() + read_, n);
        read_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        for (;;) {
            if (!waitFor(POLLOUT, kWriteWaitMs)) return -1;
            const ssize_t n = send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0 || (errno != EAGAIN && errno != EINTR)) return n;
        }
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(getsockname, ip, port);
    }
    socket_t socket() const override { return fd_; }

  private:
    static constexpr int kWriteWaitMs = 5000;

    int untilDeadline() const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        return static_cast<int>(std::max<long long>(0, left.count()));
    }
    bool waitFor(short events, int ms) const {
        pollfd p{fd_, events, 0};
        int n;
        while ((n = ::poll(&p, 1, ms)) < 0 && errno == EINTR) {
        }
        return n > 0;
    }
    template <typename Get>
    void address(Get get, std::string& ip, int& port) const {
        sockaddr_storage a{};
        socklen_t size = sizeof a;
        ip.clear();
        port = -1;
        if (get(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (a.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
            inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (a.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

    int fd_;
    std::string& buffered_;
    size_t read_ = 0;  // of `buffered_`
    Clock::time_point deadline_;
    size_t budget_;
};

// Runs each accepted connection's task on the listening thread itself: the
// task only hands the connection over (HttpServer::process_and_close_socket).
class HandOver : public httplib::TaskQueue {
  public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

// The HTTP library's server, with connections held apart from the threads
// that answer them. The library gives each connection a thread of its pool
// from its first byte to its close, so that a few clients that open
// connections and send nothing, or half a request, or keep them open between
// requests, take every thread, and the server answers no one else until they
// time out. Here a connection waits in one watching thread, costing a socket
// and no thread, until the head of a request has arrived (the watcher reads
// it as it comes); a worker then answers that request and hands the
// connection back. The connections held are bounded (past the bound the one
// idle the longest is closed), and so is what each one buffers, each request
// in time and size, and the workers: whatever clients do, the server's memory
// stays bounded.
class HttpServer : public httplib::Server {
  public:
    static constexpr size_t kWorkers = 16;
    static constexpr size_t kMaxConnections = 512;
    // A connection without a whole request head is closed after this long:
    // it costs only its socket meanwhile.
    static constexpr auto kIdleLimit = std::chrono::seconds(60);
    // What the watcher buffers of a request's head (the client's longest
    // is some 7 KB); a longer head goes to a worker as it stands, to be read
    // on there.
    static constexpr size_t kMaxHeadBytes = 16 * 1024;
    // A request's body arrives whole within this long of its head.
    static constexpr auto kRequestLimit = std::chrono::seconds(5);
    // Far above the client's largest request (a few kilobytes).
    static constexpr size_t kMaxRequestBytes = size_t{1} << 20;

    HttpServer() {
        new_task_queue = [] { return new HandOver; };
        set_payload_max_length(kMaxRequestBytes);
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
        watcher_ = std::thread([this] { watch(); });
        for (size_t i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { work(); });
    }
    ~HttpServer() override { closeConnections(); }

    // The library listens with a queue of five connections not yet
    // accepted: a burst of clients past that waits a second for its
    // connection to be retried. Listening again on the bound socket only
    // lengthens the queue.
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

    // After stop(): ends every connection, a request being read included,
    // and waits for the workers (a reply being written is finished).
    void closeConnections() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closed_) return;
            closed_ = true;
            for (int fd : busy_) shutdown(fd, SHUT_RD);
        }
        ready_.notify_all();
        wakeWatcher();
        watcher_.join();
        for (auto& w : workers_) w.join();
        for (auto* list : {&idle_, &incoming_})
            for (const Connection& c : *list) close(c.fd);
        for (const Connection& c : waiting_) close(c.fd);
        if (wake_[0] >= 0) close(wake_[0]), close(wake_[1]);
    }

  private:
    struct Connection {
        int fd = -1;
        Clock::time_point since;
        std::string buffered;
    };

    // The library's listening thread, for each accepted connection.
    bool process_and_close_socket(socket_t sock) override {
        int yes = 1;
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closed_) {
                close(sock);
                return false;
            }
            incoming_.push_back({sock, Clock::now(), {}});
        }
        wakeWatcher();
        return true;
    }

    void wakeWatcher() {
        const char byte = 0;
        if (wake_[1] >= 0) (void)::write(wake_[1], &byte, 1);
    }

    void watch() {
        std::vector<pollfd> watched;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (closed_) return;
                for (Connection& c : incoming_) idle_.push_back(std::move(c));
                incoming_.clear();
                // Over the bound, the connections idle the longest go first.
                const size_t held = idle_.size() + waiting_.size() + busy_.size();
                if (held > kMaxConnections) {
                    const size_t excess = std::min(held - kMaxConnections, idle_.size());
                    std::partial_sort(
                        idle_.begin(), idle_.begin() + static_cast<std::ptrdiff_t>(excess),
                        idle_.end(),
                        [](const Connection& a, const Connection& b) { return a.since < b.since; });
                    for (size_t i = 0; i < excess; ++i) close(idle_[i].fd);
                    idle_.erase(idle_.begin(), idle_.begin() + static_cast<std::ptrdiff_t>(excess));
                }
            }
            // Only this thread changes `idle_` from here to the next lock.
            watched.assign(1, pollfd{wake_[0], POLLIN, 0});
            for (const Connection& c : idle_) watched.push_back({c.fd, POLLIN, 0});
            int n;
            while ((n = ::poll(watched.data(), watched.size(), 500)) < 0 && errno == EINTR) {
            }
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
            const auto now = Clock::now();
            std::vector<Connection> kept, whole;
            for (size_t i = 0; i < idle_.size(); ++i) {
                Connection& c = idle_[i];
                const Head head = watched[i + 1].revents != 0 ? readHead(c) : Head::Partial;
                if (head == Head::Whole) {
                    whole.push_back(std::move(c));
                } else if (head == Head::Ended || now - c.since > kIdleLimit) {
                    close(c.fd);
                } else {
                    kept.push_back(std::move(c));
                }
            }
            idle_ = std::move(kept);
            if (!whole.empty()) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    for (Connection& c : whole) waiting_.push_back(std::move(c));
                }
                ready_.notify_all();
            }
        }
    }

    enum class Head { Partial, Whole, Ended };
    // Reads what has arrived of the connection's next request, without
    // waiting. Whole once its head has ended or filled the buffer; Ended
    // when the client went away first.
    static Head readHead(Connection& c) {
        char chunk[4096];
        while (c.buffered.size() < kMaxHeadBytes) {
            const ssize_t n =
                recv(c.fd, chunk, std::min(sizeof chunk, kMaxHeadBytes - c.buffered.size()),
                     MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) break;
            if (n <= 0) return headEnded(c) ? Head::Whole : Head::Ended;
            c.buffered.append(chunk, static_cast<size_t>(n));
        }
        return headEnded(c) || c.buffered.size() >= kMaxHeadBytes ? Head::Whole : Head::Partial;
    }
    static bool headEnded(const Connection& c) {
        return c.buffered.find("\r\n\r\n") != std::string::npos;
    }

    void work() {
        for (;;) {
            Connection c;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
                if (closed_) return;
                c = std::move(waiting_.front());
                waiting_.pop_front();
                busy_.insert(c.fd);
            }
            // A request whose head came with the bytes of the one before is
            // answered at once: the watcher would not see those bytes again.
            bool keep;
            do {
                keep = answer(c);
            } while (keep && headEnded(c));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                busy_.erase(c.fd);
                if (keep && !closed_) {
                    c.since = Clock::now();
                    incoming_.push_back(std::move(c));
                    c.fd = -1;
                }
            }
            if (c.fd >= 0) {
                shutdown(c.fd, SHUT_RDWR);
                close(c.fd);
            } else {
                wakeWatcher();
            }
        }
    }

    // One request of the connection; whether the connection stays open.
    bool answer(Connection& c) {
        ConnectionStream stream(c.fd, c.buffered, Clock::now() + kRequestLimit, kMaxRequestBytes);
        bool closed = false;
        currentConnection = c.fd;
        const bool answered = process_request(stream, false, closed, nullptr);
        currentConnection = -1;
        return answered && !closed;
    }

    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable ready_;
    bool closed_ = false;
    std::vector<Connection> idle_;      // watched; changed by the watcher only
    std::vector<Connection> incoming_;  // accepted or answered, for the watcher to take
    std::deque<Connection> waiting_;    // readable, for a worker
    std::set<int> busy_;                // being answered
    std::thread watcher_;
    std::vector<std::thread> workers_;
};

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
    std::unique_ptr<HttpServer> http;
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
            // The client sees its connection closed before any reply.
            shutdown(currentConnection, SHUT_RDWR);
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
    d.http = std::make_unique<HttpServer>();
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
    d.http->widenBacklog();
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
    d.http->closeConnections();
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
