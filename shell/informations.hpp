#pragma once
// The description popup: the name and description of one game element, asked
// of "/batiments/description?id=" with the pseudo and "&nom=" with the
// element's key. Each opener creates a copy under its own parent and runs the
// fetch as its own routine; the copy destroys itself while the
// construction-gift popup is shown.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "common/types_animal.hpp"
#include "common/types_services.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

namespace shell {

class PremiereRequete;

// The keys the popup is asked for, one list per kind of opener. The spelling
// is the description's own: "djine_tigui" here is "Djine_tigi" in the
// prediction and espionage replies.
struct CleDescription {
    // The header bar: the five attack-bonus beings and the four secret-service
    // figures.
    static constexpr std::array<std::string_view, 9> entete{
        "wagadou_saba", "mali_sadio", "douga_massa", "kojo_ba",       "ngaba",
        "mori",         "colo_massa", "djine_tigui", "tourabou_massa"};
    // The building menu and the building detail panel.
    static constexpr std::array<std::string_view, 16> batiments{"loge",
                                                                "solarium",
                                                                "caserne",
                                                                "terrain",
                                                                "marche",
                                                                "atelier",
                                                                "etable",
                                                                "ambassade",
                                                                "chambre_ouvrieres",
                                                                "chambre_soldates",
                                                                "chambre_sexuees",
                                                                "tour_espionnage",
                                                                "dome",
                                                                "silo",
                                                                "entrepot",
                                                                "laboratoire"};
    // The service panel: research kinds, weapon kinds, and both.
    static constexpr const auto& recherches = common::kClesRecherche;
    static constexpr const auto& armes = common::kClesArme;
    static constexpr const auto& services = common::kClesServices;
    // The breeding panel.
    static constexpr const auto& animaux = common::kClesAnimal;
    // The army unit detail.
    static constexpr std::array<std::string_view, 12> unites{
        "feu",     "soldate",    "tueuse",      "barbare", "concierge", "tank",
        "fugasse", "artilleuse", "sanguinaire", "prince",  "princesse", "ouvriere"};

    static bool contient(std::span<const std::string_view> liste, std::string_view cle);
    // The rule every opener follows: a key of its list becomes its remembered
    // key; any other value leaves the remembered key as it was (empty at
    // first). Returns the key to ask for.
    static const std::string& retenir(std::span<const std::string_view> liste, std::string_view cle,
                                      std::string& retenue);
};

class Informations : public engine::Component {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    common::ReponseServeur Tableau;
    engine::Ref<engine::Text> Noms;
    engine::Ref<engine::Text> Description;
    // The shared construction-gift popup; set on the template.
    engine::Ref<engine::Object> FinirConctruction1;
    // How it gives way to the gift (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Detruire;

    // The close button.
    void DestroyScriptInstance();

    // The opening every opener does: a copy of `modele` under `parent`, its
    // fetch for `cle` started on `ouvreur`, then the copy shown. Nothing when
    // the template is not there. The returned popup is valid for this frame.
    static Informations* ouvrir(engine::Component& ouvreur, const engine::Prefab& modele,
                                engine::Object* parent, std::string_view pseudo,
                                std::string_view cle);

  protected:
    void update() override;

  private:
    // The fetch, started by ouvrir() as the opener's routine tied to the copy:
    // `url` is the base address, "/batiments/description?id=" and the pseudo;
    // "&nom=" and the key follow. A reply that comes after the copy was
    // destroyed is dropped.
    engine::Routine InfosDescription(std::string url, std::string Nom);
    friend class PremiereRequete;
    engine::Routine premiereRequete(std::string url, std::string Nom) {
        return InfosDescription(std::move(url), std::move(Nom));
    }
};

// What a copy of the template holds.
struct InformationsPrefab {
    engine::Ref<engine::Object> objet;
    engine::Ref<Informations> informations;
};
// Builds one copy under `parent`, hidden (the opener shows it), watching the
// given construction-gift popup.
InformationsPrefab buildInformations(engine::Scene& scene, engine::Object& parent,
                                     engine::Ref<engine::Object> finirConstruction);

}  // namespace shell
