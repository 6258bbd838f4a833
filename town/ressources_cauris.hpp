#pragma once
// RessourcesCauris: the panel of one resource field, a slot "1".."6" of one
// kind ("bois", "terre", "pierre", "nourriture"). The town view opens it with
// "/ressources/ressources?id=" and the pseudo; every later request goes to
// "/ressources/cauris?id=" with the pseudo: create, upgrade, cancel and finish
// the running upgrade, and the refresh every 59 seconds and when the running
// upgrade's countdown ends. Each request ends with "&type=" kind
// "&emplacement=" slot and shows the loading overlay. The reply's member named
// after the kind holds the field: a missing one shows the creation face.
//
// Closing destroys the copy (each tap makes a new one), and so does the
// construction gift when it shows. A field created here stands in the town
// once the server accepts it, and only when its slot has none yet.
#include <array>
#include <string>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"

namespace shell {
class PremiereRequete;
class Header;
}

namespace town {

class ExtendedFlycam;

class RessourcesCauris : public engine::Component {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    // Seconds on the engine clock between two refreshes.
    static constexpr double kIntervalle = 59.0;
    // How it gives way to the gift (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Detruire;

    // Texts of the existing field, always written; the running upgrade's, when
    // one runs; the cancel question's, when the reply asks it; the creation
    // face's. Each: the member of the field and the text's name.
    static const std::array<shell::ChampTexte, 16> kTextesChamp;
    static const std::array<shell::ChampTexte, 5> kTextesEncours;
    static const std::array<shell::ChampTexte, 3> kTextesAnnulation;
    static const std::array<shell::ChampTexte, 2> kTextesCreation;
    // The positions of the four costs (wood, earth, stone, food) in kTextesChamp.
    static constexpr std::array<size_t, 4> kCouts{3, 4, 5, 6};

    std::string Types;         // the kind, stored by every request
    std::string emplacements;  // the slot text, stored by every request
    int emplacement = 0;       // the slot as a number, set by the create button

    // The last reply applied, and the engine time its request was sent: the
    // origin of the countdown.
    common::ReponseServeur Tableau;
    double envoiTableau = 0;
    double temps = 0;  // engine time of the last refresh

    engine::Ref<shell::Header> header;  // handed by its row (Contexte::entete)
    engine::Ref<ExtendedFlycam> ExtendedFlycams;
    engine::Ref<engine::Object> FinirConctruction1;
    engine::Ref<engine::Text> ressourceslogin;
    engine::Ref<engine::Text> IdCauris;  // shows the field's id
    std::string idChamp;                 // the field's id as the last reply gave it, which the upgrade sends

    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<engine::Object> ExisteCaurisPanel, ExistePanel, CreationCaurisPanel,
        CaurisCreerFleche;
    engine::Ref<engine::Object> RessourceCaurisMessageInfoPanel, RessourceCaurisMessagedangerPanel;
    engine::Ref<engine::Button> RessourceCaurisButton;
    engine::Ref<engine::Text> RessourceCaurisCondition;
    engine::Ref<engine::Text> RessourceCaurisProdData;
    engine::Ref<engine::Text> CaurisInfosTemps;
    // Sufficiency marks of wood, earth, stone and food (`Valide1`..`Valide4`).
    std::array<engine::Ref<engine::Object>, 4> Valide, NonValide;

    std::array<engine::Ref<engine::Text>, 16> textesChamp;  // same order as kTextesChamp
    std::array<engine::Ref<engine::Text>, 5> textesEncours;
    std::array<engine::Ref<engine::Text>, 3> textesAnnulation;
    std::array<engine::Ref<engine::Text>, 2> textesCreation;


    // ---- buttons ----
    void BtnCreerCauris();
    void BtnCauris();
    void BtnAnnulerCauris();
    void BtnAnnulerCauris2();
    void BtnContinuerCauris();
    void finirCauris();
    void FermerZimor();
    void DestroyScriptInstance();

    // The field of the reply held (its member named after the kind).
    common::Valeur champ() const { return Tableau[Types]; }
    void appliquer(const common::ReponseServeur& reponse, double envoi);

  protected:
    void update() override;

  private:
    // Its first request, reached through the openers only, which tie it to
    // this copy (shell/popup_requete.hpp).
    friend class shell::PremiereRequete;
    // The opening request, which the town view runs as its own routine tied to
    // this copy: `url` the base address, path and pseudo, to which it adds
    // "&type=" `Type` "&emplacement=" `emplacement`.
    engine::Routine ListeRessourcesCauris(std::string url, std::string Type,
                                          std::string emplacement);
    engine::Routine premiereRequete(std::string url, std::string Type, std::string emplacement) {
        return ListeRessourcesCauris(std::move(url), std::move(Type), std::move(emplacement));
    }

    enum class Envoi { Liste, Creation };
    engine::Routine requete(std::string url, Envoi envoi);
    // A request to "/ressources/cauris?id=" with the pseudo, `suite` and the
    // kind and slot.
    // The field's request with what a button adds (a literal and a value,
    // encoded), then the kind and the slot.
    struct Ajout {
        const char* litteral;
        std::string valeur;
    };
    void envoyer(std::vector<Ajout> ajouts, Envoi envoi = Envoi::Liste);
    void rafraichir();
    void compteRebours();
    void appliquerExistant(const common::Valeur& f, const common::ReponseServeur& reponse);
    void placerChamp(const common::ReponseServeur& reponse);

    bool recu_ = false;             // a reply was applied
    bool finiPourTableau_ = false;  // the countdown's refresh went for this reply
};

struct RessourcesCaurisPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<RessourcesCauris> panneau;
};

// The panel's tree under `parent`, as "RessourcesCauris".
RessourcesCaurisPrefab buildRessourcesCauris(engine::Scene& scene, engine::Object& parent);

}  // namespace town
