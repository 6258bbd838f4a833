#pragma once
// ChoixBatiements: the build menu of a free plot. The town view opens it and
// sends "/batiments/choixbatiment?id=" with the pseudo and "&emplacement="
// with the plot; each build button sends the same path with "&nom=" and a
// building kind before the plot, and the town view shows the new building,
// finished, from the reply's `message`.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "common/fermeture_cadeau.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/text.hpp"

namespace shell {
class PremiereRequete;
}

namespace town {

class ExtendedFlycam;

class ChoixBatiements : public engine::Component {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    // The ten buildings a free plot takes: the reply's key and label, the
    // kind the build button raises.
    struct Choix {
        std::string_view cle;   // reply key and label name
        std::string_view kind;  // the button's argument
    };
    static constexpr std::array<Choix, 10> kChoix{{{"Grenier", "silo"},
                                                   {"Entrepot", "entrepot"},
                                                   {"Caserne", "caserne"},
                                                   {"MaisonSofas", "chambre_soldates"},
                                                   {"MaisonOuviers", "chambre_ouvrieres"},
                                                   {"Atelier", "atelier"},
                                                   {"Elevage", "etable"},
                                                   {"Terrain", "terrain"},
                                                   {"Sante", "solarium"},
                                                   {"loge", "loge"}}};

    // The names, and the captions of the build buttons, in kChoix's order
    // (`Grenier`...`loge`, `BtGrenier`...`Btloge`).
    std::array<engine::Ref<engine::Text>, 10> noms, boutons;
    engine::Ref<engine::Text> Batimentlogin;
    std::string emplacements;
    bool test = true;  // the first request shows the overlay
    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessText;
    engine::Ref<ExtendedFlycam> ExtendedFlycams;
    glm::vec3 positions{0.0f};

    void BteCreer(const std::string& kind);
    // Whether a build this menu sent still waits for its reply: its reply
    // places the building and shows its message here, so the town view
    // leaves the menu open until then.
    bool constructionEnVol() const { return constructions_ > 0; }
    // Closes the menu; the argument is not used.
    void BteConstruire(const std::string& kind);
    void FermerZimor();
    void DestroyScriptInstance();

  private:
    // Its first request, reached through the openers only, which tie it to
    // this copy (shell/popup_requete.hpp).
    friend class shell::PremiereRequete;
    // url: base address + "/batiments/choixbatiment?id=" + pseudo, and
    // "&nom=" + kind for a build (`construction`); "&emplacement=" + plot
    // follows.
    engine::Routine ListeCXhoixBatiments(std::string url, std::string plot,
                                         bool construction = false);
    int constructions_ = 0;  // builds sent whose reply has not come
    // One build counted for as long as the routine that waits for its reply
    // holds it in its frame: a routine dropped at its wait (the menu hidden
    // or destroyed) gives its count back as its frame goes.
    class EnVol {
      public:
        explicit EnVol(ChoixBatiements& menu) : menu_(&menu) { ++menu.constructions_; }
        ~EnVol() {
            if (ChoixBatiements* m = menu_.get()) --m->constructions_;
        }
        EnVol(const EnVol&) = delete;
        EnVol& operator=(const EnVol&) = delete;

      private:
        engine::Ref<ChoixBatiements> menu_;
    };
    engine::Routine premiereRequete(std::string url, std::string plot) {
        return ListeCXhoixBatiments(std::move(url), std::move(plot));
    }
};

// Parts of the build flow without behaviour of their own.
class ChoisirBatiment : public engine::Component {
  public:
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    void DestroyScriptInstance() { common::fermer(*this); }
};

// Destroys its own object one second after it becomes active.
class ConditionBatiments : public engine::Component {
  protected:
    void onEnable() override;
};

struct ChoixBatimentsPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<ChoixBatiements> menu;
};
// The menu under `parent`, hidden (the town view shows it); `pseudo` the
// current-pseudo text.
ChoixBatimentsPrefab buildChoixBatiements(engine::Scene& scene, engine::Object& parent,
                                          engine::Ref<engine::Text> pseudo);

}  // namespace town
