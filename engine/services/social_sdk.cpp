/*
 * Acts out a social service on the local machine, with the player's data read from a text
 * resource. Calls don't answer directly: init, refused log-ins and graph requests queue a closure
 * in due_, while an accepted log-in waits in login_. Each frame() runs the queued closures first
 * and then moves the log-in on by one step. The order matters to callers: a log-in is accepted
 * once a frame has delivered the initialisation, and graph requests are answered once a log-in has
 * succeeded.
 */
#include "engine/services/social_sdk.hpp"

#include "engine/core/json_text.hpp"

#include <charconv>
#include <cstdio>
#include <utility>

#include "engine/services/resources.hpp"

namespace engine {

void SocialSdkSystem::beginFrame(Scene& scene) {
    if (SocialSdk* sdk = scene.services().social) sdk->frame(scene.clock().unscaledDeltaTime());
}

namespace {

struct Profile {
    std::vector<std::pair<std::string, std::string>> fields;   // in the resource's order
    std::vector<std::pair<std::string, std::string>> friends;  // id, first name

    // The pointer leads into `fields`, so it holds while the profile lives and no field is added.
    // Null means the key is absent, which differs from a key with an empty value.
    const std::string* field(const std::string& key) const {
        for (const auto& [k, v] : fields)
            if (k == key) return &v;
        return nullptr;
    }
};

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return goes too, so a resource with Windows line ends gives the same values.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// Lines without "=" are skipped, and the first "=" splits the line, so a value may contain more of
// them. For a friend the first comma splits: "friend=7,Ana" gives id "7" and name "Ana", and
// without a comma the name is empty.
Profile parseProfile(const std::string& text) {
    Profile p;
    size_t start = 0;
    // The bound includes the text's size, where the last line may be empty; `start` then becomes
    // size + 1 and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trimmed(std::string_view(line).substr(0, eq));
        std::string value = trimmed(std::string_view(line).substr(eq + 1));
        if (key == "friend") {
            size_t comma = value.find(',');
            std::string id = trimmed(std::string_view(value).substr(0, comma));
            std::string name = comma == std::string::npos
                                   ? std::string()
                                   : trimmed(std::string_view(value).substr(comma + 1));
            if (!id.empty()) p.friends.emplace_back(id, name);
        } else if (!key.empty() && !p.field(key)) {
            p.fields.emplace_back(key, value);
        }
    }
    return p;
}

using engine::jsonString;

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        out.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The first pair with the key wins, and its value is returned as written, with no
// percent-decoding. An absent key and an empty value both give "", so callers fall back to their
// default for either.
std::string queryValue(std::string_view query, std::string_view key) {
    for (const std::string& pair : split(query, '&')) {
        size_t eq = pair.find('=');
        if (pair.substr(0, eq) == key)
            return eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    }
    return {};
}

}  // namespace

LocalSocialSdk::LocalSocialSdk(const Resources* resources, double coverSeconds)
    : resources_(resources), coverSeconds_(coverSeconds) {}

std::optional<std::string> LocalSocialSdk::profileText() const {
    if (!resources_) return std::nullopt;
    return resources_->text(kProfileResource);
}

void LocalSocialSdk::init(InitCallback onInit, HideCallback onHideGame) {
    // Empty call-backs are left out here, since coverGame() calls each stored one without a test.
    if (onHideGame) hideCallbacks_.push_back(std::move(onHideGame));
    // The service counts as initialised when this closure runs, not when init() returns, so a
    // log-in asked for straight after init() is refused.
    due_.push_back([this, onInit = std::move(onInit)] {
        initialized_ = true;
        if (onInit) onInit();
    });
}

void LocalSocialSdk::logInWithReadPermissions(const std::vector<std::string>& permissions,
                                              LoginCallback callback) {
    if (!initialized_ || login_) {
        // Refused without covering the game: the service is not ready, or its
        // log-in screen is already up.
        SocialLoginResult refused;
        // Tells the two refusals apart: a second log-in while one is up ends as cancelled with no
        // error, one before initialisation has an error and is not cancelled.
        refused.cancelled = initialized_;
        if (!initialized_) refused.error = "the service is not initialised";
        due_.push_back([callback = std::move(callback), refused] {
            if (callback) callback(refused);
        });
        return;
    }
    login_ = PendingLogin{permissions, std::move(callback), coverSeconds_};
}

