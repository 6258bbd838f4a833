// Sections: a request's bytes (how the watcher frames a request as it
// arrives); the connection's stream (what the HTTP library reads and
// writes); the server's connections (the watcher and the workers);
// answering (the log, the record, the handlers); the server.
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
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "standin/json.hpp"

namespace standin {

namespace {

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

using Clock = std::chrono::steady_clock;

// The connection whose request this thread is answering.
thread_local int currentConnection = -1;

// ---- a request's bytes ----

// Far above the client's largest request (a few kilobytes).
constexpr size_t kMaxRequestBytes = size_t{1} << 20;
// What is buffered of a request's head (the client's longest is some 7 KB).
constexpr size_t kMaxHeadBytes = 16 * 1024;
// What a client that asks before it sends its body is told, once.
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// What is known of the request at the front of a connection's bytes, read
// from them as they arrive: where its head ends, then where the whole
// request ends, by its length or its chunks.
struct Framing {
    size_t headEnd = 0;  // past the head's blank line; 0 while the head is partial
    size_t end = 0;      // past the whole request; 0 while not known
    size_t length = 0;   // of the body, as announced
    bool chunked = false;
    size_t nextChunk = 0;  // chunked: where the next chunk's size line starts
    size_t chunkBytes = 0;  // chunked: the body's bytes so far
    // The client waits for "100 Continue" before it sends the body: the
    // watcher sends it, and the library's own goes no further.
    bool expectsContinue = false;
    bool continued = false;
    // Past a bound (a head or a body too long, a framing that cannot be
    // read): the request goes as it stands, to be refused by the library,
    // and the connection is closed after the reply.
    bool last = false;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Reads the head's fields that frame the body, as the HTTP library reads
// them: the first "Content-Length", a "Transfer-Encoding" of "chunked".
void readHead(std::string_view head, Framing& f) {
    bool haveLength = false;
    size_t pos = head.find("\r\n");  // past the request line
    while (pos != std::string_view::npos && pos + 2 < head.size()) {
        const size_t start = pos + 2;
        pos = head.find("\r\n", start);
        const std::string_view line =
            head.substr(start, (pos == std::string_view::npos ? head.size() : pos) - start);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameText(name, "Content-Length") && !haveLength) {
            haveLength = true;
            size_t n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n > kMaxRequestBytes)
                f.last = true;
            else
                f.length = n;
        } else if (sameText(name, "Transfer-Encoding")) {
            f.chunked = sameText(value, "chunked");
        } else if (sameText(name, "Expect")) {
            f.expectsContinue = value == "100-continue";
        }
    }
}

enum class Progress { Partial, Whole };

// Reads the framing of the request at the front of `bytes` on from where it
// stopped; Whole once the request has arrived whole, or has passed a bound.
Progress frame(const std::string& bytes, Framing& f) {
    if (f.end != 0) return Progress::Whole;
    if (f.headEnd == 0) {
        const size_t blank = bytes.find("\r\n\r\n");
        if (blank == std::string::npos || blank + 4 > kMaxHeadBytes) {
            if (bytes.size() < kMaxHeadBytes) return Progress::Partial;
            f.last = true;
            f.end = bytes.size();
            return Progress::Whole;
        }
        f.headEnd = blank + 4;
        readHead(std::string_view(bytes).substr(0, f.headEnd), f);
        if (f.last) {
            f.end = f.headEnd;  // the library refuses the length unread
            return Progress::Whole;
        }
        f.nextChunk = f.headEnd;
    }
    if (!f.chunked) {
        if (bytes.size() < f.headEnd + f.length) return Progress::Partial;
        f.end = f.headEnd + f.length;
        return Progress::Whole;
    }
    // Each chunk: its size in hexadecimal (and extensions) on a line, its
    // bytes, a line's end; the last one of size 0 is followed by trailer
    // lines up to an empty one.
    for (;;) {
        const size_t lineEnd = bytes.find("\r\n", f.nextChunk);
        if (lineEnd == std::string::npos) break;
        size_t size = 0;
        const char* first = bytes.data() + f.nextChunk;
        const auto [stop, ec] = std::from_chars(first, bytes.data() + lineEnd, size, 16);
        if (ec != std::errc() || stop == first || size > kMaxRequestBytes - f.chunkBytes) {
            f.last = true;
            f.end = bytes.size();
            return Progress::Whole;
        }
        if (size == 0) {
            const size_t trailers = lineEnd + 2;
            if (bytes.size() < trailers + 2) break;
            if (bytes.compare(trailers, 2, "\r\n") == 0) {
                f.end = trailers + 2;
                return Progress::Whole;
            }
            const size_t blank = bytes.find("\r\n\r\n", trailers);
            if (blank == std::string::npos) break;
            f.end = blank + 4;
            return Progress::Whole;
        }
        if (bytes.size() < lineEnd + 2 + size + 2) break;
        f.chunkBytes += size;
        f.nextChunk = lineEnd + 2 + size + 2;
    }
    // The framing of a chunked body is bounded too.
    if (bytes.size() - f.headEnd > kMaxRequestBytes + kMaxHeadBytes) {
        f.last = true;
        f.end = bytes.size();
        return Progress::Whole;
    }
    return Progress::Partial;
}

// How far the watcher reads a connection: up to the end of its request once
// known (the next request's bytes stay with the system meanwhile), and
// within the bounds of a head and a body before.
size_t readLimit(const Framing& f) {
    if (f.end != 0) return f.end;
    if (f.headEnd == 0) return kMaxHeadBytes;
    if (f.chunked) return f.headEnd + kMaxRequestBytes + kMaxHeadBytes + 1;
    return f.headEnd + f.length;
}

// ---- the connection's stream ----

// A request as the HTTP library reads and answers it: the library reads the
// bytes the watcher gathered, up to the request's end and no further (the
// socket is never read here, so that no client's pace holds a worker), and
// each write waits at most a few seconds for room.
class ConnectionStream : public httplib::Stream {
  public:
    ConnectionStream(int fd, const std::string& bytes, const Framing& f)
        : fd_(fd), bytes_(bytes), end_(std::min(f.end, bytes.size())), skipContinue_(f.continued) {}

