#pragma once
// The two panels nearly every screen carries: the loading overlay `Chargement`
// (hidden until a request shows it) and the message panel `MessageSuccessPanel`
// with its text and a close button (hidden until a reply shows a message).
#include <functional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"

namespace shell {

// A hidden overlay covering `parent`, named "Chargement".
engine::Object& creerChargement(engine::Scene& scene, engine::Object& parent);

struct PanneauMessage {
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Text> texte;
};
// A hidden message panel named `nom`, its text named `nomTexte`; its "Fermer"
// button hides it.
PanneauMessage creerPanneauMessage(engine::Scene& scene, engine::Object& parent,
                                   const std::string& nom = "MessageSuccessPanel",
                                   const std::string& nomTexte = "MessageSuccessTexts");
// The panel's "Fermer" button calls `fermer` instead of only hiding it.
void fermerPanneauPar(const PanneauMessage& panneau, std::function<void()> fermer);

}  // namespace shell
