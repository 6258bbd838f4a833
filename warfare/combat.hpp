#pragma once
// Combat: the battle, the one piece of game logic the client runs itself. A
// starter (the map's target popup and marker, the rival king, the profile and
// the enemy rows through the attack popup, the re-attack button) makes a copy
// of the battle template, sets who attacks which colony and why
// (`typecombat`), and shows it. Stages: place choice, troop choice (the
// attack panel, AttaquerBehaviour), the server's acceptance (`ok`), the power
// request, both sides spawned (`BtnQuorrinu` here, Ennemi for the enemy), the
// fight, the provisional outcome, the result request and the result panels.
//
// The battle world moves only in the physics world's fixed steps: the
// fighters' rules and motion, the contacts and pushes, and this battle's
// count of the fight's 20 seconds, counted in steps from the power request;
// the power reply too is applied at the first fixed step after it arrives.
// So the same reply in the same step gives the same fight at any frame rate.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world/audio_source.hpp"
#include "engine/world/physics_world.hpp"
#include "warfare/combattants.hpp"

namespace warfare {

class AttaquerBehaviour;
class Ennemi;

// `TypeCombat`: the battle's purpose.
enum TypeCombat : int {
    kAttaqueEmpire = 1,
    kLiberation = 2,
    kRoiRival = 3,
    kValidationEnnemi = 4,
};

// `CodeSofas`: a band's letter, its key, the player's slot and the enemy's.
struct CodeSofas {
    const char* lettre;
    const char* cle;
    int slotJoueur;
    int slotEnnemi;
};
inline constexpr std::array<CodeSofas, 7> kCodesSofas{{
    {"a", "tank", 1, 1},
    {"b", "fugasse", 2, 3},
    {"z", "feu", 3, 4},
    {"d", "concierge", 4, 5},
    {"e", "barbare", 5, 7},
    {"f", "tueuse", 6, 6},
    {"g", "soldate", 7, 2},
}};

// How many figures a count gives and what each is worth: 6 or more give 6
// figures worth n / 6, 1 to 5 give n figures worth 1, 0 or less none.
struct Figures {
    int nombre;
    long long valeur;
};
inline Figures figuresPour(long long n) {
    if (n >= 6) return {6, n / 6};
    if (n >= 1) return {static_cast<int>(n), 1};
    return {0, 0};
}

// The fight's length: 20 seconds, in fixed steps.
inline constexpr int kPasCombat = 1000;
static_assert(kPasCombat * engine::Scene::kFixedStep > 19.99 &&
              kPasCombat * engine::Scene::kFixedStep < 20.01);

// Which of the four objects a battle hides were on when it started: cancel
// shows those again, whatever the starter did.
struct VuesMasquees {
    bool relevees = false;
    bool carte = false, canvas = false, camera1 = false, camera2 = false;
};

// The count of a band key on one side of the battle (the player's `Combat`,
// the enemy's `Ennemi`, which hold one field per key); nullptr for another key.
template <class Camp>
long long* compteDeBande(Camp& camp, std::string_view cle) {
    if (cle == "soldate") return &camp.soldate;
    if (cle == "fugasse") return &camp.fugasse;
    if (cle == "feu") return &camp.feu;
    if (cle == "concierge") return &camp.concierge;
    if (cle == "tueuse") return &camp.tueuse;
    if (cle == "barbare") return &camp.barbare;
    if (cle == "artilleuse") return &camp.artilleuse;
    if (cle == "tank") return &camp.tank;
    return nullptr;
}

class Combat : public engine::Component, public engine::FixedStepHandler {
  public:
    // Its close button (the troop choice's) destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    engine::Ref<engine::Object> VictoireAttaque, DefaitAttaque, PanelVictoireDefaite,
        PanelChoxSofas, PanelRapport;
    std::string login;
    std::string idcolonie;
    engine::Ref<engine::Text> victoire, defaites, messageVictoire, messagedefaite;
    std::string nomjoueur, nomennemi;
    std::array<engine::Ref<engine::Text>, 7> SofasNames, SofasEnages, SofasMorts, SofasNbres;
    engine::Ref<engine::Object> LieuPanel;
    // position1 … position7 and modele1 … modele7: index slot - 1.
    std::array<std::vector<engine::Ref<engine::Object>>, 7> position;
    std::array<engine::Prefab, 7> modele;
    engine::Ref<engine::Object> Carte, Canvas, Camera1, Camera2;
    engine::Ref<engine::Object> parents;
    engine::Ref<engine::Image> VieJoueur, VieEnnemi;
    common::ReponseServeur Tableau;
    common::ReponseServeur ObjBonus;
    std::array<engine::Ref<engine::Text>, 6> BonusLabels;
    engine::Prefab Combats;
    engine::Ref<engine::Object> ImageJoueurInventaire, ImageEnnemiInventaire;
    long long soldate = 0, fugasse = 0, feu = 0, concierge = 0, tueuse = 0, barbare = 0,
              artilleuse = 0, tank = 0;
    float puissancesjoueur = 0, puissanceennemi = 0;
    int typecombat = kAttaqueEmpire;
    double temps = 0;
    long long id_attaque = 0;
    bool boolean = false;
    bool ok = false;
    engine::Ref<Ennemi> ennemiss;
    engine::Ref<AttaquerBehaviour> attaquerBehaviour;
    int nombreSourcesAudio = 2;
    std::vector<engine::Ref<engine::AudioSource>> sourcesAudio;
    engine::AudioClip m_Audio_Button1, m_Audio_Button2;
    engine::AudioClip clipvictoire, clipdefaite, clipattaque, clipmarches, clipcollision;
    int finircombat = 2;
    // The battle's own message panel (a refused attack).
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;
    // What this battle hid at its start; a re-attack hands it on.
    VuesMasquees vues;
    // The purpose a re-attack keeps (that of the battle it replaces).
    bool garderType = false;