    bool is_readable() const override { return read_ < end_; }
    bool is_writable() const override { return waitFor(POLLOUT, kWriteWaitMs); }

    // 0 at the request's end.
    ssize_t read(char* ptr, size_t size) override {
        const size_t n = std::min(size, end_ - read_);
        std::memcpy(ptr, bytes_.data() + read_, n);
        read_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (std::exchange(skipContinue_, false) && std::string_view(ptr, size) == kContinue)
            return static_cast<ssize_t>(size);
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
    const std::string& bytes_;
    size_t read_ = 0;
    size_t end_;
    bool skipContinue_;
};

// ---- the server's connections ----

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
// connections and send nothing, or half a request, or its body a byte at a
// time, or keep them open between requests, take every thread, and the
// server answers no one else until they time out. Here a connection waits in
// one watching thread, costing a socket and no thread, until the whole of a
// request has arrived, head and body (the watcher reads them as they come,
// without waiting on any client); a worker then answers that request from
// what was read and hands the connection back. The connections held are
// bounded (past the bound the one idle the longest is closed), and so is
// what each one buffers and what they buffer together, each request in time
// and size, and the workers: whatever clients do, the server's memory stays
// bounded.
class HttpServer : public httplib::Server {
  public:
    static constexpr size_t kWorkers = 16;
    static constexpr size_t kMaxConnections = 512;
    // A connection without a whole request head is closed after this long:
    // it costs only its socket meanwhile.
    static constexpr auto kIdleLimit = std::chrono::seconds(60);
    // A request's body arrives whole within this long of its head, or its
    // connection is closed.
    static constexpr auto kRequestLimit = std::chrono::seconds(5);
    // What the partial requests of all connections may hold together: past
    // it, those begun the longest ago are closed.
    static constexpr size_t kMaxPartialBytes = size_t{64} << 20;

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

