#pragma once
// The story panel: pages of the game's story, one shown at a time, whose five
// chapters and titles come from "/Empire/histoire" (at start, then every 20 s
// while shown). Its play button enters the game from the login file or, with
// none, through the quick sign-up "/Inscription/Incrire".
#include <cstdint>
#include <string>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace shell {

class Histoire : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> elementHistoires;  // the pages
    int32_t nombreElementHistoire = 0;                          // the page shown

    engine::Ref<engine::Text> lamortdeulbeth;
    engine::Ref<engine::Text> expeditionsdevorkhal;
    engine::Ref<engine::Text> retourdeorvanel;
    engine::Ref<engine::Text> rassemblement;
    engine::Ref<engine::Text> fondationdumali;
    engine::Ref<engine::Text> lamortdeulbethTitre;
    engine::Ref<engine::Text> expeditionsdevorkhalTitre;
    engine::Ref<engine::Text> retourdeorvanelTitre;
    engine::Ref<engine::Text> rassemblementTitre;
    engine::Ref<engine::Text> fondationdumaliTitre;

    engine::Ref<engine::Text> canvaslogin;  // the current pseudo
    std::string dossier;                    // the login file's path
    common::ReponseServeur Tableau;         // the last play reply
    bool test = false;
    double temps = 0;  // seconds of the engine clock
    engine::Ref<engine::Object> Chargement;

    engine::Ref<engine::Object> Canvas;  // the game interface
    engine::Ref<engine::Object> Empire;  // the town
    engine::Ref<engine::Object> Carte;   // the conquest map
    engine::Ref<engine::Object> PanelHistoire;
    engine::Ref<engine::Object> PanelLogin;

    void Suivant();
    void Precedent();
    void Jouer();

  protected:
    void start() override;
    void update() override;

  private:
    engine::Routine ListeHistoire();
    engine::Routine Joue(engine::HttpRequest requete);
    void ouvrirJeu();
};

// What buildHistoire wired: the panel "HistoirePanel" carrying the component,
// with three pages under "Pages" and the buttons. PanelHistoire is the panel
// itself; the main scene sets canvaslogin, Canvas, Empire, Carte and PanelLogin.
struct HistoireWiring {
    engine::Ref<engine::Object> root;
    engine::Ref<Histoire> histoire;
    engine::Ref<engine::Button> Suivant;
    engine::Ref<engine::Button> Precedent;
    engine::Ref<engine::Button> Jouer;
};
HistoireWiring buildHistoire(engine::Scene& scene, engine::Object& parent, bool visible = true);

}  // namespace shell
