#pragma once
// HTTP exchanges. A transport starts an exchange and reports it finished on a
// later poll; the scene polls once per frame (frame step 1) and resumes the
// routine that waits on it. No header of the caller's own, no time limit, no
// retry; several exchanges may be in flight.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Post;
    std::string url;
    // Form fields of a POST, in order; an empty list sends an empty form body.
    std::vector<std::pair<std::string, std::string>> form;
};

// Either a failure (network error or HTTP error status, with the transport's
// error text) or the reply text.
struct HttpResult {
    bool ok = false;
    std::string text;
    std::string error;
    long status = 0;
};

// Who started an exchange, for the scripted transport's record.
struct HttpExchangeInfo {
    std::string owner;
    uint64_t frame = 0;
};

class HttpTransport {
public:
    using Id = uint64_t;
    struct Finished {
        Id id;
        HttpResult result;
    };
    virtual ~HttpTransport() = default;
    virtual Id begin(const HttpRequest& request, const HttpExchangeInfo& info) = 0;
    // Appends the exchanges finished since the last poll; never blocks.
    virtual void poll(std::vector<Finished>& finished) = 0;
    // Exchanges started and not yet reported finished.
    virtual size_t inFlight() const = 0;
    // Takes back an exchange that has not been sent yet (still waiting for a
    // connection): it is never sent and never reported. True when it was
    // withdrawn; false when it is on its way or over, or the transport keeps
    // no queue: it then runs to its end and is reported as any other.
    virtual bool withdraw(Id /*id*/) { return false; }
};

// Form body text: key=value pairs joined by "&", each part percent-encoded.
std::string encodeFormBody(const std::vector<std::pair<std::string, std::string>>& form);

}  // namespace engine