    // After stop(): ends every connection and waits for the workers (a
    // reply being written is finished).
    void closeConnections() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closed_) return;
            closed_ = true;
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
        Clock::time_point since;   // accepted, or handed back after a reply
        Clock::time_point headAt;  // when the head of its request had arrived
        std::string buffered;      // its request's bytes, and any after them
        Framing framing;           // of the request at the front of `buffered`
        // Answered, its request refused past a bound: what the client still
        // sends is read and dropped, for at most kRequestLimit, then the
        // connection is closed.
        bool draining = false;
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
            const auto now = Clock::now();
            incoming_.push_back({sock, now, now, {}, {}, false});
        }
        wakeWatcher();
        return true;
    }

    void wakeWatcher() {
        const char byte = 0;
        if (wake_[1] >= 0) (void)::write(wake_[1], &byte, 1);
    }

    // Closes connections of `idle_` that `pick` accepts, those idle the
    // longest first, while `over(closed so far)` holds.
    template <class Pick, class Over>
    void closeIdle(Pick pick, Over over) {
        std::vector<size_t> order;
        for (size_t i = 0; i < idle_.size(); ++i)
            if (pick(idle_[i])) order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return idle_[a].since < idle_[b].since; });
        size_t closed = 0;
        for (size_t i : order) {
            if (!over(closed)) break;
            close(idle_[i].fd);
            idle_[i].fd = -1;
            partialBytes_ -= idle_[i].buffered.size();
            ++closed;
        }
        if (closed > 0) std::erase_if(idle_, [](const Connection& c) { return c.fd < 0; });
    }

    void watch() {
        std::vector<pollfd> watched;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (closed_) return;
                for (Connection& c : incoming_) {
                    partialBytes_ += c.buffered.size();
                    idle_.push_back(std::move(c));
                }
                incoming_.clear();
                // Over the bound, the connections idle the longest go first.
                const size_t held = idle_.size() + waiting_.size() + busy_.size();
                closeIdle([](const Connection&) { return true; },
                          [&](size_t closed) { return held - closed > kMaxConnections; });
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
                if (c.draining) {
                    if ((watched[i + 1].revents != 0 && !dropIncoming(c)) || now - c.since > kRequestLimit)
                        close(c.fd);
                    else
                        kept.push_back(std::move(c));
                    continue;
                }
                const size_t before = c.buffered.size();
                const Read got = watched[i + 1].revents != 0 ? readRequest(c, now) : Read::Partial;
                partialBytes_ += c.buffered.size() - before;
                if (got == Read::Whole) {
                    partialBytes_ -= c.buffered.size();
                    whole.push_back(std::move(c));
                } else if (got == Read::Ended ||
                           (c.framing.headEnd == 0 ? now - c.since > kIdleLimit
                                                   : now - c.headAt > kRequestLimit)) {
                    partialBytes_ -= c.buffered.size();
                    close(c.fd);
                } else {
                    kept.push_back(std::move(c));
                }
            }
            idle_ = std::move(kept);
            // Over the bound of partial requests, those begun the longest
            // ago go first.
            closeIdle([](const Connection& c) { return !c.buffered.empty(); },
                      [this](size_t) { return partialBytes_ > kMaxPartialBytes; });
            if (!whole.empty()) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    for (Connection& c : whole) waiting_.push_back(std::move(c));
                }
                ready_.notify_all();
            }
        }
    }

    enum class Read { Partial, Whole, Ended };
    // Reads what has arrived of the connection's request, without waiting.
    // Whole once the request has arrived whole (or passed a bound); Ended
    // when the client went away first.
    Read readRequest(Connection& c, Clock::time_point now) {
        for (;;) {
            const bool hadHead = c.framing.headEnd != 0;
            if (frame(c.buffered, c.framing) == Progress::Whole) return Read::Whole;
            if (!hadHead && c.framing.headEnd != 0) c.headAt = now;
            if (c.framing.expectsContinue && !c.framing.continued && c.framing.headEnd != 0) {
                c.framing.continued = true;
                (void)send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            const size_t room = readLimit(c.framing) - c.buffered.size();
            const ssize_t n = recv(c.fd, chunk_.data(), std::min(chunk_.size(), room), MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return Read::Partial;
            if (n <= 0) return Read::Ended;
            c.buffered.append(chunk_.data(), static_cast<size_t>(n));
        }
    }

    // Reads and drops what has arrived; false once the client has gone.
    bool dropIncoming(Connection& c) {
        for (;;) {
            const ssize_t n = recv(c.fd, chunk_.data(), chunk_.size(), MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return true;
            if (n <= 0) return false;
        }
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
            // A request that came whole with the bytes of the one before is
            // answered at once: the watcher would not see those bytes again.
            bool keep;
            do {
                keep = answer(c);
            } while (keep && frame(c.buffered, c.framing) == Progress::Whole);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                busy_.erase(c.fd);
                if ((keep || c.draining) && !closed_) {
                    c.since = c.headAt = Clock::now();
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

    // The request at the front of the connection's bytes, which then go;
    // whether the connection stays open.
    bool answer(Connection& c) {
        bool closed = false;
        bool answered;
        {
            ConnectionStream stream(c.fd, c.buffered, c.framing);
            currentConnection = c.fd;
            answered = process_request(stream, false, closed, nullptr);
            currentConnection = -1;
        }
        c.buffered.erase(0, std::min(c.framing.end, c.buffered.size()));
        if (c.framing.last) {
            // The client may still be sending what was refused: closing now,
            // with its bytes unread, would reset the connection before it
            // has read the refusal.
            c.draining = true;
            c.buffered.clear();
            shutdown(c.fd, SHUT_WR);
        }
        c.framing = {};
        return answered && !closed && !c.draining;
    }

    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable ready_;
    bool closed_ = false;
    std::vector<Connection> idle_;      // watched; changed by the watcher only
    size_t partialBytes_ = 0;           // what `idle_` buffers; the watcher's
    std::vector<char> chunk_ = std::vector<char>(64 * 1024);  // the watcher's reads
    std::vector<Connection> incoming_;  // accepted or answered, for the watcher to take
    std::deque<Connection> waiting_;    // a whole request, for a worker
    std::set<int> busy_;                // being answered
    std::thread watcher_;
    std::vector<std::thread> workers_;
};

// ---- answering (the log, the record, the handlers) ----

std::string logLine(const RecordedRequest& r) {
    Json line = Json::object();
    line.add("method", Json::string(r.method));
    line.add("target", Json::string(maskTarget(r.target)));
    line.add("body", Json::string(maskBody(r.body)));
    return line.dump();
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (sameText(k, name)) return v;
    return "";
}

bool RecordedRequest::hasHeader(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (sameText(k, name)) return true;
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

    // A request of a method with a body: the body is read here, within the
    // server's bound, so that a form body is not held to the HTTP library's
    // own bound of 8,192 bytes.
    void handleReading(const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& read) {
        std::string body;
        bool whole;
        if (req.is_multipart_form_data()) {
            // Kept as before: the routes read no file part.
            whole = read([](const httplib::MultipartFormData&) { return true; },
                         [](const char*, size_t) { return true; });
        } else {
            whole = read([&body](const char* data, size_t size) {
                if (size > kMaxRequestBytes - body.size()) return false;
                body.append(data, size);
                return true;
            });
        }
        if (!whole) {
            // The library has set 413 for a body past the bound.
            if (res.status == -1) res.status = 400;
            return;
        }
        handle(req, std::move(body), res);
    }

    void handle(const httplib::Request& req, std::string body, httplib::Response& res) {
        RecordedRequest entry;
        entry.method = req.method;
        entry.target = req.target;
        entry.body = body;
        for (const auto& [k, v] : req.headers) entry.headers.emplace_back(k, v);

        Incoming incoming;
        incoming.method = req.method;
        incoming.target = req.target;
        incoming.body = std::move(body);
        incoming.contentType = req.get_header_value("Content-Type");
        {
            std::lock_guard<std::mutex> lock(recordMutex);
            if (log.is_open()) {
                log << logLine(entry) << '\n';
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

// ---- the server ----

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
        d.handle(req, req.body, res);
    };
    auto reading = [&d](const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& read) { d.handleReading(req, res, read); };
    // Every path of every method goes to the scenario, which knows the routes.
    const std::string any = R"([\s\S]*)";
    d.http->Get(any, handler);
    d.http->Post(any, reading);
    d.http->Put(any, reading);
    d.http->Patch(any, reading);
    d.http->Delete(any, reading);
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
