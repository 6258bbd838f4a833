#include "engine/backends/curl/curl_transport.hpp"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <type_traits>

namespace engine {

namespace {

// libssh2's own start-up flag that leaves its crypto library alone
// (LIBSSH2_INIT_NO_CRYPTO in libssh2.h, a stable part of its interface).
constexpr int kSsh2NoCrypto = 0x0001;

// Every libcurl function the transport calls, by its name after "curl_".
#define EMPIRE_CURL_FUNCTIONS(X)                                                        \
    X(global_init) X(global_cleanup) X(multi_init) X(multi_cleanup) X(multi_setopt)    \
    X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read)     \
    X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror)

// libcurl is opened at the first exchange, not linked into the program. It
// brings in a long chain of libraries (TLS, SSH, LDAP, Kerberos, IDN, ...)
// that would otherwise be loaded and bound before main(): most of the
// client's start-up and some 8 MB of it resident, which a client that has not
// yet spoken to the server does not need.
//
// libcurl's global state is set up once, at that first exchange, and torn
// down at exit; the library stays loaded until then.
//
// libcurl starts every library it was built with. A build with SSH support
// (Debian's) starts libssh2, which sets up the whole of OpenSSL's crypto
// library for SSH, some 1.5 MB of the process touched, though this transport
// only ever speaks http and https (CURLOPT_PROTOCOLS_STR on every exchange).
// libssh2 counts its starts and sets up its crypto only at the first, so it
// is started here first, without crypto, when libcurl brought it in; a libcurl
// without it leaves nothing to find.
struct Curl {
#define EMPIRE_CURL_POINTER(name) decltype(&curl_##name) name = nullptr;
    EMPIRE_CURL_FUNCTIONS(EMPIRE_CURL_POINTER)
#undef EMPIRE_CURL_POINTER

    using Ssh2Start = int (*)(int);
    using Ssh2Stop = void (*)();
    Ssh2Stop ssh2Stop = nullptr;

    bool ready = false;
    std::string error;  // why libcurl could not be used, when it cannot

    Curl() {
        void* library = dlopen(EMPIRE_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            error = std::string("libcurl could not be loaded: ") + (why ? why : EMPIRE_CURL_SONAME);
            return;
        }
        bool complete = true;
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
            if (!fn) complete = false;
        };
#define EMPIRE_CURL_FIND(name) find(name, "curl_" #name);
        EMPIRE_CURL_FUNCTIONS(EMPIRE_CURL_FIND)
#undef EMPIRE_CURL_FIND
        if (!complete) {
            error = std::string("libcurl could not be loaded: ") + EMPIRE_CURL_SONAME + " lacks a function";
            return;
        }
        // Looked up through libcurl's handle: found only among what it loaded.
        if (auto start = reinterpret_cast<Ssh2Start>(dlsym(library, "libssh2_init"))) {
            ssh2Stop = reinterpret_cast<Ssh2Stop>(dlsym(library, "libssh2_exit"));
            if (ssh2Stop && start(kSsh2NoCrypto) != 0) ssh2Stop = nullptr;
        }
        if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            error = "libcurl could not be started";
            return;
        }
        ready = true;
    }
    ~Curl() {
        if (ready) global_cleanup();
        if (ssh2Stop) ssh2Stop();
    }
};

// Loaded and started at the first call, from the main thread.
const Curl& curl() {
    static const Curl loaded;
    return loaded;
}

CURLM* asMulti(void* p) {
    return static_cast<CURLM*>(p);
}

}  // namespace

struct CurlTransport::Exchange {
    Id id = 0;
    CURL* easy = nullptr;    // made when the exchange starts
    std::string route;
    std::string url;
    bool post = true;
    std::string body;        // the POST body; libcurl reads it in place
    std::string reply;       // the reply body as it arrives
    std::string statusLine;  // the last status line received
    size_t maxReply = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Exchange() {
        if (easy) curl().easy_cleanup(easy);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* exchange = static_cast<Exchange*>(user);
        const size_t n = size * count;
        if (n > exchange->maxReply - exchange->reply.size()) {
            // Returning less than was handed over makes libcurl end the
            // exchange with a write error.
            exchange->tooLarge = true;
            return 0;
        }
        // An exception must not cross libcurl: memory that cannot be had
        // ends the exchange with a write error instead.
        try {
            if (exchange->reply.empty()) exchange->reserveBuffer();
            exchange->reply.append(data, n);
        } catch (const std::exception&) {
            return 0;
        }
        return n;
    }

