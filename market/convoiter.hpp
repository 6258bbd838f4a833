#pragma once
// Convoiter: the convoy popup. Its opener starts `convoiter` (POST
// "/marche/convoiter?id=...&colonie=...") on itself; the reply's `convoiter`
// fills the colony's name, the market capacity left and the four amounts'
// placeholders.
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "shell/popup_requete.hpp"

namespace market {

class Convoiter : public engine::Component, public shell::PopupRequete {
public:
    common::ReponseServeur Tableau;
    engine::Ref<engine::Text> nomColonie;
    engine::Ref<engine::Text> resteCapaciteMarche;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::InputField> QuantiteBois;
    engine::Ref<engine::InputField> QuantiteTerre;
    engine::Ref<engine::InputField> QuantitePierre;
    engine::Ref<engine::InputField> QuantiteNourriture;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;

    void appliquer(const common::ReponseServeur& reponse);
    void Fermer();

protected:
    // Started by the opener (shell::ouvrirPopup).
    engine::Routine convoiter(std::string url);
    engine::Routine premiereRequete(std::string url) override { return convoiter(std::move(url)); }
};

engine::Object& buildConvoiter(engine::Scene& scene, engine::Object& parent);
engine::Prefab convoiterPrefab();

}  // namespace market
