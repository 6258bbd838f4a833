/*
 * Shows a reply's status messages through one shared routine; the public functions differ only in
 * the painting mode and normal colour they pass to it.
 */
#include "common/messages_statut.hpp"

namespace common {

namespace {

enum class Peinture { Aucune, RougeSeulement, Suivre };

std::string appliquer(const Valeur& reponse, const engine::Ref<engine::Object>& panel,
                      const engine::Ref<engine::Text>& texte, Peinture peinture,
                      glm::vec4 normale) {
    Valeur message = reponse["message"];
    static constexpr const char* kCles[] = {"messageWarning", "messageSuccess", "messageDanger"};
    std::string dernier;
    // With a warning "A" and a danger "B", the text is set to "A", then "B", and "B" is returned.
    for (int i = 0; i < 3; ++i) {
        std::string contenu = message[kCles[i]].texte();
        if (contenu.empty()) continue;
        // Tied to the order of kCles: moving messageDanger there means changing this index.
        bool danger = i == 2;
        if (panel) panel->setActive(true);
        // Panel and text are tested apart, so with either one gone the other is still updated and
        // the message still returned.
        if (texte) {
            texte->text = contenu;
            if (danger && peinture != Peinture::Aucune) texte->color = kRougeDanger;
            if (!danger && peinture == Peinture::Suivre) texte->color = normale;
        }
        dernier = std::move(contenu);
    }
    return dernier;
}

}  // namespace

std::string appliquerMessages(const Valeur& reponse, engine::Ref<engine::Object> panel,
                              engine::Ref<engine::Text> texte) {
    // The empty colour is never applied, as only Suivre reads normale.
    return appliquer(reponse, panel, texte, Peinture::Aucune, {});
}

std::string appliquerMessagesRouge(const Valeur& reponse, engine::Ref<engine::Object> panel,
                                   engine::Ref<engine::Text> texte) {
    return appliquer(reponse, panel, texte, Peinture::RougeSeulement, {});
}

std::string appliquerMessagesCouleur(const Valeur& reponse, engine::Ref<engine::Object> panel,
                                     engine::Ref<engine::Text> texte, glm::vec4 couleurNormale) {
    return appliquer(reponse, panel, texte, Peinture::Suivre, couleurNormale);
}

}  // namespace common