    // The reply is received into one buffer taken at its first bytes, never
    // grown: a buffer grown as the bytes come is copied at each doubling, and
    // the heap keeps the smaller ones it left, so that a large reply would
    // cost some three times its size before it is even parsed. A reply that
    // announces its length gets that length (libcurl has already refused one
    // past the cap); one that does not gets the cap, which costs memory only
    // as the bytes fill it, and is copied into a buffer of its size at the
    // end when it filled less than half (see trimmed()).
    void reserveBuffer() {
        curl_off_t announced = -1;
        if (curl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced > 0 && static_cast<uint64_t>(announced) <= maxReply) {
            reply.reserve(static_cast<size_t>(announced));
        } else {
            reply.reserve(std::min(maxReply, kDefaultMaxReplyBytes));
        }
    }

    // The reply text, in a buffer not much larger than itself.
    std::string trimmed() {
        if (reply.capacity() / 2 > reply.size()) return std::string(reply);
        return std::move(reply);
    }

    // Header lines arrive one at a time; a status line starts every response
    // (an interim "100 Continue" included), so the last one is the final status.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        const size_t n = size * count;
        std::string line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            static_cast<Exchange*>(user)->statusLine = std::move(line);
        }
        return n;
    }
};

CurlTransport::CurlTransport(size_t maxReplyBytes) : maxReplyBytes_(maxReplyBytes) {}

CurlTransport::~CurlTransport() {
    for (auto& [easy, exchange] : connectedExchanges_)
        curl().multi_remove_handle(asMulti(multi_), static_cast<CURL*>(easy));
    waiting_.clear();
    connectedExchanges_.clear();
    if (multi_) curl().multi_cleanup(asMulti(multi_));
}

std::string_view CurlTransport::routeOf(std::string_view url) {
    return url.substr(0, std::min(url.find('?'), url.find('#')));
}

bool CurlTransport::canStart(const std::string& route) const {
    if (connectedTotal_ >= static_cast<size_t>(kMaxConnections)) return false;
    const auto found = connected_.find(route);
    return found == connected_.end() || found->second < kMaxConnectionsPerRoute;
}

void CurlTransport::failLater(Id id, std::string error) {
    HttpResult failed;
    failed.error = std::move(error);
    failedAtStart_.push_back({id, std::move(failed)});
}

HttpTransport::Id CurlTransport::begin(const HttpRequest& request, const HttpExchangeInfo&) {
    const Id id = nextId_++;
    const Curl& api = curl();
    if (!api.ready) {
        failLater(id, api.error);
        return id;
    }
    if (!multi_) {
        multi_ = api.multi_init();
        // The transport's own queue keeps the connections within these; the
        // limits stand behind it, so that libcurl never opens more whatever
        // it does with a connection.
        if (multi_) {
            api.multi_setopt(asMulti(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnections);
            api.multi_setopt(asMulti(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
        }
    }
    if (!multi_) {
        failLater(id, "could not start an HTTP exchange");
        return id;
    }

    auto exchange = std::make_unique<Exchange>();
    exchange->id = id;
    exchange->maxReply = maxReplyBytes_;
    exchange->route = std::string(routeOf(request.url));
    exchange->url = request.url;
    exchange->post = request.method == HttpMethod::Post;
    // Every parameter of a screen request is in the query; the server still
    // expects a form POST, so even an empty form goes out as an empty body.
    if (exchange->post) exchange->body = encodeFormBody(request.form);

    // Within a route, exchanges start in the order they were begun.
    const auto waitingHere = waitingByRoute_.find(exchange->route);
    if (waitingHere == waitingByRoute_.end() && canStart(exchange->route)) {
        start(std::move(exchange));
        return id;
    }
    // Without a time limit, a route whose server never answers keeps its
    // exchanges for as long as it is silent, while its screens poll on: only
    // then does the queue reach its bound, and a poll past it fails at once,
    // so that its screen logs it and polls again later.
    if (waitingHere != waitingByRoute_.end() && waitingHere->second >= kMaxWaitingPerRoute) {
        failLater(id, "not sent: " + std::to_string(waitingHere->second) + " requests to " +
                          exchange->route + " already waiting");
        return id;
    }
    if (waiting_.size() >= kMaxWaiting) {
        failLater(id, "not sent: " + std::to_string(waiting_.size()) + " requests already waiting");
        return id;
    }
    ++waitingByRoute_[exchange->route];
    waiting_.push_back(std::move(exchange));
    return id;
}

void CurlTransport::start(std::unique_ptr<Exchange> exchange) {
    const Curl& api = curl();
    exchange->easy = api.easy_init();
    CURL* easy = exchange->easy;
    if (!easy) {
        failLater(exchange->id, "could not start an HTTP exchange");
        return;
    }
    api.easy_setopt(easy, CURLOPT_URL, exchange->url.c_str());
    api.easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange->errorText);
    api.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Exchange::onBody);
    api.easy_setopt(easy, CURLOPT_WRITEDATA, exchange.get());
    api.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Exchange::onHeader);
    api.easy_setopt(easy, CURLOPT_HEADERDATA, exchange.get());
    // The main thread polls; libcurl must never raise signals there.
    api.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An HTTP transport: a base address with another scheme is refused
    // instead of reading a file or speaking another protocol.
    api.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // A request is sent once. On a kept-alive connection that dies before the
    // reply, libcurl would quietly send the request again on a new one, and a
    // game action could then be applied twice; one connection per exchange
    // leaves no such second send.
    api.easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    api.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A reply that announces its length past the cap is refused before its
    // body; one that does not is cut off in onBody.
    api.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReplyBytes_));
    if (exchange->post) {
        // An empty form goes out as an empty body with the form content type
        // that libcurl sets for POSTFIELDS.
        api.easy_setopt(easy, CURLOPT_POST, 1L);
        api.easy_setopt(easy, CURLOPT_POSTFIELDS, exchange->body.c_str());
        api.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(exchange->body.size()));
    } else {
        api.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (api.multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        failLater(exchange->id, "could not start an HTTP exchange");
        return;
    }
    ++connected_[exchange->route];
    ++connectedTotal_;
    connectedExchanges_.emplace(easy, std::move(exchange));
}

