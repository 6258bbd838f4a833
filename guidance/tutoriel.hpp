#pragma once
// The guided tutorial: sends "/tutoriel?id=" with the pseudo when it first
// opens and every 8 seconds while shown; its buttons send the same path with
// "&stade=" and their argument, or with the bare flag "&stade". Every reply
// names the stage (1 to 9) and its task figures: the screen shows each stage's
// advisor text and gift once, points at what to do next (the resource fields,
// the army, the territory, the assembly), and decides which of the game
// interface's menu buttons can be pressed.
//
// The arrows, highlights and hints stand beside what they point at, outside
// the screen's root (the hub hides that root with every other menu button,
// and the pointers must stay while the player follows them); the advisor
// panel is the header bar's, which the hub closes (see cablerTutoriel).
#include <cstdint>
#include <string>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/requete_serveur.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

#include "shell/header.hpp"
#include "shell/screen_manager.hpp"

namespace guidance {

class Tutoriel : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    using Objet = engine::Ref<engine::Object>;
    using Texte = engine::Ref<engine::Text>;
    using Bouton = engine::Ref<engine::Button>;

    // ---- state ----
    common::ReponseServeur Tableau;  // the last reply applied
    double temps = 0;                // engine seconds of the last fetch or applied reply
    bool test = false;               // the next request shows the loading overlay
    // Once per stage: each is read, then incremented, and only a read of 0
    // lets its text or gift show. Advisor texts of stages 1 to 9, in order:
    std::int32_t i0 = 0, i01 = 0, i02 = 0, i03 = 0, i = 0, i2 = 0, i4 = 0, i5 = 0, i6 = 0;
    // Gifts of stages 5, 6, 7 and 8:
    std::int32_t c = 0, c2 = 0, c4 = 0, c5 = 0;

    // ---- references set in the scene ----
    Texte tutorielLogin;  // the shared current-pseudo text
    Objet Chargement;
    // Hints at the four resource fields, and their parent.
    Objet Cauris, Or, Fer, Nourriture, RessourcesParent;
    // Arrows.
    Objet CaurisFleche, OrFleche, FerFleche, NourritureFleche;
    Objet CaurisFlecheP, OrFlecheP, FerFlecheP, NourritureFlecheP;
    Objet ArmeeFleche, TerritoireFleche, TerritoireFleche1, BatimentsFleche, BatimentsFleche1;
    // Highlights and the effect.
    Objet CaurisLimiere, OrLimiere, FerLimiere, NourritureLimiere, ArmeeLimiere, TerritoireLimiere,
        BatimentsLimiere, BatimentsEffect;
    // Stage objects, only ever hidden (when stage 6 or 7 is done).
    Objet Armee, Territoire;
    // The advisor panel, its text and its close button.
    Objet MessageSuccessPanel;
    Texte MessageSuccessTexts;
    Objet FermerZimor;
    // The component that owns the advisor panel (the header bar): a stage
    // request sent while this screen is closed runs as its routine.
    engine::Ref<engine::Component> porteurConseiller;
    // The gift panel.
    Objet CadeauPanel;
    Texte CadeauCaurisPanelText, CadeauOrPanelText, CadeauFerPanelText, CadeauNourriturePanelText;
    Texte CadeauButtonText;
    // The menu buttons whose interactable flag the tutorial sets, by role.
    Bouton CaurisButton, OrButton, FerButton, NourritureButton;  // the four resource views
    Bouton ArmeeButton, TerritoireButton, AllianceButton, ClassementButton, ConquerantButton,
        MessagerieButton, TchatButton, MandingButton, ParametreButton, ActionEnCoursButton;
    // The bonus role covers the hub's two bonus buttons, attack and
    // prediction, which every row sets together.
    Bouton BonusButton, BonusPredictionButton;
    Bouton MenuButton, ProfilButton, GlobalButton;

    // ---- buttons ----
    void Btncommencer(const std::string& titre);  // "&stade=" + titre
    void Btnzimor();                              // "&stade", then the advisor panel hides
    void BtnSuivant();                            // "&stade", then the gift panel hides
    void collecter();                             // the gift panel hides; nothing is sent
    void DestroyScriptInstance();

    // Logout's reset: the thirteen counters back to 0, every menu button that
    // the tutorial switches interactable again, and the objects it hides for
    // good (the field hints' parent, the two stage objects) shown again, so
    // that the next account of the run is led from the start.
    void reinitialiser();

    // ---- requests ----
    // One request to a whole address; its reply is applied by appliquer().
    engine::Routine tutoriel(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

    // The 25 pointer objects that every reply hides first, in that order.
    std::vector<Objet*> pointeurs();
    // The nineteen buttons of the eighteen roles.
    std::vector<Bouton*> boutons();

  protected:
    void start() override;
    void update() override;

  private:
    // "/tutoriel?id=" and the pseudo, which the buttons lengthen.
    common::RequeteServeur requete() const;
    std::string adresse() const;
    void envoyer(const common::RequeteServeur& bouton);
    void conseiller(std::int32_t& compteur, int stade, const common::Valeur& tuto);
    void cadeau(std::int32_t& compteur, const common::Valeur& message);
    // Only the buttons of the role given interactable; the others not.
    void seulement(const std::vector<Bouton*>& role);
    void tous(bool interactable);
};

struct TutorielPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Tutoriel> tutoriel;
};

// The screen's tree under `parent`, hidden, as "TutoParent": its start and
// next buttons, its close button, the two stage objects, the gift panel and
// the loading overlay. The pointers, the advisor panel and the menu buttons
// belong to the game interface: cablerTutoriel wires them.
TutorielPrefab buildTutoriel(engine::Scene& scene, engine::Object& parent);

// What the tutorial points at and switches in the assembled game interface.
struct InterfaceTutoriel {
    shell::BoutonsMenu menu;         // the header bar's nine menu buttons
    shell::BoutonsColonne colonne;   // the hub's column buttons it points at
    engine::Ref<engine::Object> ville;  // the town root "Empire"
    engine::Ref<shell::ScreenManager> hub;
    // The header bar's advisor panel, its text and its plain close button.
    engine::Ref<engine::Object> conseiller;
    engine::Ref<engine::Text> conseillerTexte;
    engine::Ref<engine::Object> fermerConseiller;
    engine::Ref<engine::Component> porteurConseiller;  // what owns that panel
};

// Wires the tutorial to the interface: the buttons of the eighteen roles; the
// arrows and highlights, made beside the header's army and territory buttons
// and the hub's four resource buttons (the hub's own arrow references are
// the same objects); the hints and arrows in the town over the first field of
// each kind and the assembly's plot; the advisor panel, whose close button
// moves the stage on.
void cablerTutoriel(engine::Scene& scene, Tutoriel& tutoriel, const InterfaceTutoriel& interface);

}  // namespace guidance
