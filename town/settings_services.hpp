#pragma once
// SettingsServices: one research discipline or band weapon of the empire,
// asked of "/assemblee/detailserviceassemblee?id=" with the pseudo and
// "&nom=" with the key: its name and level, description, the next level's
// duration and costs with their marks, the instant price, the building-level
// gate and the countdown of an upgrade already running. Its upgrade sends the
// same path as "?action=construction&id=", its instant upgrade as
// "?instantane=construction&id=" (the flag before `id`), "&nom=" last. The
// key "ouvriere" (the unit detail's workers) shows the common figures only.
//
// A template: the building menus, the laboratory's list and the unit detail
// open a copy with town::ouvrirPanneau, which runs `Listeassemblee` as the
// opener's routine tied to the copy. Its close, message panel and countdown
// are the unit detail's (town/detail_cle.hpp); the copy destroys itself
// while the construction gift is shown.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "town/detail_cle.hpp"
#include "town/panneaux_ville.hpp"

namespace town {

class SettingsServices : public DetailCle, public PanneauBatiment {
  public:
    using Objet = engine::Ref<engine::Object>;
    using Texte = engine::Ref<engine::Text>;
    using Image = engine::Ref<engine::Image>;

    static constexpr glm::vec4 kVert{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kRouge{1.0f, 0.0f, 0.0f, 1.0f};

    std::string arme_arc_pontes;  // the key shown
    std::string noms1;            // the key of the last description opened
    bool test = true;             // requests show `Chargement`

    Texte Assembleelogin;
    Objet parents;  // where the description popup is created
    engine::Prefab Information;

    Texte ServiceTitreText, ServiceActuel, ServiceTemps, NDiamantText;
    // Wood, earth, stone, food.
    std::array<Texte, 4> ServiceCout;  // ServiceCauris, ServiceOr, ServiceFer, ServiceNourriture
    std::array<Image, 4> ValideServiceRessource, NonValideServiceRessource;  // ...C, O, F, N
    Texte ServiceTextCondition;
    Objet ServiceButton;
    Texte ServiceTextConditionLabo;
    Objet ValideService, ServiceAllerButton, Description;
    Image bar;                         // the service's picture
    std::vector<std::string> Sprites;  // by TypeRecherche / TypeArme picture index (16)
    Image maison;                      // the building's picture
    std::vector<std::string> maisons;  // 0 the laboratory, 1 the workshop

    // url: base address + "/assemblee/detailserviceassemblee" + "?id=" (or an
    // action flag then "&id=") + pseudo; "&nom=" + `cle` follows.
    engine::Routine Listeassemblee(std::string url, std::string cle);

    // ---- buttons ----
    void BteAssemblee();
    void BteInstantane();
    void Btnescription();

    // The member of the reply held named by the key shown.
    common::Valeur service() const { return Tableau[arme_arc_pontes]; }

  protected:
    void start() override;
    void update() override;

  private:
    engine::Routine premiereRequete(std::string url, std::string cle, std::string) override {
        return Listeassemblee(std::move(url), std::move(cle));
    }
    void envoyer(const char* chemin);
    void afficherReponse();
    bool recu_ = false;  // a reply is held
};

struct SettingsServicesPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<SettingsServices> panneau;
};
// The panel under `parent`, hidden (its opener shows it).
SettingsServicesPrefab buildSettingsServices(engine::Scene& scene, engine::Object& parent);

}  // namespace town
