#pragma once
// The market's two row types, cells of the list view. The offer row
// `MarcheEchangeBehaviourScript` shows another player's offer: the seller and
// his empire and alliance, the amounts offered and asked for with their
// resources, how long it runs, and the accept button while both of the
// player's stocks allow it (otherwise the reason); the servers' placeholder
// element (integer `nbOffre` 0) shows the empty-list line. The own-sale row
// `MarcheventeBehaviourScript` shows one of the player's open offers with its
// cancel button; it has no empty-list form. Both refill their texts in every
// frame, each text then beginning with a blank.
//
// Requests, run on the row: accept GET "/marche?id=" row `id`
// "&accepter_offre=" row `accepter_offre`; cancel GET "/marche?id=" row `id`
// "&annuler=" row `id_Vente`; the seller's card POST "/membres?id=" row `moi`
// "&nom=" row `vendeur` (the card's own request, opened from the row).
#include <array>
#include <string>

#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace market {

// What both rows share: the two resource pictures and their sprites.
class LigneMarche : public shell::TableViewCell {
  public:
    engine::Ref<engine::Image> m_image1;  // the resource offered
    engine::Ref<engine::Image> m_image2;  // the resource asked for
    std::string m_cauris = "RessourceBois";
    std::string m_or = "RessourceTerre";
    std::string m_fer = "RessourcePierre";
    std::string m_norriture = "RessourceNourriture";

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override { logCellSetHighlighted(); }
    void SetSelected() override { logCellSetSelected(); }

  protected:
    // The sprite of resource word `mot` ("bois", "terre", "pierre",
    // "nourriture"); any other word leaves the picture as it was.
    void imageRessource(const engine::Ref<engine::Image>& image, const std::string& mot) const;
    void imagesRessources(const common::Valeur& element) const;
};

class MarcheEchangeBehaviourScript : public LigneMarche {
  public:
    engine::Ref<engine::Object> EchangePanel;
    engine::Ref<engine::Object> AucuneOffrePanel;
    engine::Ref<engine::Text> AucuneOffreText;
    engine::Ref<engine::Text> Dure;
    engine::Ref<engine::Text> NombrePropose;
    engine::Ref<engine::Text> NombreDemande;
    engine::Ref<engine::Text> Empire;
    engine::Ref<engine::Text> Alliance;
    engine::Ref<engine::Text> Joueur;
    engine::Ref<engine::Text> Bouton;
    engine::Ref<engine::Text> ConditionTeext;
    engine::Ref<engine::Button> accepteroffre;
    engine::Ref<engine::Button> nomJoueur;
    engine::Ref<engine::Image> m_avatar;
    std::array<std::string, 6> Avatars{"Avatar1", "Avatar2", "Avatar3",
                                       "Avatar4", "Avatar5", "Avatar6"};

    void Display() override { remplir(false); }

    void accepter();
    void voirProfil();

  protected:
    void update() override { remplir(true); }

  private:
    // `parImage`: the per-frame refill, which writes every text after a blank,
    // leaves the condition's text and the resource pictures alone.
    void remplir(bool parImage);
};

class MarcheventeBehaviourScript : public LigneMarche {
  public:
    engine::Ref<engine::Text> UneOffre;
    engine::Ref<engine::Text> contre;
    engine::Ref<engine::Text> UneOffreData;
    engine::Ref<engine::Text> contreData;
    engine::Ref<engine::Text> Annuler;
    engine::Ref<engine::Button> AnnulerVenteButton;

    void Display() override;

    void AnnulerV();

  protected:
    void update() override { ecrireTextes(" "); }

  private:
    void ecrireTextes(const std::string& avant);
};

// The row templates, named after their row types.
engine::Prefab ligneEchangePrefab();
engine::Prefab ligneVentePrefab();

}  // namespace market
