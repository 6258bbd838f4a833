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
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/world/animator.hpp"
#include "engine/world/contacts.hpp"
#include "engine/world/physics_world.hpp"

namespace warfare {

class Combat;
class Ennemi;

class ScriptTourabouMassa;

// The battle's fighters, both sides, in the order they were made, and where
// they stand. A fighter's nearest opponent is looked for in a grid of where
// the opponents stand, under boxes of 2, 4, 8... cells a side that each know
// how many figures they hold and the bounds of where these stand: the search
// goes down the nearest boxes first and leaves out every empty box and every
// box farther than the best found so far, so that a figure whose nearest
// opponent stands far off passes the empty field between in a few boxes. The
// grid is made at most once for the steps' rules and once for their contacts
// in each fixed step (the bodies move in between); outside the fixed steps,
// where code may place figures at will, a search reads every figure.
class Melee {
  public:
    // Keeps the fighter in the battle's list, once; the order of the calls is
    // the order that breaks ties.
    void inscrire(ScriptTourabouMassa& combattant);
    // A fixed step begins: figures stand still until its bodies move.
    void debutPas();
    // Out of the fixed steps.
    void finPas();
    // The nearest live figure of one side (tag) to `ici`: the one made first
    // of those at the nearest distance; nullptr when none is live. `contact`
    // says the search comes from a contact (after the step's bodies moved).
    engine::Object* plusProche(std::string_view tag, glm::vec3 ici, bool contact, float& distance);
    // Fighters listed whose object is still live.
    size_t vivants() const;

  private:
    struct Place {
        glm::vec3 position;
        engine::Object* objet;
        uint32_t ordre;
    };
    // Where the figures of a box stand, on the ground's plane (x, z).
    struct Boite {
        glm::vec2 bas, haut;
        uint32_t nombre = 0;
    };
    struct Grille {
        int nx = 0, nz = 0;
        std::vector<uint32_t> debuts;  // per cell, into places; one more at the end
        std::vector<Place> places;     // by cell, in the order of the list within a cell
        // niveaux[0] per cell, niveaux[k] per box of 2^k cells a side, up
        // to the one box over the whole grid; tailles[k] its boxes a side.
        std::vector<std::vector<Boite>> niveaux;
        std::vector<glm::ivec2> tailles;
        bool faite = false;
    };
    struct Camp {
        std::string tag;
        Grille pas, contacts;
    };
    void faire(Grille& g, std::string_view tag);
    engine::Object* chercher(const Grille& g, glm::vec3 ici, float& distance) const;
    engine::Object* parcourir(std::string_view tag, glm::vec3 ici, float& distance) const;

    std::vector<engine::Ref<engine::Object>> liste_;
    std::vector<Camp> camps_;
    bool enPas_ = false;
};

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
    void chercher(bool contact = false);
    void viser();
    void recibler(bool contact = false);
    void pousser();
    void drapeau(const char* nom, bool valeur);
    bool drapeau(const char* nom) const;
    bool premier_ = false;
    bool enregistre_ = false;
    bool inscrit_ = false;
    friend class Melee;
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
