/*
 * Plays the server's side of HTTP exchanges from memory. Sending a request stores a record; a
 * matching rule answers it on the spot, otherwise it stays held until a reply or a failure is
 * given for it. Both ways put the result in one ready queue, which the next poll hands over, so a
 * caller gets its result from poll and not from begin. The answered flag of a record separates
 * held exchanges from answered ones.
 */
#include "engine/services/scripted_transport.hpp"

namespace engine {

HttpTransport::Id ScriptedTransport::begin(const HttpRequest& request, const HttpExchangeInfo& info) {
    Record r;
    r.id = nextId_++;
    r.method = request.method;
    r.url = request.url;
    r.form = request.form;
    r.body = encodeFormBody(request.form);
    r.frame = info.frame;
    r.owner = info.owner;
    // The newest rule of a prefix wins, so tests can change an answer midway.
    // Copied out: an answer may itself add rules, which moves the list.
    std::function<HttpResult(const Record&)> answer;
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
        // Searching back from position 0 tests just the start of the address, so an empty prefix
        // matches every address.
        if (request.url.rfind(it->prefix, 0) == 0) {
            answer = it->answer;
            break;
        }
    }
    // Set before the record is stored, so the stored copy already shows whether a rule took it.
    // The answer is given the local copy, which stays valid if it sends a request itself and
    // records_ grows.
    r.answered = static_cast<bool>(answer);
    records_.push_back(r);
    if (answer) {
        HttpResult result = answer(r);
        ready_.push_back({r.id, std::move(result)});
    }
    return r.id;
}

void ScriptedTransport::poll(std::vector<Finished>& finished) {
    for (auto& f : ready_) finished.push_back(std::move(f));
    ready_.clear();
}

size_t ScriptedTransport::inFlight() const {
    size_t n = 0;
    for (const auto& r : records_)
        if (!r.answered) ++n;
    // An answered exchange still counts until poll takes its result: one held and one answered but
    // not yet polled give 2, then 1 after the poll.
    return n + ready_.size();
}

std::vector<std::string> ScriptedTransport::urls() const {
    std::vector<std::string> out;
    for (const auto& r : records_) out.push_back(r.url);
    return out;
}

std::vector<const ScriptedTransport::Record*> ScriptedTransport::sentTo(const std::string& prefix) const {
    std::vector<const Record*> out;
    for (const auto& r : records_)
        if (r.url.rfind(prefix, 0) == 0) out.push_back(&r);
    return out;
}

// Held records stay because replyId() looks exchanges up here; once dropped, they could no longer
// be answered.
void ScriptedTransport::clearRecords() {
    std::vector<Record> keep;
    for (auto& r : records_)
        if (!r.answered) keep.push_back(r);
    records_ = std::move(keep);
}

void ScriptedTransport::on(const std::string& urlPrefix, std::string replyText) {
    rules_.push_back({urlPrefix, [text = std::move(replyText)](const Record&) {
                          HttpResult r;
                          r.ok = true;
                          r.status = 200;
                          r.text = text;
                          return r;
                      }});
}

void ScriptedTransport::onFail(const std::string& urlPrefix, std::string errorText) {
    rules_.push_back({urlPrefix, [text = std::move(errorText)](const Record&) {
                          HttpResult r;
                          r.error = text;
                          return r;
                      }});
}

// An empty function still wins the match in begin(), which then leaves the exchange held for
// reply() or fail().
void ScriptedTransport::onCall(const std::string& urlPrefix, std::function<HttpResult(const Record&)> answer) {
    rules_.push_back({urlPrefix, std::move(answer)});
}

ScriptedTransport::Record* ScriptedTransport::findHeld(const std::string& prefix) {
    for (auto& r : records_)
        if (!r.answered && r.url.rfind(prefix, 0) == 0) return &r;
    return nullptr;
}

bool ScriptedTransport::reply(const std::string& urlPrefix, std::string text) {
    Record* r = findHeld(urlPrefix);
    if (!r) return false;
    HttpResult res;
    res.ok = true;
    res.status = 200;
    res.text = std::move(text);
    return replyId(r->id, std::move(res));
}

bool ScriptedTransport::fail(const std::string& urlPrefix, std::string errorText) {
    Record* r = findHeld(urlPrefix);
    if (!r) return false;
    HttpResult res;
    res.error = std::move(errorText);
    return replyId(r->id, std::move(res));
}

// The flag lets an id be answered once: a second call finds no held record and returns false.
bool ScriptedTransport::replyId(Id id, HttpResult result) {
    for (auto& r : records_) {
        if (r.id == id && !r.answered) {
            r.answered = true;
            ready_.push_back({id, std::move(result)});
            return true;
        }
    }
    return false;
}

std::vector<const ScriptedTransport::Record*> ScriptedTransport::held() const {
    std::vector<const Record*> out;
    for (const auto& r : records_)
        if (!r.answered) out.push_back(&r);
    return out;
}

}  // namespace engine
