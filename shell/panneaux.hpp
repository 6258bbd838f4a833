#pragma once
// The two panels nearly every screen carries: the loading overlay `Chargement`
// (hidden until a request shows it) and the message panel `MessageSuccessPanel`
// with its text and a close button (hidden until a reply shows a message).
//
// One rule for every popup and panel: its close button lies above its
// overlay, drawn and hit after it, whatever order the prefab builds them in:
// a popup whose first request failed keeps its overlay up, and the player
// must still be able to close it. The close button is made with
// boutonFermer(); the overlay lifts it above itself. A message box shown
// lies over the close button too: it is read, and closed by its OK or
// Enter, before anything else of the window answers.
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/text.hpp"

namespace shell {

// Marks a popup's close button: the overlay made under the same parent
// lifts it above itself. Escape presses the close button
// of the panel on top (its parent), and a navigation button presses those
// of the popups it leaves (fermerParSonBouton).
class BoutonFermeture : public engine::Component, public engine::ICancelHandler {
  public:
    engine::Object* cancelScope() override { return object().parent(); }
    void handleCancel() override;
};

// Closes `panneau` as its own close button does, the one nearest below it;
// false when it has none that can be pressed.
bool fermerParSonBouton(engine::Object& panneau);

// The close button `nom` of a popup or panel, captioned `legende`, calling
// `fermer`, above the parent's overlay.
engine::Button& boutonFermer(engine::Scene& scene, engine::Object& parent, const std::string& nom,
                             const std::string& legende, engine::ui::Placement placement,
                             std::function<void()> fermer);

// A hidden overlay covering `parent`, named "Chargement", below its close button.
engine::Object& creerChargement(engine::Scene& scene, engine::Object& parent);

// A frame along the four edges of `boite`, `kEpaisseurCadre` canvas units
// wide, in the buttons' colour, that lets the pointer through ("Cadre"): a
// box shown over a screen of its own colour (a message box, a popup over its
// opener) shows where it ends. Drawn over the box's earlier children; a
// stacking box does not stack it.
inline constexpr float kEpaisseurCadre = 3.0f;
void encadrer(engine::Scene& scene, engine::Object& boite);

struct PanneauMessage {
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Text> texte;
};
// A hidden message panel named `nom`, its text named `nomTexte`; its
// "Fermer" button hides it, and answers Escape and Enter too. The panel is a
// box modal for the whole window: shown, it is drawn and hit over everything
// of its canvas (a canvas of its own, sorted above its root canvas), the
// parent's close button included, and its veil covers the whole canvas,
// which it dims, and takes the pointer, so that nothing answers until it is
// closed; its parent and the parent's holders keep their places. Its box of
// `kBoite` (canvas units) is in the window's middle. A box that would show
// the text a box shown before it shows closes again.
inline constexpr glm::vec4 kVoile{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec2 kBoite{640.0f, 180.0f};
PanneauMessage creerPanneauMessage(engine::Scene& scene, engine::Object& parent,
                                   const std::string& nom = "MessageSuccessPanel",
                                   const std::string& nomTexte = "MessageSuccessTexts");
// The panel's "Fermer" button calls `fermer` instead of only hiding it.
void fermerPanneauPar(const PanneauMessage& panneau, std::function<void()> fermer);

}  // namespace shell