    // Its fighters, for their target search.
    Melee melee;

    // Set once the result request has left: later deaths are not counted.
    bool resultatEnvoye() const { return resultatEnvoye_; }
    // Fixed steps since the last power request.
    int pasDepuisRequete() const { return pas_; }
    bool tableauRecu() const { return tableauRecu_; }
    // The battle's sound output.
    engine::Ref<engine::AudioSource> son;

    // Buttons.
    void LieuAttaque(int lieus);
    void DecoloniserAttaque();
    void quittersofas();
    void AnnulerAttaque();
    void Afficher();
    void PlaySoundButton1();
    void PlaySoundButton2();
    void Re_attaquer();
    void BonusBte();
    void quitterRapport();

    // Called by the fighters and the power reply.
    void VieJoueurs();
    void BtnQuorrinu(const std::string& titre);

    // Sets the battle's fields from the opener of an attack popup.
    void identifier(std::string_view id, std::string_view colonie);

    // The player's count of a band key (nullptr for another key).
    long long* compte(std::string_view cle);
    void jouer(const engine::AudioClip& clip);

    void fixedUpdate(double dt) override;

    // The end poses on every fighter: the winners' `victoire`, the others'
    // `respirer`.
    void poses(bool victoireJoueur);

  protected:
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class AttaquerBehaviour;
    engine::Routine requetePuissances(std::string adresse);
    // Asks both sides' powers at `chemin` for this attack; the 20 seconds
    // count in fixed steps from now.
    void demanderPuissances(const char* chemin);
    void appliquerPuissances(const common::ReponseServeur& reponse);
    void envoyerResultat(bool troupesDabord);
    engine::Routine requeteResultat(engine::HttpRequest requete);
    void appliquerResultat(const common::ReponseServeur& reponse);
    void releverEtMasquer();
    void montrerVues();
    void detruireCombattants();
    void jouerClic(const engine::AudioClip& clip);

    bool tableauRecu_ = false;
    bool reponseEnAttente_ = false;
    common::ReponseServeur reponseAttente_;
    bool resultatEnvoye_ = false;
    // The player's counts as the result form sent them, in kBandesChoix order.
    std::array<long long, 7> envoyes_{};
    bool compterPas_ = false;
    int pas_ = 0;
    bool enregistre_ = false;
};

}  // namespace warfare
