#pragma once
// The social buttons: log-in, the player's profile, picture and friends from
// the social service's graph, sharing the game's web site, inviting friends
// and log-out. What it reads goes to the debug log only; it sends nothing to
// the game server.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/services/social_sdk.hpp"
#include "engine/ui/button.hpp"

namespace shell {

class facebook : public engine::Component {
  public:
    std::vector<std::string> perms{"public_profile", "email", "user_friends"};
    // Every friend entry received while the application runs (JSON text of
    // each), shared by all instances.
    static inline std::vector<std::string> Friends;
    // The game's web site: the shared link's target and picture (a setting).
    std::string siteWeb;

    void LogInButton();
    void GetMailIDButton();
    void FacebookShare();
    void FacebooGameRequest();
    void LogOutButton();

    void InitCallback();
    void OnHideGame(bool isGameShown);
    void AuthCallback(const engine::SocialLoginResult& result);
    void graphCallback(const engine::SocialGraphResult& result);
    void ProfilePhotoCallback(const engine::SocialGraphResult& result);
    void FriendInfoCallback(const engine::SocialGraphResult& result);

  protected:
    void awake() override;

  private:
    void demanderProfil();
};

// What buildFacebook wired: the object "Facebook" with the component and one
// button per operation.
struct FacebookWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<facebook> component;
    engine::Ref<engine::Button> LogInButton;
    engine::Ref<engine::Button> GetMailIDButton;
    engine::Ref<engine::Button> FacebookShare;
    engine::Ref<engine::Button> FacebooGameRequest;
    engine::Ref<engine::Button> LogOutButton;
};
FacebookWiring buildFacebook(engine::Scene& scene, engine::Object& parent);

}  // namespace shell
