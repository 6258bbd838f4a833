#pragma once
// SettingdetailarmeeBehaviourScript: the unit detail, one unit kind
// (common/types_unite.hpp) asked of "/army/detailarmy?id=" with the pseudo
// and "&nom=" with the key: its name, description, costs, upkeep, attack and
// defence, its counts in the three places and in all against its capacity,
// the diamond price of an instant recruitment, and the recruitment time,
// counting down while a recruitment runs. Its requests, all with "&nom=" and
// the key last:
//   recruitment "&recrutement=recrutement&type=" key "&nombre=" K.`nombre`;
//   instant recruitment "&instantane=recrutement&type=" ... the same;
//   the countdown's end "&type=" key "&nombre=" K.`nombre`, once per reply.
// Its buttons open the troop moves (warfare/my_armees.hpp, first request
// "/myarmy/deplacement?id=" run by this panel), the kind's description
// (shell/informations.hpp) and, for the workers and the seven bands, the
// weapon's service panel (town/settings_services.hpp).
//
// A template the army screen opens, running the first request itself. It
// fails silently (no log line, the overlay stays). Its close, message panel
// and countdown are the service panel's (town/detail_cle.hpp); it destroys
// itself while the construction gift is shown. A success writes
// K.`nourriture` into the header bar's food text.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/reponse_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "town/detail_cle.hpp"

namespace shell {
class PremiereRequete;
}

namespace warfare {

// The pictures of a kind: its place in `Sprites`, the building that houses
// it in `Maison`, its weapon in `Arme` (-1: the weapon picture is hidden).
struct ImagesUnite {
    std::string_view cle;
    int sprite;
    int maison;
    int arme;
};
inline constexpr std::array<ImagesUnite, 12> kImagesUnite{{
    {"ouvriere", 0, 0, -1},
    {"princesse", 1, 2, -1},
    {"prince", 2, 2, -1},
    {"feu", 3, 1, 0},
    {"concierge", 4, 1, 4},
    {"barbare", 5, 1, 3},
    {"soldate", 6, 1, 1},
    {"tueuse", 7, 1, 2},
    {"tank", 8, 1, 5},
    {"fugasse", 9, 1, 6},
    {"sanguinaire", 10, 1, -1},
    {"artilleuse", 11, 1, -1},
}};

// The key the weapon button hands the service panel: the band's weapon, the
// workers' own key, or "" for the four kinds without a weapon (and any other
// text).
std::string_view cleArmeUnite(std::string_view unite);

class SettingdetailarmeeBehaviourScript : public town::DetailCle {
  public:
    using Objet = engine::Ref<engine::Object>;
    using Texte = engine::Ref<engine::Text>;
    using Image = engine::Ref<engine::Image>;

    static constexpr long long kStadeArmee = 6;

    std::string noms;   // the key shown, set as each request goes out
    std::string noms1;  // the key handed to the last sub-panel opened
    // True from creation; only the countdown's end clears it, so until then
    // every request shows the overlay.
    bool test = true;
    Texte Armeelogin;

    Texte SofasInputHeader, SofasInputText, SofasTextCoutNour, SofasTextCoutConso, NDiamantText,
        capaciteText, nombretotalText, NbLogeText, NbAssembleeText, NbTerritoireText,
        SofasTextHorloge, SofasTextParticularitesAttaque, SofasTextParticularitesDefence,
        SofasRegisterButtonText;
    Image Sofas, MaisonImage, Armes;
    std::vector<std::string> Sprites;  // by kImagesUnite::sprite (12)
    std::vector<std::string> Maison;   // 0 the workers', 1 the warriors', 2 the royal chamber
    std::vector<std::string> Arme;     // by kImagesUnite::arme (7)
    Objet TutoArmeOuvrierFleche, TutoArmeOuvrierEffect;
    // Shown only for the kinds that have a weapon key.
    Objet BtArmesButton;

    engine::Prefab MyArmee, Information, SettingsService;
    Objet parents;

    void appliquer(const common::ReponseServeur& reponse);

    // ---- buttons ----
    void BtValide();
    void BtIntantane();
    void BtDeplacer();
    void Btnescription();
    void BtArmes();

    // The member of the reply named by the key shown.
    common::Valeur unite() const { return Tableau[noms]; }

  protected:
    void start() override;
    void update() override;

  private:
    // Its first request, reached through the openers only, which tie it to
    // this copy (shell/popup_requete.hpp).
    friend class shell::PremiereRequete;
    // url: base address + "/army/detailarmy?id=" + pseudo and the request's
    // own pairs; "&nom=" + `cle` follows.
    engine::Routine Listearmy(std::string url, std::string cle);
    engine::Routine premiereRequete(std::string url, std::string cle) {
        return Listearmy(std::move(url), std::move(cle));
    }

    std::string pseudo() const;
    void recruter(const char* drapeau);
    bool recu_ = false;        // a reply is held
    bool finEnvoyee_ = false;  // the countdown's end went out since the last reply
};

struct SettingdetailarmeePrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<SettingdetailarmeeBehaviourScript> panneau;
};
// The panel under `parent`, hidden (the army screen shows it).
SettingdetailarmeePrefab buildSettingdetailarmee(engine::Scene& scene, engine::Object& parent);

}  // namespace warfare
