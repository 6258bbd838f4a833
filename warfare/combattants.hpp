#pragma once
// The battle's fighters. Every figure carries ScriptTourabouMassa: it picks
// the nearest figure of the other side, turns to it, strikes when close,
// exchanges damage on contact (on the player's figure's side only, so once
// per contact), pushes its target, dies when its defence runs out (lowering
// its side's count and power in the battle) and takes the end pose the battle
// decides. Ennemi, on the battle object, spawns the enemy's side.
//
// All of it runs in the physics world's fixed steps, in the order the figures
// were made: the battle's world gives the same fight at any frame rate.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/world/animator.hpp"
#include "engine/world/contacts.hpp"
#include "engine/world/physics_world.hpp"

namespace warfare {

class Combat;
class Ennemi;

inline constexpr const char* kTagJoueur = "joueur";
inline constexpr const char* kTagEnnemi = "ennem";
// A dead figure goes 2.2 seconds after its death: 110 fixed steps.
inline constexpr int kPasDisparition = 110;

class ScriptTourabouMassa : public engine::Component,
                            public engine::ContactHandler,
                            public engine::FixedStepHandler {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<Combat> combats;
    engine::Ref<Ennemi> Ennemis;
    float radius = 5, power = 10, upforce = 3;
    engine::Prefab bigExploision;
    std::vector<engine::Ref<engine::Object>> target;
    std::string Typesofas;
    engine::Ref<engine::Object> thisTransform;
    float puissancedefense = 0;
    float puissanceAttaque = 0;
    float mins = 0;
    float puissancesmodifie = 0;
    long long nbre = 0;
    bool bools = false;

    bool joueur() const;
    bool premierPasFait() const { return premier_; }

    void fixedUpdate(double dt) override;
    void onCollisionEnter(const engine::Collision& collision) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void premierPas();
    void chercher();
    void viser();
    void recibler();
    void pousser();
    void drapeau(const char* nom, bool valeur);
    bool drapeau(const char* nom) const;
    bool premier_ = false;
    bool enregistre_ = false;
    int pasMort_ = -1;
};

class Ennemi : public engine::Component {
  public:
    // position1 … position7 and modele1 … modele7: index slot - 1.
    std::array<std::vector<engine::Ref<engine::Object>>, 7> position;
    std::array<engine::Prefab, 7> modele;
    engine::Ref<engine::Object> parents;
    engine::Ref<Combat> Combats;
    long long soldate = 0, fugasse = 0, feu = 0, concierge = 0, tueuse = 0, barbare = 0,
              artilleuse = 0, tank = 0;

    void Ennemis();
    long long* compte(std::string_view cle);
};

// The enemy's slots 1 to 7.
inline constexpr std::array<const char*, 7> kSlotsEnnemi{"tank",      "soldate", "fugasse", "feu",
                                                         "concierge", "tueuse",  "barbare"};

}  // namespace warfare
