#pragma once
// Tchat: the chat screen, on `TchatParent`, with two tabs: the general chat,
// open to every player, and the alliance chat (social/tchat_alliance.hpp),
// open to members of an alliance. The general tab is the one shown when the
// screen first opens.
//
// The general chat sends POST "/tchat?id=" with the pseudo when the screen
// first opens, and the same with "&send&message=" and the input's text at
// each send (the input keeps its text); nothing else sends it. Its lines come
// through copies of its list: one at the opening, one each time strictly
// more than 18 seconds have passed while the screen shows (20 seconds of life
// each), and one that lives 0.1 seconds at each send. Every address it sends
// goes to the debug log, every request shows the overlay, and the overlay
// goes when the request ends, on a failure too. The last successful reply is
// kept: its `tchat`.`possederAlliance` lets the alliance tab open, or its
// `possedepasAllianceText` tells the player why not.
//
// The screen hides itself while the construction gift shows.
#include <optional>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace social {

class TchatAlliance;

class Tchat : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // Seconds on the engine clock.
    static constexpr double kIntervalle = 18.0;
    static constexpr double kVieListe = 20.0;
    static constexpr double kVieEnvoi = 0.1;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;

    using Objet = engine::Ref<engine::Object>;

    engine::Ref<engine::Text> tchatlogin;
    engine::Ref<engine::InputField> TchatTexteInput;
    // The general chat's list template and where its copies go.
    engine::Prefab discussion;
    Objet parentsDiscussion;
    // The tabs' objects. `TchatAlliance` is the object that carries the
    // alliance chat's component.
    Objet TchatGeneral, DiscussionTchatGeneral, TchatAlliance, DiscussionTchatAlliance;
    Objet Chargement;
    Objet MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    Objet FinirConctruction1;
    double temps = 0;
    bool test = false;
    // The last successful reply; none before the first.
    std::optional<common::ReponseServeur> Tableau;

    void General();
    void Alliance();
    // Opens the screen over what is open, on its alliance tab (the alliance
    // hub's chat button).
    void ouvrirSurAlliance();
    void BtnEnvoyer(const std::string& titre);
    void DestroyScriptInstance();
    engine::Routine Tchater(std::string url);

  protected:
    void start() override;
    void update() override;

  private:
    std::string adresse() const;
};

struct TchatLiens {
    engine::Ref<engine::Text> tchatlogin;
    engine::Ref<engine::Object> FinirConctruction1;
    // The profile card's template and where the rows open it.
    engine::Prefab profil;
    engine::Ref<engine::Object> parents;
};

struct TchatPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Tchat> tchat;
    engine::Ref<social::TchatAlliance> alliance;
};

// The screen under `parent` as "TchatParent", hidden, its general tab shown.
// The general chat's list downloads "tchat/discussion"; the alliance tab's
// list copy holds its lines ("tchat/discussionAlliance") beside its players
// online ("tchat/enLigne").
TchatPrefab buildTchat(engine::Scene& scene, engine::Object& parent, const TchatLiens& liens);

}  // namespace social
