#pragma once
// NewMessage: the compose-message popup. Its opener starts `NouveauMessage`
// (POST "/messagerie?id=...&destinataire=...") on itself; the reply's
// `messagerie` fills the placeholders, the send caption and the recipient.
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "shell/popup_requete.hpp"

namespace social {

class NewMessage : public engine::Component, public shell::PopupRequete {
public:
    common::ReponseServeur Tableau;
    engine::Ref<engine::InputField> destinataireInput;
    engine::Ref<engine::InputField> titreInput;
    engine::Ref<engine::InputField> messageInput;
    engine::Ref<engine::Text> envoyerText;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;

    void appliquer(const common::ReponseServeur& reponse);
    void Fermer();

protected:
    // Started by the opener (shell::ouvrirPopup).
    engine::Routine NouveauMessage(std::string url);
    engine::Routine premiereRequete(std::string url) override { return NouveauMessage(std::move(url)); }
};

engine::Object& buildNewMessage(engine::Scene& scene, engine::Object& parent);
engine::Prefab newMessagePrefab();

}  // namespace social
