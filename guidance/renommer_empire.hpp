#pragma once
// RenommerEmpire: the empire-renaming panel. Sends "/Empire/RenommerEmpire?id="
// with the current pseudo when it first opens, and the same path with
// "&rename&nom=" and the typed name when the player renames.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace guidance {

class RenommerEmpire : public engine::Component {
public:
    bool test = false;
    engine::Ref<engine::Text> renommerlogin;
    engine::Ref<engine::InputField> NomInput;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> FinirConctruction1;
    // How it gives way to the gift (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;

    void BtnRenommer();
    void Fermer();
    engine::Routine Renommer(std::string url);

protected:
    void start() override;
    void update() override;

private:
    std::string pseudo() const { return renommerlogin ? renommerlogin->text : std::string(); }
};

struct RenommerEmpirePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<RenommerEmpire> panneau;
};

// The panel's tree under `parent`, as `nom` (hidden until shown).
RenommerEmpirePrefab buildRenommerEmpire(engine::Scene& scene, engine::Object& parent,
                                         const std::string& nom = "RenommerEmpire");

}  // namespace guidance
