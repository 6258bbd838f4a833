#pragma once
// The colonisation the player suffers.
//
// InfoColonisation: the screen with the server's common report and a rebel
// button; it asks "/army/infoColonisation?id=<pseudo>" when it first shows
// (with its overlay), then every 5 seconds while shown (without), and the
// rebel button asks the same address followed by "&rebellion".
//
// InfosColonisation: the list row of one colonisation holding the player, with
// its own rebel button (a GET, its messages on the list's panel) and the
// coloniser's profile.
#include <array>
#include <string>
#include <string_view>

#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/index_avatar.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace warfare {

class InfoColonisation : public engine::Component {
  public:
    engine::Ref<engine::Text> InfoColonisationRapportCommun;
    engine::Ref<engine::Text> InfoColonisationSeRebelleButtonText;
    engine::Ref<engine::Text> infoColonisationlogin;
    engine::Ref<engine::Object> Chargement;
    double temps = 0;
    bool test = false;

    static constexpr double kIntervalle = 5.0;

    engine::Routine Info(std::string url);
    void BtnSeRebelle();

  protected:
    void start() override;
    void update() override;

  private:
    std::string adresse(std::string_view drapeau = {}) const;  // with a flag such as "&rebellion"
};

class InfosColonisation : public shell::TableViewCell {
  public:
    engine::Ref<engine::Text> impot, Troupespresntes, cauris, orText, fer, nourriture, InfosNomEmpire,
        InfosColonisationText;
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> Avatars = shell::portraitsJoueur();

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override { logCellSetHighlighted(); }
    void SetSelected() override { logCellSetSelected(); }
    void Display() override;
    void liberer();
    void voirProfil();

  protected:
    void update() override { Display(); }
};

engine::Prefab ligneInfosColonisationPrefab();

// What the screen and its list are wired to: scene data.
struct InfoColonisationLiens {
    engine::Ref<engine::Text> login;
    engine::Prefab profil;
    engine::Ref<engine::Object> parents;
    std::string lien = "Colonisations/InfoColonies";
};

struct InfoColonisationPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<InfoColonisation> ecran;
};

// The screen under `parent`, as "InfColonisationParent", hidden.
InfoColonisationPrefab buildInfoColonisation(engine::Scene& scene, engine::Object& parent,
                                             const InfoColonisationLiens& liens);

}  // namespace warfare
