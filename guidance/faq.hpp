#pragma once
// Faq: the FAQ, in the FAQ tab of the game-information menu: 24 sections, one
// shown at a time, chosen by a row of section buttons. Sends "/faq?id=" with
// the current pseudo once, the first time it is shown, and fills the 40 texts
// of its twelve server-fed sections from the reply's "faq"; the other twelve
// sections hold only what the build put in them.
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace guidance {

class Faq : public engine::Component {
  public:
    // The section panels, in this order; each button sets them in it.
    static constexpr std::array<const char*, 24> kSections{
        "Action",        "Marche",          "Classement",      "Batiment",          "Assemblee",
        "Armee",         "MonArmee",        "Territoire",      "Alliance",          "VueGlobale",
        "Manding",       "Ressource",       "Profil",          "Messagerie",        "Tchat",
        "BonusBataille", "BonusPrediction", "BonusProtection", "BonusHebdomadaire", "Diamant",
        "Attaque",       "Vorkhal",         "Abonnement",      "Espionnage"};

    // A text fed by the reply: its key under "faq", its name, its section.
    struct TexteServeur {
        const char* cle;
        const char* texte;
        const char* section;
    };
    // In the order they are filled, each topic's title before its body.
    static const std::array<TexteServeur, 40> kTextes;

    engine::Ref<engine::Text> faqlogin;                    // the shared current-pseudo text
    std::array<engine::Ref<engine::Object>, 24> sections;  // in kSections' order
    std::array<engine::Ref<engine::Text>, 40> textes;      // in kTextes' order
    engine::Ref<engine::Object> Chargement;
    bool test = false;
    std::string url;

    // Shows the section of that place in kSections and hides the 23 others.
    void afficherSection(size_t section);
    void Actionb() { afficherSection(0); }
    void Marcheb() { afficherSection(1); }
    void Classementb() { afficherSection(2); }
    void Batimentb() { afficherSection(3); }
    void Assembleeb() { afficherSection(4); }
    void Armeeb() { afficherSection(5); }
    void MonArmeeb() { afficherSection(6); }
    void Territoireb() { afficherSection(7); }
    void Allianceb() { afficherSection(8); }
    void VueGlobaleb() { afficherSection(9); }
    void Mandingb() { afficherSection(10); }
    void Ressourceb() { afficherSection(11); }
    void Profilb() { afficherSection(12); }
    void Messagerieb() { afficherSection(13); }
    void Tchatb() { afficherSection(14); }
    void BonusBatailleb() { afficherSection(15); }
    void BonusPredictionb() { afficherSection(16); }
    void BonusProtectionb() { afficherSection(17); }
    void BonusHebdomadaireb() { afficherSection(18); }
    void Diamantb() { afficherSection(19); }
    void Attaqueb() { afficherSection(20); }
    void Vorkhalb() { afficherSection(21); }
    void Abonnementb() { afficherSection(22); }
    void Espionnageb() { afficherSection(23); }

    engine::Routine VoirFaq(std::string url);

  protected:
    void start() override;
};

struct FaqPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Faq> faq;
};

// The FAQ's tree under `parent` (the FAQ tab), as "Faq": the section buttons,
// named after their operation, over the sections, the first one shown.
FaqPrefab buildFaq(engine::Scene& scene, engine::Object& parent);

}  // namespace guidance
