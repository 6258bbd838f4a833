#pragma once
// The panels the town's menus open, as far as their openers reach them: the
// resource-field panel a tap on a field opens (town/ressources_cauris.hpp),
// and the contract of the service, training and breeding panels the building
// menus open. Each panel's own screen fills in the rest.
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "town/ressources_cauris.hpp"

namespace engine {
class Object;
}
namespace shell {
class PremiereRequete;
}

namespace town {

class ExtendedFlycam;

// A panel a building menu opens with a key: the service panel (a research or
// weapon key), the training panel (a training key and the plot) and the
// breeding panel (an animal). Its first request is the opener's routine, to
// `url` (base address, path and pseudo) with the key and, for training, the
// plot ("" for the others).
class PanneauBatiment {
  public:
    virtual ~PanneauBatiment() = default;
    // The town view a training panel keeps for the figure it places.
    virtual void donnerVille(const engine::Ref<ExtendedFlycam>&) {}

  protected:
    // Reached through the openers only (shell/popup_requete.hpp).
    friend class shell::PremiereRequete;
    virtual engine::Routine premiereRequete(std::string url, std::string cle,
                                            std::string emplacement) = 0;
};

// A copy of `modele` under `parent`, its first request run by `ouvreur` and
// tied to the copy, shown when `montrer`. The copy, valid for this frame;
// nullptr when the template is empty.
engine::Object* ouvrirPanneau(engine::Component& ouvreur, const engine::Prefab& modele,
                              engine::Object* parent, std::string url, std::string cle,
                              std::string emplacement, bool montrer,
                              const engine::Ref<ExtendedFlycam>& ville = {});

// Paints a panel's text, if it is still there.
inline void colorer(const engine::Ref<engine::Text>& texte, glm::vec4 couleur) {
    if (texte) texte->color = couleur;
}

// The four costs of a next level, wood, earth, stone and food, as the
// building and service panels mark them from `figures`' flags
// "ressourcesBois", "ressourcesTerre", "ressourcesPierre" and
// "ressourcesNourriture": non-zero paints the cost `paye`, shows its can-pay
// mark and hides its cannot-pay mark; 0 the reverse, in `manque`.
void marquerCouts(const common::Valeur& figures, const std::array<engine::Ref<engine::Text>, 4>& couts,
                  const std::array<engine::Ref<engine::Image>, 4>& valide,
                  const std::array<engine::Ref<engine::Image>, 4>& nonValide, glm::vec4 paye,
                  glm::vec4 manque);

// The four cost lines of the building and service panels, as marquerCouts
// reads them: wood, earth, stone, food.
struct LignesCouts {
    std::array<engine::Ref<engine::Text>, 4> couts;
    std::array<engine::Ref<engine::Image>, 4> valide, nonValide;
};
// Lays them out under `parent`, one line each from `premiere` (the marks'
// centre) down by 40: the can-pay mark "Valide" + `panneau` + "Ressource" and
// the letter C, O, F or N, in `paye`, the cannot-pay mark "NonValide..." in
// `manque` at the same place, and the cost's text `textes[i]` 120 to the right.
LignesCouts construireCouts(engine::Scene& s, engine::Object& parent, const std::string& panneau,
                            const std::array<std::string, 4>& textes, glm::vec2 premiere,
                            glm::vec4 paye, glm::vec4 manque);

// A mark or a lock: a picture that lets the pointer through.
engine::Image& marque(engine::Scene& s, engine::Object& parent, const std::string& nom,
                      engine::ui::Placement p, glm::vec4 couleur, const std::string& sprite = "");

}  // namespace town
