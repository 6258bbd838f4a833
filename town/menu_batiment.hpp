#pragma once
// What the building menu ring and the building detail panel share: the
// detail reply they hold, the demolish they both offer, the description
// popup, the service, training and breeding panels they open, and their
// sounds. Each derives its own screen from it.
//
// Demolish waits for the server: a reply without a danger or warning message
// undoes the building in the town and closes; a refusal keeps the building,
// stays open and shows the message (a failed request changes nothing).
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/audio_source.hpp"

namespace town {

class ExtendedFlycam;

class MenuBatiment : public engine::Component {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    common::ReponseServeur Tableau;  // the last detail reply
    std::string emplacements;        // the plot, 1 to 113, as decimal text
    std::string TypeBatiment1;       // the key of the last description (or research) opened
    double temps = 0;                // engine seconds at which `Tableau` arrived
    bool test = false;               // the next request shows `Chargement`

    engine::Ref<engine::Text> Assembleelogin;  // the current-pseudo text
    engine::Ref<ExtendedFlycam> ExtendedFlycams;
    engine::Ref<engine::Object> parents;  // where popups and panels are created
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> PannelAccepter;  // demolish confirmation
    engine::Prefab SettingsService, SettingEntrainements, Elevages, Information;

    int m_AudioSourceCount = 3;
    std::vector<engine::Ref<engine::AudioSource>> m_AudioSource;
    engine::AudioClip m_Audio_Button1, m_Audio_Button2, m_Audio_Button3;

    // ---- buttons ----
    void BtnDemolier();
    void BtnAnnuler();
    // The confirmation's button: the screen's own demolish.
    virtual void BtDemolirebatiments() = 0;
    void FermerZimor();
    void Btnescription();
    // The service panel for a weapon or research key.
    void BtAssemblee(const std::string& cle);
    // The training panel: started at once and left hidden, or shown.
    void BtEntrainer(const std::string& cle);
    void BtEntrainementCondition(const std::string& cle);
    void BtElevage(const std::string& animal);
    void DestroyScriptInstance();
    // The first sound source not playing plays `clip`; none free, nothing.
    void PlayOneShot(const engine::AudioClip& clip);
    // Empties the three clips: nothing plays afterwards.
    void PlaySound();

    // The building kind of the reply shown.
    virtual const std::string& typeCourant() const = 0;

  protected:
    // The training orders still waiting for their reply go with their opener,
    // whose routine carried it: nothing would destroy their hidden copies.
    void onDestroy() override;
    std::string pseudo() const;
    // `emplacements` as a plot, 1 to 113; 0 for any other text.
    long long plot() const;
    // base address + "/batiments/detailbatiments?id=" + pseudo.
    // With a flag such as "&action=construction".
    std::string adresseDetail(std::string_view drapeau = {}) const;
    // m_AudioSourceCount sources with linear roll-off, when there are none.
    void ajouterSources();
    // The demolish request for the plot; `effet` creates `modeleDelete`
    // where the building stood. The routine is the screen's own.
    engine::Routine Demolir(engine::Prefab effet);
    // The building object "B" + plot: under the town view's models when
    // there is a town view, anywhere in the scene otherwise; null if none.
    engine::Object* batimentVille() const;
    // The service panel for `cle` (the weapon button, the gating research).
    void ouvrirService(const std::string& cle);

  private:
    std::vector<engine::Ref<engine::Object>> ordres_;  // hidden training copies opened
};

// What both screens build alike under `parent`: the demolish confirmation
// (`taille` canvas pixels, hidden), the message panel and the three clips.
void construireDemolitionEtMessages(engine::Scene& scene, engine::Object& parent,
                                    MenuBatiment& menu, glm::vec2 taille);

}  // namespace town
