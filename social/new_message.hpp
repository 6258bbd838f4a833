#pragma once
// NewMessage: the compose-message popup. Its opener (the mailbox, or a
// player's profile card) starts `NouveauMessage` on itself: POST
// "/messagerie?id=" with the pseudo (the profile adds "&destinataire=" and
// the player); the reply fills the placeholders and the send caption, and
// the recipient when the reply names one in `destinateurInput`. The send
// button posts "/messagerie?id=...&ecrire&destinataire=...&titre=...&contenu=..."
// from the popup itself; the popup stays open, its inputs keep their texts,
// and the server's status messages tell the outcome. Every close destroys
// the copy: each opening makes a new one.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "shell/popup_requete.hpp"
#include "social/liens_messagerie.hpp"

namespace social {

class NewMessage : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    engine::Ref<engine::InputField> DestinateurNouveauMessageInput;
    engine::Ref<engine::InputField> SujetNouveauMessageInput;
    engine::Ref<engine::InputField> NouveauMessageInput;
    engine::Ref<engine::Text> DestinateurNouveauMessageInputPlaceholder;
    engine::Ref<engine::Text> SujetNouveauMessageInputPlaceholder;
    engine::Ref<engine::Text> NouveauMessageInputPlaceholder;
    engine::Ref<engine::Text> EnvoyerNouveauMessageButtonText;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;
    engine::Ref<engine::Text> Messagerielogin;
    engine::Ref<engine::Object> FinirConctruction1;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Detruire;

    void appliquer(const common::ReponseServeur& reponse);

    void BtnEnvoyerMessage();
    void DestroyScriptInstance();
    void FermerZimor();

  protected:
    void update() override;
    engine::Routine NouveauMessage(std::string url);
    engine::Routine premiereRequete(std::string url) override { return NouveauMessage(std::move(url)); }
};

struct NewMessagePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<NewMessage> popup;
};

// The popup's tree under `parent`, as "NewMessage".
NewMessagePrefab buildNewMessage(engine::Scene& scene, engine::Object& parent, const LiensMessagerie& liens = {});

}  // namespace social