void LocalSocialSdk::graphRequest(const std::string& path, HttpMethod method,
                                  GraphCallback callback) {
    SocialGraphResult result;
    std::optional<std::string> text = profileText();
    if (!loggedIn_ || !text) {
        result.error = "nobody is logged in";
    } else if (method != HttpMethod::Get) {
        result.error = "only reads are served here";
    } else {
        // Worked out now and delivered at the next frame, so a log-out in between does not change
        // the reply.
        result = answer(*text, path);
    }
    due_.push_back([callback = std::move(callback), result = std::move(result)] {
        if (callback) callback(result);
    });
}

std::optional<SocialAccessToken> LocalSocialSdk::currentAccessToken() const {
    if (!loggedIn_) return std::nullopt;
    return token_;
}

void LocalSocialSdk::logOut() {
    loggedIn_ = false;
    token_ = SocialAccessToken{};
}

void LocalSocialSdk::coverGame(bool gameShown) {
    // A copy: a call-back may start another initialisation.
    std::vector<HideCallback> callbacks = hideCallbacks_;
    for (auto& cb : callbacks) cb(gameShown);
}

void LocalSocialSdk::frame(double unscaledDt) {
    // Swapped out before running: a closure may queue more work, which would otherwise alter the
    // list being walked. That work waits for the next frame.
    std::vector<std::function<void()>> due;
    due.swap(due_);
    for (auto& f : due) f();

    if (!login_) return;
    // The frame that covers the game uses up no time. With 0.5 seconds and steps of 0.25, frame 1
    // covers, frame 2 leaves 0.25 and frame 3 reaches 0 and finishes.
    if (!login_->covered) {
        login_->covered = true;
        coverGame(false);
        return;
    }
    login_->remaining -= unscaledDt;
    if (login_->remaining > 0) return;

    // Taken out before any call-back runs, so that a call-back can start a new log-in without
    // being refused or having it wiped afterwards.
    PendingLogin done = std::move(*login_);
    login_.reset();
    SocialLoginResult result;
    // A missing resource reads as an empty text, which has no "id" and so ends as cancelled.
    Profile profile = parseProfile(profileText().value_or(std::string()));
    const std::string* id = profile.field("id");
    if (id && !id->empty()) {
        loggedIn_ = true;
        token_.userId = *id;
        token_.permissions = done.permissions;
    } else {
        result.cancelled = true;
    }
    // The log-in state is already set here, so hide call-backs see the outcome; the game is shown
    // again before the log-in's own call-back runs.
    coverGame(true);
    if (done.callback) done.callback(result);
}

SocialGraphResult LocalSocialSdk::answer(const std::string& profileText, const std::string& path) {
    SocialGraphResult r;
    Profile profile = parseProfile(profileText);
    size_t q = path.find('?');
    std::string base = path.substr(0, q);
    std::string query = q == std::string::npos ? std::string() : path.substr(q + 1);

    if (base == "/me") {
        std::string fields = queryValue(query, "fields");
        if (fields.empty()) fields = "id";
        std::string json = "{";
        for (const std::string& name : split(fields, ',')) {
            const std::string* value = profile.field(name);
            // Fields the profile lacks are left out of the reply instead of being sent empty.
            if (!value) continue;
            // A size above 1 means a member already follows the opening brace, so a comma is due
            // even when earlier names were skipped.
            if (json.size() > 1) json += ',';
            json += jsonString(name) + ":" + jsonString(*value);
            r.texts[name] = *value;
        }
        r.rawResult = json + "}";
    } else if (base == "/me/picture") {
        r.rawResult = "{\"data\":{\"is_silhouette\":true,\"url\":\"\"}}";
    } else if (base == "/me/friends") {
        size_t limit = 25;
        std::string given = queryValue(query, "limit");
        size_t parsed = 0;
        auto [end, ec] = std::from_chars(given.data(), given.data() + given.size(), parsed);
        // The whole value must be a number: "5" gives 5, while "5x", "-1" or an empty value keep
        // 25. A limit of 0 gives an empty list.
        if (ec == std::errc() && end == given.data() + given.size() && !given.empty())
            limit = parsed;
        r.hasData = true;
        std::string list;
        for (const auto& [id, name] : profile.friends) {
            if (r.data.size() >= limit) break;
            std::string entry =
                "{\"id\":" + jsonString(id) + ",\"first_name\":" + jsonString(name) + "}";
            if (!list.empty()) list += ',';
            list += entry;
            r.data.push_back(std::move(entry));
        }
        // The total counts all friends in the profile, not those listed: 30 friends with the
        // default limit give 25 entries and a total of 30.
        r.rawResult = "{\"data\":[" + list +
                      "],\"summary\":{\"total_count\":" + std::to_string(profile.friends.size()) +
                      "}}";
    } else {
        r.error = "unknown graph path " + base;
    }
    return r;
}

}  // namespace engine
