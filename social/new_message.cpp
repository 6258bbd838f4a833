#include "social/new_message.hpp"

#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace social {

namespace {
void placeholder(const engine::Ref<engine::InputField>& champ, const std::string& texte) {
    if (champ && champ->placeholder) champ->placeholder->text = texte;
}
}  // namespace

// Runs on the opener, without an overlay: the popup may be gone when the reply comes.
engine::Routine NewMessage::NouveauMessage(std::string url) { return shell::requetePopup(this, std::move(url), {}); }

void NewMessage::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    common::Valeur messagerie = reponse["messagerie"];
    placeholder(destinataireInput, messagerie["pseudoDestinateur"].texte());
    placeholder(titreInput, messagerie["titreMessageInputPlaceholder"].texte());
    placeholder(messageInput, reponse["message"]["sujet"].texte());
    if (envoyerText) envoyerText->text = messagerie["envoyerMessage"].texte();
    std::string destinataire = messagerie["destinateurInput"].texte();
    if (!destinataire.empty() && destinataireInput) destinataireInput->setText(destinataire);
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
}

void NewMessage::Fermer() { scene().destroy(object()); }

engine::Object& buildNewMessage(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::panel(scene, parent, "NewMessage", ui::at(0, 0, 700, 480)).object();
    auto& m = root.addComponent<NewMessage>();
    m.destinataireInput = ui::input(scene, root, "Destinataire", ui::at(0, 180, 600, 40));
    m.titreInput = ui::input(scene, root, "Titre", ui::at(0, 120, 600, 40));
    m.messageInput = ui::input(scene, root, "Message", ui::at(0, 0, 600, 160));
    auto& envoyer = ui::button(scene, root, "Envoyer", "", ui::at(0, -170, 200, 44));
    m.envoyerText = ui::captionOf(envoyer);
    ui::button(scene, root, "Fermer", "X", ui::at(320, 210, 40, 40), ui::call(m, &NewMessage::Fermer));
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    m.MessageSuccessPanel = panneau.panel;
    m.MessageSuccessTexts = panneau.texte;
    return root;
}

engine::Prefab newMessagePrefab() {
    return engine::Prefab{"NewMessage", [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              return buildNewMessage(s, parent);
                          }};
}

}  // namespace social
