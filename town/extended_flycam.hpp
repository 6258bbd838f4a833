#pragma once
// ExtendedFlycam: the town view. It fetches the town snapshot
// ("/empire?id=" with the pseudo), builds the town from it once, keeps it
// current with a 5-second refresh that only replaces `Tableau`, and offers
// the placement operations that panels and the town's own objects call.
//
// The build runs on the first successful snapshot reply, start or refresh,
// while the town is not built: a failed start request does not leave the town
// unbuilt for the run.
//
// The town is one player's: when the current pseudo becomes another player's
// (a later login, after a logout), the view forgets that town, everything it
// placed and its snapshot, asks for the new player's at once and builds
// from it; a reply asked for the player before is dropped.
#include "shell/ecran_pages.hpp"
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "common/types_ville.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/audio_source.hpp"
#include "engine/world/contacts.hpp"

namespace shell {
class Header;
}

namespace town {

class ChoixBatiements;
class LesParticules;
class NiveaubatiementScript;
class SettingsDetailBatimentMin;
class TimerBatment;

class ExtendedFlycam : public engine::Component, public engine::ContactHandler {
  public:
    engine::Ref<engine::Text> empirelogin;
    std::vector<engine::Ref<engine::Object>> Batiment;    // plot anchors, index plot - 1
    std::vector<engine::Ref<engine::Object>> Indicateur;  // free-plot markers, index plot - 1
    std::vector<engine::Ref<engine::Object>> Cauris, Or, Fer,
        Nourriture;  // field anchors, index slot - 1
    // The templates by name: the building models (common::TypeBatiment's
    // `modele`), the field objects, produce markers and harvest effects
    // (common::TypeRessource's), and the training figures by training key.
    std::map<std::string, engine::Prefab, std::less<>> modeles;
    engine::Prefab LockModele, niveaubatiementScript, limModele, timerBatmentModele, marchescript;
    engine::Prefab SettingsDetailBatiments, ChoixBatiement, RessourcesCauriss;
    engine::Ref<engine::Object> MaisonParent, RessourceParent, parents;
    // The town's effects: the particle systems of every model placed join
    // their groups there.
    engine::Ref<LesParticules> particules;
    // The prediction-bonus screen, whose pages a tap on a being shows.
    engine::Ref<shell::EcranAPages> settingsPrediction;
    int m_AudioSourceCount = 2;
    engine::AudioClip m_Audio_Button1, m_Audio_Button2;
    std::vector<engine::Ref<engine::AudioSource>> m_AudioSource;

    common::ReponseServeur Tableau;
    bool instantaneRecu = false;  // false until a first snapshot reply
    bool construite = false;      // the town's objects were built
    double temps = 0;             // engine time of the last snapshot request
    engine::Ref<shell::Header> header;  // handed by its row (Contexte::entete)
    glm::vec3 current_position{0.0f};
    std::string noms, Types;

    // The record of a plot (1 to 113), read by position; missing (an empty
    // record: a free, locked plot) outside the range, past the reply's end,
    // or where the member there is no plot record.
    common::Valeur enregistrement(long long plot) const;
    // The field record of a field letter ("C", "m", "f", "n") and slot.
    common::Valeur champ(std::string_view lettre, long long slot) const;
    // The anchor of a plot, or of a resource kind's slot; null out of range.
    engine::Object* ancre(long long plot) const;
    engine::Object* ancreChamp(std::string_view cle, long long slot) const;

    // ---- taps (the pointer step runs in update(), after the refresh check) ----
    // The dispatch on the object named `nom` at `positions`; it acts only on
    // the frame of a press.
    void afficher(const std::string& nom, glm::vec3 positions);
    // On a press, destroys every open building menu ring.
    void afficher1(const std::string& nom, glm::vec3 positions);
    // The first of the audio sources not playing plays `clip`; none free, it
    // is dropped.
    void PlayOneShot(const engine::AudioClip& clip);
    void PlaySoundButton1() { PlayOneShot(m_Audio_Button1); }
    void PlaySoundButton2() { PlayOneShot(m_Audio_Button2); }
    // Silences the town's clicks for good.
    void PlaySound();
    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    // ---- placement operations (they send nothing) ----
    void AfficherBatiments(long long plot, std::string_view kind);
    void AfficherConstruction(long long plot, long long secondes);
    void AfficherRessources(std::string_view kind, long long slot);
    // Whether this view's field object of kind `lettre` stands, shown, on `slot`.
    bool champPlace(std::string_view lettre, long long slot) const;
    void AffichesRessources(std::string_view lettre, long long slot, NiveaubatiementScript* label);
    void EntrainementAffiche(long long plot, std::string_view cle, long long secondes);
    bool Entrainement(long long plot) const;
    int DestoryCle(long long plot) const;
    bool ChampNourriture(long long slot) const;
    // The live objects tagged `tag`, as the scene found them when first asked
    // in this frame: the sites that start together each ask, and each one's
    // workers would otherwise send the next one through the whole tree
    // again. Valid until the next call.
    const std::vector<engine::Ref<engine::Object>>& tagues(std::string_view tag);
    // Closes every building ring this view opened, by the ring's own close:
    // a new tap, a press that opens nothing, and the camera switch do.
    void fermerAnneaux();

  protected:
    void start() override;
    void update() override;

  private:
    engine::Routine Instantane(bool premiere);
    // Another player's town goes: the menus this view opened close, the
    // objects it placed go, every free-plot marker shows again and the
    // snapshot is empty until the next player's comes.
    void oublierJoueur();
    std::string joueur_;  // the player whose town this is
    engine::Routine MyRessources(std::string url);
    void pointeur();
    void complet(const std::string& nom, glm::vec3 positions);
    // A being opens its page when the press that met it ends without
    // becoming a drag (the camera's): -1, or the page pressed.
    void relacherEtre();
    void ouvrirEtre(size_t page);
    int etrePresse_ = -1;
    glm::vec2 etrePressePosition_{0.0f};
    void clic() { PlayOneShot(m_Audio_Button2); }
    std::string pseudo() const { return empirelogin ? empirelogin->text : std::string(); }
    void ouvrirChamp();
    void ouvrirAnneau(const std::string& plot, glm::vec3 positions, const std::string& kind);
    void ouvrirChoix(const std::string& plot, glm::vec3 positions);
    void recolter(const common::TypeRessource& kind, int slot, glm::vec3 ancre);
    void construire();
    engine::Object* copier(const engine::Prefab& modele, engine::Object* parent, glm::vec3 position,
                           float rotationY = 0);
    NiveaubatiementScript* etiquette(glm::vec3 position, const std::string& texte);
    void cadenas(glm::vec3 position, int emplacement, std::string_view types);
    void figure(long long plot, std::string_view cle, glm::vec3 position);
    TimerBatment* compteRebours(glm::vec3 position, long long secondes);
    void champObjet(const common::TypeRessource& kind, int slot, glm::vec3 ancre,
                    NiveaubatiementScript* label);

    // The menus this view opened, until they close: the build menu (at most
    // one) and the rings.
    engine::Ref<ChoixBatiements> choix_;
    std::vector<engine::Ref<SettingsDetailBatimentMin>> anneaux_;
    // One countdown per plot under construction (the sites are "CC" + plot).
    std::map<long long, engine::Ref<TimerBatment>> comptesConstruction_;
    struct Tagues {
        std::string tag;
        uint64_t trame = 0, changements = 0;
        bool lu = false;
        std::vector<engine::Ref<engine::Object>> objets;
    } tagues_;
};

}  // namespace town