bool CurlTransport::startWaiting() {
    bool started = false;
    for (auto it = waiting_.begin();
         it != waiting_.end() && connectedTotal_ < static_cast<size_t>(kMaxConnections);) {
        // A full route passes its turn to the routes behind it.
        if (!canStart((*it)->route)) {
            ++it;
            continue;
        }
        start(takeWaiting(it));
        started = true;
    }
    return started;
}

std::unique_ptr<CurlTransport::Exchange> CurlTransport::takeWaiting(Waiting::iterator& it) {
    std::unique_ptr<Exchange> exchange = std::move(*it);
    it = waiting_.erase(it);
    if (--waitingByRoute_[exchange->route] == 0) waitingByRoute_.erase(exchange->route);
    return exchange;
}

bool CurlTransport::withdraw(Id id) {
    auto found = std::find_if(waiting_.begin(), waiting_.end(),
                              [id](const std::unique_ptr<Exchange>& e) { return e->id == id; });
    if (found == waiting_.end()) return false;
    takeWaiting(found);
    return true;
}

void CurlTransport::poll(std::vector<Finished>& finished) {
    for (auto& f : failedAtStart_) finished.push_back(std::move(f));
    failedAtStart_.clear();
    if (!multi_ || connectedExchanges_.empty()) return;

    const Curl& api = curl();
    int running = 0;
    api.multi_perform(asMulti(multi_), &running);

    int queued = 0;
    bool ended = false;
    while (CURLMsg* message = api.multi_info_read(asMulti(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto found = connectedExchanges_.find(easy);
        api.multi_remove_handle(asMulti(multi_), easy);
        if (found == connectedExchanges_.end()) continue;
        std::unique_ptr<Exchange> exchange = std::move(found->second);
        connectedExchanges_.erase(found);
        ended = true;
        --connectedTotal_;
        if (--connected_[exchange->route] == 0) connected_.erase(exchange->route);

        HttpResult result;
        long status = 0;
        api.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.status = status;
        if (exchange->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = "reply larger than " + std::to_string(maxReplyBytes_) + " bytes";
        } else if (code != CURLE_OK) {
            result.error = exchange->errorText[0] ? std::string(exchange->errorText)
                                                  : std::string(api.easy_strerror(code));
        } else if (status >= 400) {
            result.error = exchange->statusLine.empty() ? "HTTP " + std::to_string(status)
                                                        : exchange->statusLine;
        } else {
            result.ok = true;
            result.text = exchange->trimmed();
        }
        finished.push_back({exchange->id, std::move(result)});
    }
    // The connections that ended go to the exchanges waiting for them at
    // once, rather than a frame later.
    if (ended && startWaiting()) api.multi_perform(asMulti(multi_), &running);
}

size_t CurlTransport::inFlight() const {
    return connectedExchanges_.size() + waiting_.size() + failedAtStart_.size();
}

}  // namespace engine
