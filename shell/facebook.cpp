/*
 * Connects five buttons to the social service: login, profile, sharing, invitation and logout. The
 * service is started when the component wakes, and its answers come back later through call-backs.
 * A login that succeeds leads to the same three requests as the profile button, for the profile,
 * the picture and the friends; of their replies, only the friends are kept. Each entry point
 * checks first that the platform offers the service at all.
 */
#include "shell/facebook.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

namespace {
constexpr const char* kProfil = "/me?fields=id,first_name,last_name,gender,email";
constexpr const char* kPhoto = "/me/picture?type=square&height=128&width=128";
// One reply carries at most 100 friends, and no further page is asked for.
constexpr const char* kAmis =
    "/me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100";
}  // namespace

// ---- lifecycle ----

void facebook::awake() {
    engine::SocialSdk* sdk = services().social;
    if (!sdk) return;
    // The service can outlive this component, so a later wake may find it already started; it then
    // only signals the activation and doesn't initialise again.
    if (sdk->isInitialized()) {
        sdk->activateApp();
        return;
    }
    // The call-backs hold a Ref instead of `this`: the answer may come after the component is
    // destroyed, and the Ref then tests false and the call is dropped. The other requests below do
    // the same.
    engine::Ref<facebook> self(*this);
    sdk->init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnHideGame(shown);
        });
}

// ---- button operations ----

void facebook::LogInButton() {
    engine::SocialSdk* sdk = services().social;
    if (!sdk) {
        log().info("Impossible de se connecter");
        return;
    }
    engine::Ref<facebook> self(*this);
    sdk->logInWithReadPermissions(perms, [self](const engine::SocialLoginResult& r) {
        if (self) self->AuthCallback(r);
    });
}

void facebook::GetMailIDButton() {
    demanderProfil();
}

void facebook::FacebookShare() {
    if (engine::SocialSdk* sdk = services().social)
        sdk->shareLink({siteWeb, "Cliquer Ici", "Cliquer Ici", siteWeb});
}

void facebook::FacebooGameRequest() {
    if (engine::SocialSdk* sdk = services().social) {
        engine::SocialAppRequest request;
        request.message = " Venez jouer à ce jeu";
        request.title = "Halvorune";
        sdk->appRequest(request);
    }
}

void facebook::LogOutButton() {
    if (engine::SocialSdk* sdk = services().social) sdk->logOut();
}

// ---- social service call-backs ----

void facebook::InitCallback() {
    engine::SocialSdk* sdk = services().social;
    // The call-back by itself doesn't mean success, so the service's own state is asked before the
    // activation.
    if (sdk && sdk->isInitialized()) {
        sdk->activateApp();
    } else {
        log().info("Impossible de faire l'initialisation");
    }
}

void facebook::OnHideGame(bool isGameShown) {
    // The argument is true when the game is back in view. A time scale of 0 stops scaled game time
    // while it is hidden, and 1 restores normal speed.
    scene().clock().setTimeScale(isGameShown ? 1.0 : 0.0);
}

void facebook::AuthCallback(const engine::SocialLoginResult&) {
    engine::SocialSdk* sdk = services().social;
    // The result passed in is not read; the service's login state decides whether to go on.
    if (!sdk || !sdk->isLoggedIn()) {
        log().info("Impossible de se connecter");
        return;
    }
    demanderProfil();
    if (std::optional<engine::SocialAccessToken> token = sdk->currentAccessToken())
        for (const std::string& permission : token->permissions) log().debug(permission);
}

// Sends three independent requests. Their replies may arrive in any order, so no call-back may
// count on another having run.
void facebook::demanderProfil() {
    engine::SocialSdk* sdk = services().social;
    if (!sdk) return;
    engine::Ref<facebook> self(*this);
    sdk->graphRequest(kProfil, engine::HttpMethod::Get, [self](const engine::SocialGraphResult& r) {
        if (self) self->graphCallback(r);
    });
    sdk->graphRequest(kPhoto, engine::HttpMethod::Get, [self](const engine::SocialGraphResult& r) {
        if (self) self->ProfilePhotoCallback(r);
    });
    sdk->graphRequest(kAmis, engine::HttpMethod::Get, [self](const engine::SocialGraphResult& r) {
        if (self) self->FriendInfoCallback(r);
    });
}

void facebook::graphCallback(const engine::SocialGraphResult& result) {
    // The profile's id, names and e-mail are read by nothing else here.
    log().debug("hi= " + result.rawResult);
}

void facebook::ProfilePhotoCallback(const engine::SocialGraphResult&) {}

void facebook::FriendInfoCallback(const engine::SocialGraphResult& result) {
    log().debug("hi= " + result.rawResult);
    // The raw reply is logged before this test, so one without data still leaves a trace but adds
    // no friends.
    if (!result.hasData) return;
    // `Friends` gathers the entries of successive replies, while the list built below covers this
    // reply alone.
    Friends.insert(Friends.end(), result.data.begin(), result.data.end());
    std::string liste = "[";
    // The comma goes before each entry but the first: "a" and "b" give "[a,b]", and an empty reply
    // gives "[]".
    for (size_t i = 0; i < result.data.size(); ++i) liste += (i ? "," : "") + result.data[i];
    log().debug("friendsList= " + liste + "]");
    for (const std::string& ami : Friends) log().debug(ami);
}

// ---- prefab ----

FacebookWiring buildFacebook(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    FacebookWiring out;
    engine::Prefab prefab{
        "Facebook", [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
            engine::Object& root = w::uiObject(s, p, "Facebook");
            root.addComponent<engine::VerticalLayoutGroup>().setSpacing(8);
            // Added before the buttons because each of them is bound to this component's methods.
            auto& c = root.addComponent<facebook>();
            out.root = &root;
            out.component = &c;
            out.LogInButton =
                w::button(s, root, "LogInButton", "Facebook", w::call(c, &facebook::LogInButton))
                    .button;
            out.GetMailIDButton = w::button(s, root, "GetMailIDButton", "Profil",
                                            w::call(c, &facebook::GetMailIDButton))
                                      .button;
            out.FacebookShare = w::button(s, root, "FacebookShare", "Partager",
                                          w::call(c, &facebook::FacebookShare))
                                    .button;
            out.FacebooGameRequest = w::button(s, root, "FacebooGameRequest", "Inviter",
                                               w::call(c, &facebook::FacebooGameRequest))
                                         .button;
            out.LogOutButton = w::button(s, root, "LogOutButton", "Deconnexion",
                                         w::call(c, &facebook::LogOutButton))
                                   .button;
            return root;
        }};
    scene.instantiate(prefab, &parent);
    return out;
}

}  // namespace shell
