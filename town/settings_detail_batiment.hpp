#pragma once
// SettingsDetailBatiment: the building detail panel. It shows one building in
// full (name, description, the next upgrade's costs and duration, the running
// construction's countdown, the figures of its kind) from a detail reply of
// "/batiments/detailbatiments?id=" with the pseudo and "&emplacement=" with
// the plot: the ring's, handed over, or its own `Detailsbatiments` (the bonus
// screens open it so, for a fixed plot, without a town view). Its upgrade
// sends the same path with "&action=construction", its instant upgrade with
// "&instantane=construction", its demolish with "&demolire=demolire". It
// destroys itself while the construction gift is shown.
//
// Sections of the .cpp: lifecycle; buttons; requests; showing a reply (the
// common part, then the figures by kind); prefab.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "town/menu_batiment.hpp"

namespace shell {
class PremiereRequete;
class Header;
}

namespace town {

class SettingsDetailBatiment : public MenuBatiment {
  public:
    using Objet = engine::Ref<engine::Object>;
    using Texte = engine::Ref<engine::Text>;
    using Image = engine::Ref<engine::Image>;

    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Detruire;
    // The colours of a cost that can be paid and of one that cannot, and of a
    // research gate passed and blocked.
    static constexpr glm::vec4 kVert{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kRouge{1.0f, 0.0f, 0.0f, 1.0f};

    std::string TypeBatiments;  // the kind shown
    engine::Ref<shell::Header> header;  // handed by its row (Contexte::entete)
    Objet FinirConctruction1;

    Texte BatimentHeader, BatimentText, BatimentButtonText, NDiamantText, BatimentTextHorloge,
        BatimentTextCondition;
    // The labels beside the instant price and the clock: the clock's reads
    // "Durée" for the next upgrade and "Reste" while a construction runs.
    Texte NDiamantTextTitre, BatimentTextHorlogeTitre;
    static constexpr const char* kLegendeDuree = "Durée";
    static constexpr const char* kLegendeReste = "Reste";
    // Wood, earth, stone, food.
    std::array<Texte, 4> BatimentTextCout;  // BatimentTextCoutCauris, ...Or, ...Fer, ...Nourriture
    std::array<Image, 4> ValideBatimentRessource, NonValideBatimentRessource;  // ...C, O, F, N
    Objet BatimentButton;
    Objet AmeliorerPanel, AmeliorerRecherchePanel, RecherchePanel;
    Objet AmeliorerRechercheButton, RechercheButton;
    Objet BatimentBachgrand;
    Objet RechercheBachgrand, MarcheBachgrand, AtelierBachgrand, ElevageBachgrand,
        EntrainerBachgrand;
    Objet MarcheParent, MarcheEchangesParent, MarcheVentesParent, MarcheAchatParent;

    // ---- the figures by kind ----
    std::vector<std::string> Sprites;  // pictures by index, at least 15
    Image imagebatiment;
    Texte Batimenttitre, Batimenttitre1;
    Objet PanelNiveau, PanelProgression;
    Texte BatimentTextCapaciteAuNiveau, ChambreEntrepotText;
    Image LoadingBarEntrepot;
    Texte BatimentNiveauFormationText;
    Image BatimentNiveauValideReproduction;
    engine::Ref<engine::Button> BatimentNiveauFormationButton;

    // One warrior band on the training ground and in the workshop, in the
    // reply's band order (soldate, fugasse, feu, concierge, barbare, tueuse,
    // tank); the tanks have no lock.
    struct BandeEntrainement {
        Texte niveau, attaque, defense;
        Objet ok, non;
        engine::Ref<engine::Button> entree;
        Objet verrou, panneau;
    };
    struct BandeAtelier {
        Texte niveau;
        engine::Ref<engine::Button> entree;
        Objet verrou, badge;
    };
    std::array<BandeEntrainement, 7> entrainement;
    std::array<BandeAtelier, 7> atelier;

    // Shows `Tableau` for that kind and plot, without a request.
    void Listebatiments(const std::string& kind, const std::string& plot);

    void Btnbatiments();
    void Btninstantane();
    void BtDemolirebatiments() override;
    // The research that gates the next level, in the service panel.
    void BtService();
    void BtnRecherche();
    void BtnAmeliorerRecherche();
    void BtnMarcheEchanges();
    void BtnMarcheVentes();
    void BtnMarcheAchat();

    const std::string& typeCourant() const override { return TypeBatiments; }

  protected:
    void start() override;
    void update() override;

  private:
    // Its first request, reached through the openers only, which tie it to
    // this copy (shell/popup_requete.hpp).
    friend class shell::PremiereRequete;
    // url: base address + "/batiments/detailbatiments?id=" + pseudo, with an
    // action flag or not; "&emplacement=" + plot follows. Shows the overlay
    // when `test` is set as it starts.
    engine::Routine Detailsbatiments(std::string url, std::string kind, std::string plot);
    engine::Routine premiereRequete(std::string url, std::string kind, std::string plot) {
        return Detailsbatiments(std::move(url), std::move(kind), std::move(plot));
    }

    // The request; `niveauInstantane` >= 0 raises the building to that level
    // once a reply accepts the instant upgrade.
    engine::Routine Demande(std::string url, std::string kind, std::string plot,
                            long long niveauInstantane);
    void figuresParType(const common::Valeur& batiment);
    void entrainementTerrain(const common::Valeur& batiment);
    void figuresAtelier(const common::Valeur& batiment);
    void jauge(const common::Valeur& batiment, const char* plein);
    void verrou(const common::Valeur& batiment, const char* cle,
                const engine::Ref<engine::Button>& entree, const Objet& cadenas,
                const Objet& panneau);
    void ongletMarche(const Objet& onglet);
    // The own background of the kind shown; null for a kind without one.
    const Objet* fondPropre() const;
};

struct SettingsDetailBatimentPrefab {
    engine::Ref<engine::Object> racine;
    engine::Ref<SettingsDetailBatiment> panneau;
};
// The panel under `parent`, hidden (its opener shows it).
SettingsDetailBatimentPrefab buildSettingsDetailBatiment(engine::Scene& scene,
                                                         engine::Object& parent);

}  // namespace town
