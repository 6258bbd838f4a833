#pragma once

namespace bench_process {

// The demo player's login as a script of the client, up to the town with
// the header's welcome messages closed.
inline constexpr const char* kTownLogin =
    "frames 30\n"
    "press CanvasLogin/LoginParent/LoginPanel/connexionButton\n"
    "type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginUsernameInput demo\n"
    "type CanvasLogin/LoginParent/LoginPanel/Loginss/LoginPasswordInput demo\n"
    "press CanvasLogin/LoginParent/LoginPanel/Loginss/LoginLoginButton\n"
    "wait 4\n"
    "press Canvas/Header/MessagePrediction/fermerMessagePrediction\n"
    "press Canvas/Header/MessageDeSofas/fermerSofas\n"
    "press Canvas/Header/MessageZimor/FermerBataille\n"
    "wait 1\n";

}  // namespace bench_process
