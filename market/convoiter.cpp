#include "market/convoiter.hpp"

#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace market {

// Runs on the opener: the popup may be gone when the reply comes.
engine::Routine Convoiter::convoiter(std::string url) { return shell::requetePopup(this, std::move(url), Chargement); }

void Convoiter::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    common::Valeur c = reponse["convoiter"];
    if (nomColonie) nomColonie->text = c["nomColonie"].texte();
    if (resteCapaciteMarche) resteCapaciteMarche->text = c["resteCapaciteMarche"].texte();
    if (text) text->text = c["text"].texte();
    auto placeholder = [&](const engine::Ref<engine::InputField>& champ, const char* cle) {
        if (champ && champ->placeholder) champ->placeholder->text = c[cle].texte();
    };
    placeholder(QuantiteBois, "QuantiteBoisPlaceholder");
    placeholder(QuantiteTerre, "QuantiteTerrePlaceholder");
    placeholder(QuantitePierre, "QuantitePierrePlaceholder");
    placeholder(QuantiteNourriture, "QuantiteNourriturePlaceholder");
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

void Convoiter::Fermer() { scene().destroy(object()); }

engine::Object& buildConvoiter(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::panel(scene, parent, "Convoiter", ui::at(0, 0, 640, 460)).object();
    auto& c = root.addComponent<Convoiter>();
    c.nomColonie = ui::text(scene, root, "nomColonie", ui::at(0, 190, 560, 30), "", 20);
    c.resteCapaciteMarche = ui::text(scene, root, "resteCapaciteMarche", ui::at(0, 150, 560, 26));
    c.text = ui::text(scene, root, "text", ui::at(0, 110, 560, 26));
    c.QuantiteBois = ui::input(scene, root, "QuantiteBois", ui::at(0, 60, 400, 36));
    c.QuantiteTerre = ui::input(scene, root, "QuantiteTerre", ui::at(0, 15, 400, 36));
    c.QuantitePierre = ui::input(scene, root, "QuantitePierre", ui::at(0, -30, 400, 36));
    c.QuantiteNourriture = ui::input(scene, root, "QuantiteNourriture", ui::at(0, -75, 400, 36));
    ui::button(scene, root, "Fermer", "X", ui::at(290, 200, 40, 40), ui::call(c, &Convoiter::Fermer));
    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    c.MessageSuccessPanel = panneau.panel;
    c.MessageSuccessTexts = panneau.texte;
    c.Chargement = shell::creerChargement(scene, root);
    return root;
}

engine::Prefab convoiterPrefab() {
    return engine::Prefab{"Convoiter", [](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              return buildConvoiter(s, parent);
                          }};
}

}  // namespace market
