#pragma once
// The steps every screen routine follows around one request:
//
//   engine::HttpRequest requete = RequeteServeur(*this, "/globals?id=").valeur(pseudo).post();
//   engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
//   if (!common::reussi(*this, resultat)) co_return;
//   ReponseServeur reponse(std::move(resultat.text));
//   ... apply the reply, then the status messages ...
//   common::cacherChargement(Chargement);
//
// The overlay is decided when the request starts (the screen's `test` at that
// moment). On failure it stays up until a later reply of the same screen hides
// it, and nothing else on the screen changes.
#include <string>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/services/http_transport.hpp"

namespace engine {
class Component;
class Object;
}  // namespace engine

namespace common {

// The two kinds of request to a complete address (the address a routine was
// handed): a screen request, POST with an empty form; a list fetch or list-row
// action, GET. Addresses built here come from RequeteServeur's post()/get().
engine::HttpRequest requetePost(std::string adresse);
engine::HttpRequest requeteGet(std::string adresse);

// Shows the overlay when `test` is true, then sends. The request must be a
// local variable of the routine (the awaiter keeps its address until the
// routine suspends), and the overlay the screen's own Ref field, so that the
// co_await expression holds no temporary.
engine::SendAwaiter envoyer(const engine::HttpRequest& requete, bool test,
                            const engine::Ref<engine::Object>& chargement);

// The failure log line, "Error downloading: " and the transport's error text.
std::string ligneEchec(std::string_view erreur);

// True for a reply; on a failure writes the failure line to the component's
// log and returns false.
bool reussi(const engine::Component& composant, const engine::HttpResult& resultat);

// For the screens that fail without a log line: true when the request failed.
bool echouerEnSilence(const engine::HttpResult& resultat);

// The last step of applying a successful reply.
void cacherChargement(const engine::Ref<engine::Object>& chargement);

}  // namespace common
