#pragma once
// ViewMessage: one mailbox entry, a private message thread or a report. Its
// opener (a mailbox row) starts `Contenue` (POST "/messagerie/contenu?id="
// the row's id "&fil=" its thread) on itself; the reply's `message` fills the
// heading, the content and the captions, and offers the reply box for another
// player's private message. The view's own requests go to the same path:
// "&repondre&destinataire=...&titre=...&contenu=...&fil=..." for a reply,
// "&supprimer=" the thread for a delete. Both need the first reply; before
// it they send nothing.
//
// A delete keeps the view until its reply: the reply's status messages show,
// and the view closes only when none of them is a warning or a refusal (a
// failed request leaves it open). Every close destroys the copy: each opening
// makes a new one.
#include <optional>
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

class ViewMessage : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    engine::Ref<engine::Text> MessageTitreText;
    engine::Ref<engine::Text> ContenuMessageText;
    engine::Ref<engine::Object> RepondrePanel;
    engine::Ref<engine::InputField> ReponseInputText;
    engine::Ref<engine::Text> ReponsePlaceholderText;
    engine::Ref<engine::Text> RepondreButtonText;
    engine::Ref<engine::Text> SupprimerButtonText;
    // The view's own root: what its closes take away.
    engine::Ref<engine::Object> ViewParent;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;
    engine::Ref<engine::Text> Messagerielogin;
    engine::Ref<engine::Object> FinirConctruction1;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Detruire;

    // The last reply that arrived; none before the first.
    std::optional<common::ReponseServeur> obj;

    void appliquer(const common::ReponseServeur& reponse);

    void SupprimerMessage();
    void BtnRepondreMessage();
    void ClosViewParent();
    void DestroyScriptInstance();
    void FermerZimor();

  protected:
    void update() override;
    engine::Routine Contenue(std::string url);
    engine::Routine premiereRequete(std::string url) override { return Contenue(std::move(url)); }

  private:
    engine::Routine Supprimer(std::string url);
    void fermer();
};

struct ViewMessagePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<ViewMessage> view;
};

// The view's tree under `parent`, as "ViewMessage".
ViewMessagePrefab buildViewMessage(engine::Scene& scene, engine::Object& parent, const LiensMessagerie& liens = {});

}  // namespace social
