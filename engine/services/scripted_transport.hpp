#pragma once
// The test transport: records every request (method, address, form body, frame
// and owner) and answers only when told: at once by a rule, or one exchange at
// a time, held until the test releases it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/http_transport.hpp"

namespace engine {

class ScriptedTransport : public HttpTransport {
public:
    struct Record {
        Id id = 0;
        HttpMethod method = HttpMethod::Post;
        std::string url;
        std::string body;  // the encoded form body ("" for an empty form)
        std::vector<std::pair<std::string, std::string>> form;
        uint64_t frame = 0;
        std::string owner;
        bool answered = false;
    };

    Id begin(const HttpRequest& request, const HttpExchangeInfo& info) override;
    void poll(std::vector<Finished>& finished) override;
    size_t inFlight() const override;

    // Every request sent so far, in order. The records and the pointers below
    // stay valid until the next request or clearRecords().
    const std::vector<Record>& requests() const { return records_; }
    std::vector<std::string> urls() const;
    // Requests whose address starts with the given text.
    std::vector<const Record*> sentTo(const std::string& prefix) const;
    size_t countTo(const std::string& prefix) const { return sentTo(prefix).size(); }
    const Record* last() const { return records_.empty() ? nullptr : &records_.back(); }
    void clearRecords();

    // Rules answer automatically: the newest rule whose address prefix matches
    // answers the exchange at the next poll, so a later rule overrides earlier
    // ones for the addresses it covers. An answer may add rules itself.
    void on(const std::string& urlPrefix, std::string replyText);
    void onFail(const std::string& urlPrefix, std::string errorText);
    void onCall(const std::string& urlPrefix, std::function<HttpResult(const Record&)> answer);
    void clearRules() { rules_.clear(); }

    // Answers a held exchange (the oldest unanswered one whose address starts
    // with the prefix; "" for the oldest of all). Returns false when none.
    bool reply(const std::string& urlPrefix, std::string text);
    bool fail(const std::string& urlPrefix, std::string errorText);
    bool replyId(Id id, HttpResult result);
    // Unanswered exchanges, oldest first.
    std::vector<const Record*> held() const;

private:
    struct Rule {
        std::string prefix;
        std::function<HttpResult(const Record&)> answer;
    };
    Record* findHeld(const std::string& prefix);
    std::vector<Record> records_;
    std::vector<Rule> rules_;
    std::vector<Finished> ready_;
    Id nextId_ = 1;
};

}  // namespace engine
