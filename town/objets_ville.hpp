#pragma once
// The objects the town view places, each following the town snapshot on its
// own 5-second clock, started when it first becomes active: a building shows
// as many of its level parts as its level, a lock leaves once its plot or
// field opens, a field refreshes its label and produce marker (and moves its
// farmer on food fields), a training figure leaves when its training ends.
// None of them changes the snapshot; parts are only ever turned on.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace town {

class ExtendedFlycam;

// The floating level label; its owners write the text.
class NiveaubatiementScript : public engine::Component {
  public:
    engine::Ref<engine::Text> niveaubatiements;
    void ecrire(const std::string& texte) {
        if (niveaubatiements) niveaubatiements->text = texte;
    }
    std::string texte() const { return niveaubatiements ? niveaubatiements->text : ""; }
};

class MaisonRoyalBehaviourScript : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> objets;  // level parts, in the order they appear
    engine::Ref<engine::Text> login;
    long long Emplacement = 0;
    long long emplacementniveau = 0;
    engine::Ref<ExtendedFlycam> ExtendedFlycams;
    engine::Ref<NiveaubatiementScript> niveaubatiementScript;
    std::string nom;
    double temps = 0;

    // Label := level; the first `level` parts shown (all past their number).
    void Maison(long long niveau);
    // The number of parts shown.
    int partiesVisibles() const;

  protected:
    void start() override;
    void update() override;

  private:
    void montrer(long long niveau);
};

class CadenasScript : public engine::Component {
  public:
    engine::Ref<engine::Text> login;
    long long Emplacement = 0;                    // plot, or field slot; 0 never leaves
    std::string types = "A";                      // "c", "m", "f", "n" for a field lock
    engine::Ref<ExtendedFlycam> ExtendedFlycams;  // none for a lock placed by hand
    double temps = 0;

  protected:
    void start() override;
    void update() override;

  private:
    bool avecVille_ = false;
};

class RessourcesScript : public engine::Component {
  public:
    engine::Ref<ExtendedFlycam> ExtendedFlycams;
    std::string types;  // "C", "m", "f", "n"
    long long j = 0;    // slot 1 to 6
    double temps = 0;
    engine::Ref<NiveaubatiementScript> niveaubatiementScript;
    engine::Ref<engine::Object> cultivateur;  // the farmer of a food field
    float speed = 0.12f;
    glm::vec4 materielinitial{1.0f};
    glm::vec3 tailleinitial{1.0f};

  protected:
    void start() override;
    void update() override;

  private:
    void pasCultivateur(float portee);
};

class EntrainementScript : public engine::Component {
  public:
    engine::Ref<ExtendedFlycam> extendedFlycam;
    long long j = 0;  // plot

  protected:
    void update() override;
};

}  // namespace town
