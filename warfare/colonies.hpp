#pragma once
// The colonies the empire holds.
//
// MesColoniesss: the screen; when it first shows it asks
// "/army/MesColonies?id=<pseudo>" once and shows the reply's success message
// alone, in green. Its lists show the colonies: a list of MesColonies rows
// (a colony and its tax) and, under ImpotsColonisations, a list of Colonies
// rows (a colony with its territory, resources, population and troops, and
// a button that frees it with a GET "/army/MesColonies?id=<id>&free=<colony>").
//
// SettingsMesColonies: the colony detail popup the conquest map opens, filled
// from element 0 of its reply.
//
// ImpotsColonisations: hands its colony to its liberations' list when it
// wakes, before that list builds its address.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/index_avatar.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/popup_requete.hpp"

namespace shell {
class TableView;
}

namespace warfare {

class MesColoniesss : public engine::Component {
  public:
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;
    engine::Ref<engine::Text> login;
    common::ReponseServeur Tableau;
    engine::Ref<engine::Object> Chargement;
    bool test = false;

  protected:
    void start() override;
    void update() override { test = false; }

  private:
    engine::Routine MesColonies(std::string url);
};

// A colony and its tax; the servers' placeholder (`nb` "0") shows the empty
// line. A real row leaves the panels as they are.
class MesColonies : public shell::TableViewCell {
  public:
    engine::Ref<engine::Text> AucunJoueurText;
    engine::Ref<engine::Object> ColonisationPanel, AucunPanel;
    engine::Ref<engine::Text> ColonisationNomEmpire, ColonisationDate, ColonisationCauris, ColonisationOr,
        ColonisationFer, ColonisationNourriture;
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> Avatars = shell::portraitsJoueur();

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override { logCellSetHighlighted(); }
    void SetSelected() override { logCellSetSelected(); }
    void Display() override;
    void voirProfil();

  protected:
    void update() override { Display(); }
};

// A colony held, with its button that frees it.
class Colonies : public shell::TableViewCell {
  public:
    engine::Ref<engine::Text> territoireData, caurisData, orData, ferData, nourritureData, territoireTitre,
        populationTitre, sofasTitre, populationData, sofasData, infoTroupes, JoueurNom, Colonie, ActionButtonText;
    engine::Ref<engine::Button> ActionButton, ProfilButton;
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> Avatars = shell::portraitsJoueur();

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override { logCellSetHighlighted(); }
    void SetSelected() override { logCellSetSelected(); }
    void Display() override;
    void voirProfil();
    void liberer();

  protected:
    void update() override { Display(); }
};

class SettingsMesColonies : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button hides its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::Text> territoireData, caurisData, orData, ferData, nourritureData, territoireTitre,
        KelbrinTitre, olbareaTitre, OrvanetTitre, YoltanTitre, BremutaTitre, RikkamTitre, VenhaldanTitre,
        KelbrinData, olbareaData, OrvanetData, YoltanData, BremutoData, RikkamData, VenhaldanData,
        populationTitre, sofasTitre, populationData, sofasData;

    engine::Routine ListeCombats(std::string url);
    void appliquer(const common::ReponseServeur& reponse);
    void DestroyScriptInstance();

  protected:
    engine::Routine premiereRequete(std::string url) override { return ListeCombats(std::move(url)); }
};

class ImpotsColonisations : public engine::Component {
  public:
    engine::Ref<engine::Text> TextExplicatonImpots, header;
    std::string id_colonie;
    // The liberations' list under it, set by the prefab.
    engine::Ref<shell::TableView> colonies;

    // Sets the list's colony; the list uses it when it next builds its address.
    void Colonies(const std::string& id);

  protected:
    void awake() override;
};

// The row templates.
engine::Prefab ligneMesColoniesPrefab();
engine::Prefab ligneColoniesPrefab();

// What the screen's lists are wired to: scene data.
struct MesColoniesLiens {
    engine::Ref<engine::Text> login;
    engine::Prefab profil;
    engine::Ref<engine::Object> parents;
    // The lists' server paths and the colony of the liberations' list.
    std::string lienMesColonies = "army/listeMesColonies";
    std::string lienColonies = "army/listeColonies";
    std::string id_colonie;
};

struct MesColoniesPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<MesColoniesss> ecran;
    engine::Ref<ImpotsColonisations> impots;
};

// The screen under `parent`, as "MesColoniesParent", hidden: its lists wake
// and download when it first shows.
MesColoniesPrefab buildMesColonies(engine::Scene& scene, engine::Object& parent, const MesColoniesLiens& liens);

struct SettingsMesColoniesPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<SettingsMesColonies> popup;
};
SettingsMesColoniesPrefab buildSettingsMesColonies(engine::Scene& scene, engine::Object& parent);

}  // namespace warfare
