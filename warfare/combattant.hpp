#pragma once
// Combattant: the conquest map's target popup over a tapped marker. The map
// creates it at the scene's top level and runs its one fetch, POST
// "/conquerants?id=" pseudo "&nom=" marker; the reply's `conquerant` sets the
// four captions and which of attack, spy, decolonise and own colony are
// offered. Its actions start a battle at once (attack, liberation), open the
// espionage screen ("/espionner"), the colony detail
// ("/Colonisations/InfoColonies"), the convoy popup ("/marche/convoiter") or
// the player's card ("/membres").
//
// Also here: what a battle's starters set on a new copy of the battle
// template (the target popup and the rival king), and the battle purposes.
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "shell/popup_requete.hpp"

namespace warfare {

class Combattant : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button hides its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // An action that leaves the map for another screen (a battle, the
    // espionage screen) takes the copy away.
    static constexpr common::Fermeture kFermetureAction = common::Fermeture::Detruire;
    engine::Ref<engine::Text> AttaquerText, EspionnerText, DecoloniserText, ConvoiterText;
    engine::Ref<engine::Button> AttaquerButton, EspionnerButton, DecoloniserButton, ConvoiterButton,
        ImpotButton;
    engine::Ref<engine::Object> Canvas2;   // the panel, shown once the reply is in
    engine::Ref<engine::Object> parents;   // where the battle is created
    engine::Ref<engine::Object> parents1;  // where the popups opened from here are created
    engine::Prefab combat;
    engine::Prefab Espionnages;
    engine::Prefab profil;
    engine::Prefab settingsMesColonies;
    engine::Prefab convoiter;
    // Hidden while a battle started here runs, shown again at its end.
    engine::Ref<engine::Object> Carte, Canvas, Camera1, Camera2;

    common::ReponseServeur Tableau;
    bool recu = false;  // a reply has been applied

    void appliquer(const common::ReponseServeur& reponse);

    void Attaquer();
    void Decoloniser();
    void Espinionner();
    void MesColonies();
    void convoite();
    void voirProfil();
    void fermer();

  protected:
    // Run by the map, tied to this copy: a reply to a copy that a newer tap
    // destroyed fills nothing.
    engine::Routine Listeennemie(std::string url);
    engine::Routine premiereRequete(std::string url) override {
        return Listeennemie(std::move(url));
    }

  private:
    common::Valeur conquerant() const { return Tableau["conquerant"]; }
    void lancerCombat(int typecombat);
    // `chemin` then `id`, `cle` then `id_colonie`.
    std::string adresse(const char* chemin, const char* cle) const;
};

struct CombattantPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Combattant> popup;
};

// The popup's tree under `parent`: a world-space panel that lies flat under
// the map camera, hidden until the reply is in. References to templates and
// the world are set by the caller.
CombattantPrefab buildCombattant(engine::Scene& scene, engine::Object& parent);

}  // namespace warfare
