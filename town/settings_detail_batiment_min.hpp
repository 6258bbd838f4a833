#pragma once
// SettingsDetailBatimentMin: the building menu ring beside a built plot. The
// town view opens it and sends "/batiments/detailbatiments?id=" with the
// pseudo and "&emplacement=" with the plot; the reply names the building and
// the ring offers its kind's actions (or the progress panel while a
// construction runs). Demolish sends the same path with "&demolire=demolire";
// upgrade hands the reply to a new detail panel, which shows it without a
// request.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/prefab.hpp"
#include "engine/ui/text.hpp"
#include "town/menu_batiment.hpp"

namespace shell {
class PremiereRequete;
}

namespace town {

class SettingsDetailBatiment;

class SettingsDetailBatimentMin : public MenuBatiment {
  public:
    // Where the town view stands a ring: this far from its plot's anchor.
    static constexpr glm::vec3 kDecalage{3.0f, -2.0f, -4.0f};
    // Canvas pixels between the plot's anchor on the screen and the top
    // edge of the ring's canvas.
    static constexpr float kEcartBatiment = 24.0f;

    std::string TypeBatiment;  // the kind the reply names

    engine::Ref<engine::Object> Canvas2;  // hidden until a reply is applied
    engine::Ref<engine::Text> TextNoms;
    engine::Ref<engine::Object> PanelBouton, PanelProgression;
    engine::Ref<engine::Object> BtnDetruire, AmeliorerButton, DetailsButton, RechercheButton,
        MarcheButton, ArmeButton, EntrainerButton, ElevageButton;
    engine::Prefab SettingsDetailBatiments;  // the detail panel
    engine::Prefab modeleDelete;             // the effect where a demolished building stood
    // The laboratory's list of research disciplines; shown by the research
    // button.
    engine::Ref<engine::Object> SettingsServicesAssemble;


    void BtDemolirebatiments() override;
    void Btnbatiments();
    void Btninstantane();
    void BtnMarcheEchanges();
    void BtnMarcheVentes();
    void BtnRecherche();

    const std::string& typeCourant() const override { return TypeBatiment; }

  protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

  private:
    // Its first request, reached through the openers only, which tie it to
    // this copy (shell/popup_requete.hpp).
    friend class shell::PremiereRequete;
    // url: base address + "/batiments/detailbatiments?id=" + pseudo; kind is
    // the snapshot record's (unused: the reply names the kind); plot 1 to 113
    // as text. The town view runs it as its own routine tied to the ring.
    engine::Routine Listebatiments(std::string url, std::string kind, std::string plot);
    engine::Routine premiereRequete(std::string url, std::string kind, std::string plot) {
        return Listebatiments(std::move(url), std::move(kind), std::move(plot));
    }

    // A detail panel under `parents` showing this ring's reply; null when the
    // template is empty.
    SettingsDetailBatiment* panneauDetail();
    // Shows the canvas, while it is shown, at its own size on the screen
    // (one of its units to one pixel of the interface's 1280 x 720 layout),
    // whatever the town camera's field of view and distance, which would
    // otherwise draw it larger than the window in a close view; and centred
    // under its building, its top edge kEcartBatiment below the plot's
    // anchor, so that neither hides the other and the header bar's prompts,
    // which hang below the bar at the top of the view, leave its buttons
    // clear (its GarderDansZone then keeps it inside the screens' area).
    // Without a camera or an interface canvas above `parents` it stays as
    // it is.
    void placerSurEcran();
};

struct AnneauPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<SettingsDetailBatimentMin> anneau;
};
// The ring, hidden, with no parent of its own in the town (the town view
// places it); `parent` is where the template is built.
AnneauPrefab buildSettingsDetailBatimentMin(engine::Scene& scene, engine::Object& parent);

}  // namespace town
