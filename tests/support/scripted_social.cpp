/*
 * Queues the call-backs given by the code under test until a test releases them. init,
 * logInWithReadPermissions and graphRequest store them; finishInit, finishLogin and answerGraph
 * take them out and run them, while hide call-backs stay registered for each showGame. An entry
 * leaves its queue before its call-back runs, so a call-back may start a new request.
 */
#include "tests/support/scripted_social.hpp"

namespace testing_support {

void ScriptedSocial::init(InitCallback onInit, HideCallback onHideGame) {
    ++initCalls;
    if (onInit) inits_.push_back(std::move(onInit));
    if (onHideGame) hides_.push_back(std::move(onHideGame));
}

void ScriptedSocial::logInWithReadPermissions(const std::vector<std::string>& permissions,
                                              LoginCallback callback) {
    logins.push_back(permissions);
    pendingLogins_.emplace_back(permissions, std::move(callback));
}

void ScriptedSocial::graphRequest(const std::string& path, engine::HttpMethod,
                                  GraphCallback callback) {
    graphPaths.push_back(path);
    graphs_.push_back({path, std::move(callback)});
}

std::optional<engine::SocialAccessToken> ScriptedSocial::currentAccessToken() const {
    if (!loggedIn) return std::nullopt;
    engine::SocialAccessToken token;
    token.userId = "scripted";
    token.permissions = grantedPermissions;
    return token;
}

void ScriptedSocial::logOut() {
    ++logOuts;
    loggedIn = false;
}

void ScriptedSocial::finishInit(bool success) {
    initialized = success;
    std::vector<InitCallback> pending;
    // An init made from inside a call-back lands in the emptied queue and waits for the next
    // finishInit.
    pending.swap(inits_);
    for (auto& cb : pending) cb();
}

void ScriptedSocial::showGame(bool shown) {
    // Iterates over a copy, since a call-back that registers another one would change hides_
    // during the loop.
    std::vector<HideCallback> callbacks = hides_;
    for (auto& cb : callbacks) cb(shown);
}

bool ScriptedSocial::finishLogin(bool success) {
    if (pendingLogins_.empty()) return false;
    auto [permissions, callback] = std::move(pendingLogins_.front());
    pendingLogins_.erase(pendingLogins_.begin());
    engine::SocialLoginResult result;
    if (success) {
        loggedIn = true;
        // Set before the call-back runs, so the token it reads already carries the permissions it
        // asked for.
        grantedPermissions = permissions;
    } else {
        result.cancelled = true;
    }
    if (callback) callback(result);
    return true;
}

bool ScriptedSocial::answerGraph(const std::string& pathPrefix,
                                 const engine::SocialGraphResult& result) {
    for (auto it = graphs_.begin(); it != graphs_.end(); ++it) {
        // Matches at the start only: "/me" finds "/me/friends" but not "/x/me".
        if (it->path.rfind(pathPrefix, 0) != 0) continue;
        GraphCallback callback = std::move(it->callback);
        graphs_.erase(it);
        if (callback) callback(result);
        return true;
    }
    return false;
}

engine::SocialGraphResult ScriptedSocial::profile(const std::map<std::string, std::string>& texts) {
    engine::SocialGraphResult r;
    r.texts = texts;
    std::string json = "{";
    for (const auto& [k, v] : texts) {
        // Longer than the opening brace means that a member is already written, so a comma is due.
        if (json.size() > 1) json += ',';
        json += "\"" + k + "\":\"" + v + "\"";
    }
    r.rawResult = json + "}";
    return r;
}

engine::SocialGraphResult ScriptedSocial::list(const std::vector<std::string>& entries) {
    engine::SocialGraphResult r;
    r.hasData = true;
    r.data = entries;
    std::string json = "{\"data\":[";
    for (size_t i = 0; i < entries.size(); ++i) json += (i ? "," : "") + entries[i];
    r.rawResult = json + "]}";
    return r;
}

}  // namespace testing_support
