#pragma once
// CarteEnnemis: the conquest map, on the map root "ConquerantCarte". The
// first time the map shows it sends POST "/conquerants?id=" with the pseudo,
// once for the life of the map, and places one marker, one name label and,
// for a colonised empire, one colony flag per empire at its anchors. A tap on
// a marker opens the target popup `Combattant` (warfare/combattant.hpp) at
// the scene's top level and runs its fetch, POST "/conquerants?id=" pseudo
// "&nom=" the marker's name; a tap on the ground "TerrainCarte" closes every
// target popup.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/audio_source.hpp"
#include "town/sources_audio.hpp"

namespace warfare {

// The marker of an empire: answers the tap ray; renamed after the empire.
class Ennemis : public engine::Component {};

// The name label under a marker.
class nomempire : public engine::Component {
  public:
    engine::Ref<engine::Text> NomEmpire;
};

class CarteEnnemis : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> Objet;  // the anchors, in order
    engine::Prefab _modele2;                         // marker (Ennemis)
    engine::Prefab _modele1;                         // name label (nomempire)
    engine::Prefab Colonies;                         // colony flag
    engine::Ref<engine::Object> conquerantMarents;   // parent of what is placed
    engine::Prefab ennemie;                          // target popup (Combattant)
    engine::Ref<engine::Text> login;                 // the current pseudo

    common::ReponseServeur Tableau;
    // Until the map's reply is in, the map is empty and taps are ignored; a
    // failed fetch leaves it so for the life of the map.
    bool recu = false;
    glm::vec3 current_position{0.0f};

    int m_AudioSourceCount = 2;
    engine::AudioClip m_Audio_Button1, m_Audio_Button2;
    town::SourcesAudio m_AudioSource;

    // A tap on the ray's object `objet` named `nom`, in the frame the primary
    // button went down: the marker's popup, or every popup closed.
    void afficher(const std::string& nom, engine::Object& objet);
    void afficher1(const std::string& nom, engine::Object& objet);

    void PlayOneShot(const engine::AudioClip& clip) {
        town::jouerSurSourceLibre(m_AudioSource, clip);
    }
    void PlaySoundButton1() { PlayOneShot(m_Audio_Button1); }
    void PlaySoundButton2() { PlayOneShot(m_Audio_Button2); }
    void PlaySound();
    // Destroys every target popup this map opened, hidden ones included: a
    // tap on the map and the camera switch do.
    void fermerCibles();

  protected:
    void start() override;
    void update() override;

  private:
    engine::Routine Myconquerants(std::string url);
    void placer();
    std::string pseudo() const;
    std::vector<engine::Ref<engine::Object>> cibles_;  // the target popups opened, until closed
};

// What the map's prefab wired.
struct CartePrefab {
    engine::Ref<engine::Object> racine;  // "ConquerantCarte", hidden
    engine::Ref<CarteEnnemis> carte;
};

// The map root with its ground, anchors, templates and the component; the
// popup template and the pseudo are the caller's to set.
CartePrefab buildCarteEnnemis(engine::Scene& scene, engine::Object& parent);

// Where the map camera starts: it shows every anchor.
struct VueCarte {
    glm::vec3 position;
    glm::vec3 angles;  // Euler angles, degrees
    float champ;       // vertical field of view, degrees
};
inline constexpr VueCarte kVueCarte{{2.0f, 86.6f, -36.0f}, {60.0f, 0.0f, 0.0f}, 20.0f};

// The anchors' world positions, in order.
const std::vector<glm::vec3>& ancresCarte();

}  // namespace warfare
