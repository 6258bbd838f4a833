#pragma once
// Messagerie: the mailbox. Five tabs (private message threads; combat,
// hunting, trade and espionage reports; social/type_rapport.hpp), each a list
// of its entries, with a caption and a counter per tab from POST
// "/messagerie?id=" with the pseudo. When it first opens it sends that request
// with the loading overlay and makes a copy of the list of each shown tab;
// strictly more than every 18 seconds after, it makes new copies of the shown
// tabs' lists and asks again. A tab button shows its tab alone and makes one
// copy of its list at once, leaving the 18 seconds as they run. Each list
// copy downloads its rows once and lives 20 seconds. The compose button opens
// the compose popup in the compose screen's root, its first request the
// mailbox's. The mailbox stays open while the construction gift shows.
#include <array>
#include <string>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/text.hpp"
#include "social/type_rapport.hpp"

namespace social {

class Messagerie : public engine::Component {
  public:
    // Its close button hides the screen (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    // Seconds on the engine clock.
    static constexpr double kIntervalle = 18.0;
    static constexpr double kVieListe = 20.0;

    // One tab per kind, in kTypesRapport's order.
    struct Onglet {
        engine::Ref<engine::Object> panneau;
        engine::Ref<engine::Object> bouton;
        engine::Ref<engine::Text> legende;
        engine::Ref<engine::Text> compteur;
        engine::Ref<engine::Object> badge;
        // The list template, and where its copies go.
        engine::Prefab modele;
        engine::Ref<engine::Object> parent;
    };
    std::array<Onglet, 5> onglets;

    engine::Ref<engine::Text> Messagerielogin;
    // The compose popup's template, and the root it is created under.
    engine::Prefab Messagess;
    engine::Ref<engine::Object> parents;
    engine::Ref<engine::Object> MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;
    engine::Ref<engine::Object> Chargement;

    double temps = 0;
    bool test = false;

    void Messagerir() { montrerOnglet(kMessages); }
    void Combat() { montrerOnglet(kCombat); }
    void Chasse() { montrerOnglet(kChasse); }
    void Commerce() { montrerOnglet(kCommerce); }
    void Espionnage() { montrerOnglet(kEspionnage); }
    void NouveauM();
    void DestroyScriptInstance();

    void appliquer(const common::ReponseServeur& reponse);

  protected:
    void start() override;
    void update() override;
    engine::Routine Messageries(std::string url);

  private:
    std::string adresse() const;
    void montrerOnglet(std::size_t k);
    void copierListe(std::size_t k);
    void copierListesActives();
};

// What the mailbox's lists hand their rows, and the compose template.
struct MessagerieLiens {
    engine::Ref<engine::Text> Messagerielogin;
    // The message view's template and the parent of the views the rows open.
    engine::Prefab message;
    engine::Ref<engine::Object> parentsVues;
    engine::Prefab Messagess;
};

struct MessageriePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Messagerie> messagerie;
};

// The screen's tree under `parent`, as "MessagerieParent", hidden, its
// messages tab shown. The compose popup's root `parents` is wired by the
// caller.
MessageriePrefab buildMessagerie(engine::Scene& scene, engine::Object& parent, const MessagerieLiens& liens = {});

}  // namespace social
