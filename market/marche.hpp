#pragma once
// Marche: the market. Three tabs, which the building detail panel's market
// buttons (and the screen's own tab buttons) show one at a time: other
// players' offers (list `echange`), the player's own open offers with the
// form that puts up a new one (list `vente`), and three purchase tiers of
// each resource, locked until the buildings they ask for are high enough.
// Without a market building a panel asks for one.
//
// Requests: POST "/marche?id=" the pseudo (the opening, with the overlay, and
// strictly more than every 18 seconds while the screen shows), the same with
// "&achat&type=<resource>&offre=<tier>" for a purchase, and with
// "&offrir&nombre_offre=..&type_offre=..&nombre_demande=..&type_demande=.."
// for an offer; each reply refreshes the whole screen. At each refresh it
// first makes a copy of the shown tab's list, which downloads its rows once
// and lives 20 seconds. The screen has no tab logic of its own: the tab
// shown decides which list is copied.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace market {

// One resource of the purchase tab: the names of its objects, the keys of
// its tier objects and its buy query.
struct RessourceMarche {
    const char* nom;       // in object names: "Cauris", "Or", "Fer", "Nourriture"
    const char* type;      // sent as `type`: "bois", "terre", "pierre", "nourriture"
    const char* bloquer;   // lock flag
    const char* quantite;  // quantity text
    const char* libelle;   // buy-button label
    struct Exigence {
        const char* objet;   // the text's name before the tier digit, e.g. "NiveauEntrepotCauris"
        const char* cle;     // its text in the tier object
        const char* niveau;  // the current level, under `marche`
        const char* requis;  // the required level, in the tier object
    } exigences[2];
};
extern const std::array<RessourceMarche, 4> kRessourcesMarche;

class Marche : public engine::Component {
  public:
    // fermer1 hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // Seconds on the engine clock.
    static constexpr double kIntervalle = 18.0;
    static constexpr double kVieListe = 20.0;
    static constexpr int kPaliers = 3;

    engine::Ref<engine::Object> MarcheParent;
    engine::Ref<engine::Object> MarcheEchangesParent;
    engine::Ref<engine::Object> MarcheVentesParent;
    engine::Ref<engine::Object> MarcheAchatParent;
    engine::Ref<engine::Object> MarcheEchangesPanel;
    engine::Ref<engine::Object> MarcheNiveauPanel;
    engine::Ref<engine::Text> MarcheNiveauMessageText;
    engine::Ref<engine::Text> MarcheEchangeButtonText;
    engine::Ref<engine::Text> MarcheVenteButtonText;
    engine::Ref<engine::Text> MarcheAchatButtonText;

    engine::Ref<engine::InputField> MarcheVenteNombreOffreInput;
    engine::Ref<engine::InputField> MarcheVenteNombreDemandeInput;
    engine::Ref<engine::Dropdown> MarcheVenteTypeOffreDropdownLabel;
    engine::Ref<engine::Dropdown> MarcheVenteTypeDemandeDropdownLabel;

    // One tier of one resource: `QuantiteAchat1CaurisText`,
    // `ButtonAchat1CaurisText`, `ButtonAchat1Cauris`, and the two requirement
    // texts (`NiveauEntrepotCauris1Text`, `NiveauMarcheCauris1Text`).
    struct Palier {
        engine::Ref<engine::Text> quantite;
        engine::Ref<engine::Text> libelle;
        engine::Ref<engine::Button> bouton;
        std::array<engine::Ref<engine::Text>, 2> exigences;
    };
    // By resource in kRessourcesMarche's order, then tier 1 to 3.
    std::array<std::array<Palier, kPaliers>, 4> paliers;

    engine::Prefab echange;
    engine::Prefab vente;
    engine::Ref<engine::Object> parentsEchange;
    engine::Ref<engine::Object> parentsVente;

    engine::Ref<engine::Text> Marchelogin;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;

    common::ReponseServeur Tableau;
    double temps = 0;
    bool test = false;

    void BtnAcheterCauris(const std::string& offre) { acheter(0, offre); }
    void BtnAcheterOr(const std::string& offre) { acheter(1, offre); }
    void BtnAcheterFer(const std::string& offre) { acheter(2, offre); }
    void BtnAcheterNourriture(const std::string& offre) { acheter(3, offre); }
    void BtnOffrir();
    void fermer();
    void fermer1();
    void fermerZimor();

    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;
    engine::Routine Marches(std::string url);

  private:
    common::RequeteServeur requete() const;
    void acheter(std::size_t ressource, const std::string& offre);
    engine::Ref<engine::Object> copier(const engine::Prefab& modele,
                                       const engine::Ref<engine::Object>& parent);
    // A list tab that shows holds a list: one shown again once its last copy
    // has gone gets a fresh copy at once, not at the next refresh.
    void garnir();
    // The offer-list copy of the opening, until the first refresh.
    engine::Ref<engine::Object> premiereCopie_;
    // The last copy of each list, until it goes.
    engine::Ref<engine::Object> derniersEchanges_;
    engine::Ref<engine::Object> dernieresVentes_;
};

// The purchase tab's tiers, by resource in kRessourcesMarche's order, then
// tier 1 to 3.
using PaliersMarche = std::array<std::array<Marche::Palier, Marche::kPaliers>, 4>;
// The quantity, button label and two requirement texts of every tier k from
// the member keyed k (as text) of `marche`; a missing one reads as empty text.
void ecrireTextesPaliers(const common::Valeur& marche, const PaliersMarche& paliers);

// What the market's lists hand their rows.
struct MarcheLiens {
    engine::Ref<engine::Text> Marchelogin;
    engine::Prefab profil;                // the seller's card
    engine::Ref<engine::Object> parents;  // where the rows open it
};

struct MarchePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Marche> marche;
};

// The screen's tree under `parent`, as "MarcheParent", hidden, its exchange
// tab shown; the tabs "MarcheEchangesParent", "MarcheVentesParent" and
// "MarcheAchatParent" are children of the root.
MarchePrefab buildMarche(engine::Scene& scene, engine::Object& parent,
                         const MarcheLiens& liens = {});

}  // namespace market
