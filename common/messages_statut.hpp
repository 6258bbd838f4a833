#pragma once
// Status messages of a reply: its member `message` with `messageWarning`,
// `messageSuccess` and `messageDanger`, applied in that order. Each one that
// is not empty turns the message panel on and sets its text, so the last one
// stays visible. A reply never turns the panel off (only the player's close
// button does), and a reply with no message leaves the panel as it was.
#include <glm/glm.hpp>
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace common {

// The red of a refusal.
inline constexpr glm::vec4 kRougeDanger{1.0f, 0.0f, 0.0f, 1.0f};

// `reponse` is the whole reply. Returns the text shown last; empty when the
// reply had no message.
std::string appliquerMessages(const Valeur& reponse, engine::Ref<engine::Object> panel,
                              engine::Ref<engine::Text> texte);

// As above, and paints the text red when the danger message is shown. The
// colour is never set back: a later warning or success shows in red too.
std::string appliquerMessagesRouge(const Valeur& reponse, engine::Ref<engine::Object> panel,
                                   engine::Ref<engine::Text> texte);

// As above, but the colour follows the message shown last: red for a danger
// message, `couleurNormale` for a warning or a success.
std::string appliquerMessagesCouleur(const Valeur& reponse, engine::Ref<engine::Object> panel,
                                     engine::Ref<engine::Text> texte, glm::vec4 couleurNormale);

// A refusal is a danger or a warning message; a success alone, or none, is
// an acceptance. `reponse` is the whole reply.
inline bool refus(const Valeur& reponse) {
    const Valeur message = reponse["message"];
    return !message["messageDanger"].texte().empty() || !message["messageWarning"].texte().empty();
}

}  // namespace common
