#pragma once
// The rows of five of the running-actions screen's lists: constructions,
// resource-field upgrades, researches, hunts and convoys. Each is a list row
// that fills itself from its element when the list binds it and again in
// every frame. The servers' placeholder element (`nb` the text "0") shows
// the row's empty panel with " " + `aucune`; any other shows the data panel,
// every text a blank and the element's value (a missing value leaves the
// blank alone), and, for three of them, the picture of the element's `type`
// (another `type` leaves the picture as it was). The rows have no button;
// their highlight and selection do nothing.
#include <string>
#include <string_view>

#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace town {

class LigneActionEnCours : public shell::TableViewCell {
  public:
    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}

  protected:
    void update() override { Display(); }
    // Shows one of the two panels; true when the element holds data (the
    // texts are then to be written), false for the placeholder or no reply.
    bool panneaux(const engine::Ref<engine::Object>& donnees, const engine::Ref<engine::Object>& vide,
                  const engine::Ref<engine::Text>& texteVide) const;
    // " " + the element's value of `cle`.
    void ecrire(const engine::Ref<engine::Text>& texte, std::string_view cle) const;
    // Sets the picture when `sprite` is one.
    static void image(const engine::Ref<engine::Image>& image, const std::string* sprite);
};

class Construction : public LigneActionEnCours {
  public:
    engine::Ref<engine::Object> ConstructionEncoursPanel, AucuneConstructionEncoursPanel;
    engine::Ref<engine::Text> AucuneConstructionEncoursText, ConstructionTnomText,
        ConstructionTempsEncoursText, ConstructionDataText;
    engine::Ref<engine::Image> Construction_Image;

    // The building kinds' pictures.
    std::string Grenier = "batiment_silo", Entrepot = "batiment_entrepot", Loge = "batiment_loge",
                Assemblee = "batiment_laboratoire", FeuillesMedicinale = "batiment_solarium",
                Caserne = "batiment_caserne", Terrain = "batiment_terrain", Marche = "batiment_marche",
                Ambassade = "batiment_ambassade", Atelier = "batiment_atelier",
                Elevage = "batiment_etable", MaisonEsclave = "batiment_chambre_ouvrieres",
                MaisonSofas = "batiment_chambre_soldates", MaisonRoyale = "batiment_chambre_sexuees",
                ServiceSecret = "batiment_tour_espionnage", Feticheur = "batiment_dome";

    void Display() override;
    // The picture field of that building kind; null for any other text.
    const std::string* image(std::string_view type) const;
};

class Production : public LigneActionEnCours {
  public:
    engine::Ref<engine::Object> ProductionEncoursPanel, AucuneProductionEncoursPanel;
    engine::Ref<engine::Text> AucuneProductionEncoursText, ProductionnomText, ProductionEncoursQuiText,
        ProductiontempsEncoursText;
    engine::Ref<engine::Image> Production_Image;

    // The resources' pictures.
    std::string Cauris = "ressource_bois", Or = "ressource_terre", Fer = "ressource_pierre",
                Nourriture = "ressource_nourriture";

    void Display() override;
    const std::string* image(std::string_view type) const;
};

class Recherche : public LigneActionEnCours {
  public:
    engine::Ref<engine::Object> RechercheEncoursPanel, AucuneRechercheEncoursPanel;
    engine::Ref<engine::Text> AucuneRechercheEncoursText, RechercheNomText, RechercheEncoursQuiText,
        RechercheDataText;
    engine::Ref<engine::Image> Recherche_Image;

    // The research kinds' pictures.
    std::string Economie = "recherche_vitesse_de_ponte", Formation = "recherche_genetique",
                Sante = "recherche_prevention", Artisanat = "recherche_resistance_thoracique",
                Chefsdeguerre = "recherche_armes", Reproduction = "recherche_reproduction",
                Strategie = "recherche_vitesse_de_recherche", Communication = "recherche_communication",
                MoyenDeplacement = "recherche_vitesse_de_deplacement";

    void Display() override;
    const std::string* image(std::string_view type) const;
};

class Chasser : public LigneActionEnCours {
  public:
    engine::Ref<engine::Object> ChasseEncoursPanel, AucuneChasseEncoursPanel;
    engine::Ref<engine::Text> AucuneChasseEncoursText, ChasserVousAvezText, ChasserPourUneText,
        ChasserfinText;

    void Display() override;
};

class LivraisonEncours : public LigneActionEnCours {
  public:
    engine::Ref<engine::Object> LivraisonEncoursPanel, AucuneLivraisonEncoursPanel;
    engine::Ref<engine::Text> AucuneLivraisonEncoursText, CaurisNombreText, OrNombreText, FerNombreText,
        NourritureNombreText, LivraisonEncoursEnCoursText, LivraisonEncoursDebutText,
        LivraisonEncoursDebutData;

    void Display() override;
};

// The row templates, each named after its row type.
engine::Prefab ligneConstructionPrefab();
engine::Prefab ligneProductionPrefab();
engine::Prefab ligneRecherchePrefab();
engine::Prefab ligneChasserPrefab();
engine::Prefab ligneLivraisonEncoursPrefab();

}  // namespace town
