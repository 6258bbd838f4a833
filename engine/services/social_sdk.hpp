#pragma once
// SocialSdk: the social-login service, as the game uses it: initialisation
// (with a call-back when it is done and one told whether the game is shown or
// covered by the service's own screens), app activation, log-in with read
// permissions, graph requests, the current access token's granted
// permissions, link sharing, app requests and log-out.
//
// Call-backs run on the engine thread, never inside the call that asked for
// them: an implementation delivers them from frame(), which SocialSdkSystem
// calls once per frame (frame step 1) with the real, unscaled step, since the
// game's clock stands still while the service covers it.
//
// LocalSocialSdk is the implementation of this desktop build: no such service
// is reachable here, so it answers from the player's profile in the resource
// "social_profile" (format below) and covers the game for the length of its
// log-in step, as the service's log-in screen would.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene.hpp"

namespace engine {

class Resources;

struct SocialLoginResult {
    bool cancelled = false;
    std::string error;  // not empty: the log-in failed
};

struct SocialGraphResult {
    std::string error;  // not empty: the request failed
    // The reply as the service sent it (JSON text).
    std::string rawResult;
    // The reply's top-level members that are texts, by name.
    std::map<std::string, std::string> texts;
    // Whether the reply holds a "data" list, and each of its entries as JSON text.
    bool hasData = false;
    std::vector<std::string> data;
};

// What the game may read of the current log-in. The token's own text stays
// inside the service: nothing in the game reads, shows or logs it.
struct SocialAccessToken {
    std::string userId;
    std::vector<std::string> permissions;  // the granted read permissions
};

struct SocialLinkShare {
    std::string contentUrl;
    std::string title;
    std::string description;
    std::string pictureUrl;
};

struct SocialAppRequest {
    std::string message;
    std::vector<std::string> recipients;  // empty: the player chooses
    std::string data;
    std::string title;
};

class SocialSdk {
  public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool gameShown)>;
    using LoginCallback = std::function<void(const SocialLoginResult&)>;
    using GraphCallback = std::function<void(const SocialGraphResult&)>;

    virtual ~SocialSdk() = default;

    virtual bool isInitialized() const = 0;
    // Each caller's call-backs are kept: every hide call-back hears every
    // cover and uncover, every init call-back runs once, when the
    // initialisation is done (successful or not; ask isInitialized()).
    virtual void init(InitCallback onInit, HideCallback onHideGame) = 0;
    virtual void activateApp() = 0;
    virtual bool isLoggedIn() const = 0;
    virtual void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginCallback callback) = 0;
    // `path` as the service knows it ("/me?fields=id,email").
    virtual void graphRequest(const std::string& path, HttpMethod method,
                              GraphCallback callback) = 0;
    // nullopt while nobody is logged in.
    virtual std::optional<SocialAccessToken> currentAccessToken() const = 0;
    virtual void shareLink(const SocialLinkShare& share) = 0;
    virtual void appRequest(const SocialAppRequest& request) = 0;
    virtual void logOut() = 0;

    // Delivers what is due; `unscaledDt` in real seconds.
    virtual void frame(double unscaledDt) { (void)unscaledDt; }
};

// Drives the scene's social service once per frame.
class SocialSdkSystem : public SceneSystem {
  public:
    void beginFrame(Scene& scene) override;
};

// The local stand-in. The resource "social_profile" holds one "key=value" per
// line: "id", "first_name", "last_name", "gender", "email", and one
// "friend=<id>,<first name>" per friend; "#" starts a comment line. Without
// the resource, or without an "id" in it, the player has no account here and
// every log-in ends cancelled.
class LocalSocialSdk : public SocialSdk {
  public:
    static constexpr const char* kProfileResource = "social_profile";

    // `coverSeconds`: real seconds that the log-in screen covers the game.
    explicit LocalSocialSdk(const Resources* resources, double coverSeconds = 0.5);

    bool isInitialized() const override { return initialized_; }
    void init(InitCallback onInit, HideCallback onHideGame) override;
    void activateApp() override { ++activations_; }
    bool isLoggedIn() const override { return loggedIn_; }
    void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    void graphRequest(const std::string& path, HttpMethod method, GraphCallback callback) override;
    std::optional<SocialAccessToken> currentAccessToken() const override;
    void shareLink(const SocialLinkShare& share) override { shares_.push_back(share); }
    void appRequest(const SocialAppRequest& request) override { appRequests_.push_back(request); }
    void logOut() override;
    void frame(double unscaledDt) override;

    int activations() const { return activations_; }
    bool covering() const { return login_.has_value(); }
    const std::vector<SocialLinkShare>& shares() const { return shares_; }
    const std::vector<SocialAppRequest>& appRequests() const { return appRequests_; }

    // The answer of a graph path for a profile given as the resource's text
    // (exposed for the tests of the stand-in).
    static SocialGraphResult answer(const std::string& profileText, const std::string& path);

  private:
    struct PendingLogin {
        std::vector<std::string> permissions;
        LoginCallback callback;
        double remaining = 0;
        bool covered = false;
    };
    void coverGame(bool gameShown);
    std::optional<std::string> profileText() const;

    const Resources* resources_;
    double coverSeconds_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    int activations_ = 0;
    std::vector<HideCallback> hideCallbacks_;
    std::vector<std::function<void()>> due_;  // delivered at the next frame
    std::optional<PendingLogin> login_;
    SocialAccessToken token_;
    std::vector<SocialLinkShare> shares_;
    std::vector<SocialAppRequest> appRequests_;
};

}  // namespace engine
