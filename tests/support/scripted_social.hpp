#pragma once
// The test social service: records every call and answers only when the test
// says so, so that a test decides when the initialisation ends, when the
// log-in screen covers and uncovers the game, and what each graph request
// returns. Call-backs run inside the test's call (between frames).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/social_sdk.hpp"

namespace testing_support {

class ScriptedSocial : public engine::SocialSdk {
  public:
    bool isInitialized() const override { return initialized; }
    void init(InitCallback onInit, HideCallback onHideGame) override;
    void activateApp() override { ++activations; }
    bool isLoggedIn() const override { return loggedIn; }
    void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    void graphRequest(const std::string& path, engine::HttpMethod method,
                      GraphCallback callback) override;
    std::optional<engine::SocialAccessToken> currentAccessToken() const override;
    void shareLink(const engine::SocialLinkShare& share) override { shares.push_back(share); }
    void appRequest(const engine::SocialAppRequest& request) override {
        appRequests.push_back(request);
    }
    void logOut() override;

    // What the code under test did.
    bool initialized = false;
    bool loggedIn = false;
    int initCalls = 0;
    int activations = 0;
    int logOuts = 0;
    std::vector<std::vector<std::string>> logins;  // the permissions of each log-in
    std::vector<std::string> graphPaths;           // in the order asked
    std::vector<engine::SocialLinkShare> shares;
    std::vector<engine::SocialAppRequest> appRequests;
    std::vector<std::string> grantedPermissions;

    // Ends every pending initialisation (successfully or not).
    void finishInit(bool success = true);
    // Tells every hide call-back whether the game shows.
    void showGame(bool shown);
    // Ends the oldest pending log-in; `success` logs the player in with the
    // permissions asked.
    bool finishLogin(bool success = true);
    // Answers the oldest pending graph request whose path starts with the prefix.
    bool answerGraph(const std::string& pathPrefix, const engine::SocialGraphResult& result);
    size_t pendingGraphs() const { return graphs_.size(); }

    // A graph result holding these text members (raw text: their JSON object).
    static engine::SocialGraphResult profile(const std::map<std::string, std::string>& texts);
    // A graph result holding a "data" list of these JSON entries.
    static engine::SocialGraphResult list(const std::vector<std::string>& entries);

  private:
    struct Graph {
        std::string path;
        GraphCallback callback;
    };
    std::vector<InitCallback> inits_;
    std::vector<HideCallback> hides_;
    std::vector<std::pair<std::vector<std::string>, LoginCallback>> pendingLogins_;
    std::vector<Graph> graphs_;
};

}  // namespace testing_support
