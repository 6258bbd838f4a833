#pragma once
// AttaquerBehaviour: the attack panel of a battle object, beside its Combat.
// It fetches the bands the player may send ("/ennemies?id=..."), locks the
// bands the server marks, opens the slider popup PanelDetailSofas for a band,
// and sends the attack ("/ennemies/attaques?id=..." or, for a liberation,
// "/colonisations/decoloniser?id=..."). The server's acceptance sets the
// battle's `ok` and `id_attaque`, and the battle asks for the powers.
//
// The profile and the enemy rows open a copy of the battle template through
// ouvrirPopup: this panel is the copy's popup side, its first request the
// fetch, and the opener's identifier and colony become the battle's.
#include <array>
#include <cstdint>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "shell/popup_requete.hpp"

namespace warfare {

class Combat;

// One band of the troop choice: the `Changeslider` index k (1 to 7) is the
// entry k - 1; `compteur` is the battle's `SofasNbres` element it writes.
struct BandeChoix {
    const char* cle;
    int compteur;
};
inline constexpr std::array<BandeChoix, 7> kBandesChoix{{
    {"soldate", 6},
    {"fugasse", 1},
    {"feu", 2},
    {"concierge", 4},
    {"barbare", 3},
    {"tueuse", 5},
    {"tank", 0},
}};

class AttaquerBehaviour : public engine::Component, public shell::PopupRequete {
  public:
    // Without a battle beside it, its close hides it (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // Lock markers and band buttons, in the order soldate, fugasse, feu,
    // concierge, barbare, tueuse (KelbrunLock, RikkamLock, OlbarekLock,
    // VenhaldLock, BremutoLock, YoltanLock; tank has none).
    std::array<engine::Ref<engine::Object>, 6> verrous;
    std::array<engine::Ref<engine::Button>, 6> boutons;
    // The captions of the seven band buttons, in the order of kBandesChoix:
    // the band's name in the fetch reply, and its count when the reply gives
    // one.
    std::array<engine::Ref<engine::Text>, 7> legendes;
    // The chosen counts (the AttaqueSofasde…InputPlaceholder fields), in the
    // order of kBandesChoix: soldate, fugasse, feu, concierge, barbare,
    // tueuse, tank.
    std::array<long long, 7> choisis{};
    std::string IdMembre;
    engine::Prefab panelDetailSofas;
    engine::Ref<engine::Object> parents;
    int lieu = 0;
    engine::Ref<engine::Object> Chargement;
    common::ReponseServeur obj;
    common::ReponseServeur objs;
    engine::Ref<Combat> combat;
    engine::Ref<engine::Object> PanelVie;
    engine::Ref<engine::Object> PanelChoixSofas;
    // Where a refused attack's message shows (the battle's message panel).
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;

    // The fetch, to a complete address; a routine of its caller.
    engine::Routine Attaquer(std::string adresse);
    void Changeslider(int k);
    void BtnAttaquer(const std::string& inutilise);
    void ForceInterventionAttaquer(const std::string& titre);
    void Fermer();
    void BtnDecoloniser() {}
    void BtnClosInfoDecoloniser() {}
    void FermerZimor() {}

    // The chosen count of the band at that kBandesChoix position.
    long long choisi(std::string_view cle) const;
    // Whether a place button can do without its own fetch of `adresse`: true
    // for the first place choice after the opener's fetch of that address (a
    // row's or a card's, on its way or applied), false for every later one,
    // which fetches again so that the troop choice reads the server's answer
    // of now (after a refused attack, its locks, maxima and colony).
    bool prendreFetchOuvreur(const std::string& adresse);
    // Shown while the fetch reply offers a decolonisation choice (its
    // `message.colonie`).
    engine::Ref<engine::Object> ForceInterventionButton;

  protected:
    void awake() override;
    void start() override;
    engine::Routine premiereRequete(std::string url) override {
        fetchOuvreur_ = true;
        return Attaquer(std::move(url));
    }
    void ouvertAvec(std::string_view id, std::string_view colonie) override;

  private:
    friend struct FetchEnCours;
    void appliquerFetch(const common::ReponseServeur& reponse);
    std::string fetchAdresse_;  // the last fetch started
    unsigned fetchNumero_ = 0;  // counts the fetches started
    bool fetchEnCours_ = false;
    bool fetchApplique_ = false;
    bool fetchOuvreur_ = false;  // the opener fetched, and no place button has yet
    bool dejaDemande(const std::string& adresse) const;
    engine::Routine requeteAttaque(std::string adresse);
    void prendreCombat();
};

class PanelDetailSofas : public engine::Component {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    engine::Ref<engine::Text> Titre;
    engine::Ref<engine::Text> NbreSofas;
    engine::Ref<engine::Slider> AttaqueSofasdeSlider;
    long long nbreTotalSofas = 0;
    int typesofas = 0;
    engine::Ref<AttaquerBehaviour> att;

    void OnchangeSilder();
    void Quitter();
    // "value/maximum", both as number texts.
    std::string texteCompte() const;
};

struct PanelDetailSofasPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<PanelDetailSofas> panel;
};
PanelDetailSofasPrefab buildPanelDetailSofas(engine::Scene& scene, engine::Object& parent);
engine::Prefab panelDetailSofasPrefab();

}  // namespace warfare
