/*
 * Runs the market screen: it posts requests, writes each reply over the whole screen, and fills
 * the shown list tab with short-lived copies of the offer lists. The opening, the periodic refresh
 * and the buttons all start from the same base address and go through one routine, which hands a
 * successful reply to the code that redraws the screen. They share `test`, which decides whether a
 * request shows the overlay and so is set before the routine starts. The resource table's order
 * ties everything together: the same index picks a resource's keys, its buy handler, its column
 * and its tier widgets. The builder at the end creates the tree and fills in the references that
 * the rest works on.
 */
#include "market/marche.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "market/lignes_marche.hpp"
#include "shell/formulaire.hpp"
#include "shell/list_view/copie_liste.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/panneaux.hpp"

namespace market {

// The order is fixed: BtnAcheterCauris to BtnAcheterNourriture pass 0 to 3 as indexes into this
// table, and construireAchat pairs its handlers with it the same way. The sent type differs from
// the displayed name for the first three, and Fer's second requirement is a Caserne level where
// the others ask for a Marche level.
const std::array<RessourceMarche, 4> kRessourcesMarche{{
    {"Cauris",
     "bois",
     "bloquerCauris",
     "ressourceCauris",
     "marcheCaurisAcheter",
     {{"NiveauEntrepotCauris", "niveauEntrepotCauris", "EntrepotNv", "EntrepotCaurisniveau"},
      {"NiveauMarcheCauris", "niveauMarcheCauris", "MarcheNv", "MarcheCaurisniveau"}}},
    {"Or",
     "terre",
     "bloquerOr",
     "ressourceOr",
     "marcheOrAcheter",
     {{"NiveauEntrepotOr", "niveauEntrepotOr", "EntrepotNv", "EntrepotOrniveau"},
      {"NiveauMarcheOr", "niveauMarcheOr", "MarcheNv", "MarcheOrniveau"}}},
    {"Fer",
     "pierre",
     "bloquerFer",
     "ressourceFer",
     "marcheFerAcheter",
     {{"NiveauEntrepotFer", "niveauEntrepotFer", "EntrepotNv", "EntrepotFerniveau"},
      {"NiveauCaserneFer", "niveauCaserneFer", "CaserneNv", "CaserneFerniveau"}}},
    {"Nourriture",
     "nourriture",
     "bloquerNourriture",
     "ressourceNourriture",
     "marcheNourritureAcheter",
     {{"NiveauSiloNourriture", "niveauSilos", "SiloNv", "Siloniveau"},
      {"NiveauMarcheNourriture", "niveauMarche", "MarcheNv", "Marcheniveau"}}},
}};

namespace {

// Colours of a locked tier's requirement: red while the current level is below the required one,
// green once it is reached.
constexpr glm::vec4 kRouge{1, 0, 0, 1};
constexpr glm::vec4 kVert{0, 1, 0, 1};

// An unset reference counts as a tab that is not shown, so callers need no check of their own.
bool actif(const engine::Ref<engine::Object>& onglet) {
    return onglet && onglet->activeSelf();
}

}  // namespace

// ---- lifecycle ----

common::RequeteServeur Marche::requete() const {
    // The pseudo is read anew for each request, so a change in the shared text takes effect from
    // the next one. Buttons append their own parameters after it.
    common::RequeteServeur r(*this, "/marche?id=");
    r.valeur(common::lire(Marchelogin));
    return r;
}

void Marche::start() {
    // Set before the routine starts, because Marches reads the member itself rather than receiving
    // the choice as an argument.
    test = true;
    startRoutine(Marches(requete().adresse()));
    // Starts the refresh interval at the opening. Left at its initial 0, `temps` would make the
    // interval count from the engine clock's zero instead.
    temps = time();
    // The offers as they were at the opening, until the first refresh (the
    // list views never download again, so a copy kept longer would offer
    // stale offers with live accept buttons).
    if (echange && parentsEchange) {
        // Made directly rather than through copier, so it does not get the kVieListe lifetime; the
        // reference is kept for update() to destroy it at the first refresh.
        if (engine::Object* copie = scene().instantiate(echange, parentsEchange.get())) {
            copie->setActive(true);
            premiereCopie_ = *copie;
        }
    }
    // Only a tab already showing gets its list here. The sales list of a hidden tab is left to
    // garnir(), which makes it when the tab shows.
    if (actif(MarcheVentesParent)) dernieresVentes_ = copier(vente, parentsVente);
    if (actif(MarcheEchangesParent)) derniersEchanges_ = copier(echange, parentsEchange);
}

void Marche::update() {
    if (common::echeance(time(), temps, test, kIntervalle)) {
        // Clearing the reference as well as destroying the object matters: garnir() makes no offer
        // copy while premiereCopie_ is set.
        if (premiereCopie_) scene().destroy(*premiereCopie_);
        premiereCopie_ = {};
        // Copies live 20 seconds and refreshes come a little over 18 apart, so the new list
        // arrives before the old one goes. A copy made at 18 lasts until 38, and the next comes
        // just after 36, leaving no empty gap.
        if (actif(MarcheEchangesParent)) derniersEchanges_ = copier(echange, parentsEchange);
        if (actif(MarcheVentesParent)) dernieresVentes_ = copier(vente, parentsVente);
        startRoutine(Marches(requete().adresse()));
    }
    // Runs after the refresh, so a copy just made there is already recorded and is not made twice
    // in one update.
    garnir();
}

void Marche::garnir() {
    // A kept reference turns empty once its copy has gone. If a tab is hidden during the refresh
    // at 36, its copy from 18 ends at 38; shown again at 40, it gets a list at once instead of
    // waiting for about 54.
    if (actif(MarcheEchangesParent) && !premiereCopie_ && !derniersEchanges_)
        derniersEchanges_ = copier(echange, parentsEchange);
    // No test for a first copy here: only the offers list has one.
    if (actif(MarcheVentesParent) && !dernieresVentes_)
        dernieresVentes_ = copier(vente, parentsVente);
}

engine::Ref<engine::Object> Marche::copier(const engine::Prefab& modele,
                                           const engine::Ref<engine::Object>& parent) {
    // kVieListe must stay above kIntervalle, or a shown list would vanish before its replacement
    // is due.
    return shell::copierListe(scene(), modele, parent, kVieListe);
}

// ---- buttons ----

void Marche::acheter(std::size_t ressource, const std::string& offre) {
    // `ressource` indexes the table unchecked, and the four public wrappers keep it within 0 to 3.
    // `offre` is the tier number as text: BtnAcheterOr("2") appends "&achat&type=terre&offre=2".
    test = true;
    common::RequeteServeur r = requete();
    r.litteral("&achat&type=")
        .litteral(kRessourcesMarche[ressource].type)
        .litteral("&offre=")
        .valeur(offre);
    startRoutine(Marches(r.adresse()));
}

void Marche::BtnOffrir() {
    // Sent as typed and chosen: the server judges amounts and choices.
    auto indice = [](const engine::Ref<engine::Dropdown>& liste) {
        // A missing dropdown sends 0, the same as the blank first entry that appliquer() puts in
        // both lists.
        return liste ? liste->value() : 0;
    };
    test = true;
    common::RequeteServeur r = requete();
    r.litteral("&offrir&nombre_offre=")
        .valeur(common::lire(MarcheVenteNombreOffreInput))
        .litteral("&type_offre=")
        .valeur(indice(MarcheVenteTypeOffreDropdownLabel))
        .litteral("&nombre_demande=")
        .valeur(common::lire(MarcheVenteNombreDemandeInput))
        .litteral("&type_demande=")
        .valeur(indice(MarcheVenteTypeDemandeDropdownLabel));
    startRoutine(Marches(r.adresse()));
}

void Marche::fermer() {
    // The tabs are switched off along with the root, so showing the root again shows no tab, and
    // copies no list, until a button turns one on.
    for (const engine::Ref<engine::Object>* o :
         {&MarcheParent, &MarcheEchangesParent, &MarcheVentesParent, &MarcheAchatParent})
        common::afficher(*o, false);
}

void Marche::fermer1() {
    common::fermer(*this);
}

void Marche::fermerZimor() {
    // The lists report on this same panel, so this dismisses their messages as well as the
    // market's own.
    common::afficher(MessageSuccessPanel, false);
}

// ---- the request and its reply ----

engine::Routine Marche::Marches(std::string url) {
    // The address is taken by value and the request is a local of the coroutine, so both outlive
    // the caller's temporaries while the reply is awaited.
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    // A failed request stops before appliquer(), so the screen keeps what the last good reply
    // wrote.
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void Marche::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    const common::Valeur marche = reponse["marche"];
    common::ecrire(MarcheNiveauMessageText, marche, "MarcheNiveauMarche");
    common::ecrire(MarcheEchangeButtonText, marche, "marcheButtonEchange");
    common::ecrire(MarcheVenteButtonText, marche, "marcheButtonVendre");
    common::ecrire(MarcheAchatButtonText, marche, "marcheButtonAchat");
    // Exactly one of the two panels is meant to show: level 0 replaces MarcheEchangesPanel, which
    // is the bar of tab buttons and not the offers tab, with the notice.
    const bool niveau = marche["NiveauMarche"].entier() != 0;
    common::afficher(MarcheEchangesPanel, niveau);
    common::afficher(MarcheNiveauPanel, !niveau);

    // A choice not yet sent stays while the options are the same.
    auto options = [&](const char* prefixe) {
        // The position in this list is what BtnOffrir sends: 0 for the blank entry, then 1 Bois, 2
        // Terre, 3 Pierre, 4 Nourriture. Reordering it would change the meaning of the offers
        // sent.
        std::vector<std::string> textes{""};
        for (const char* r : {"Bois", "Terre", "Pierre", "Nourriture"})
            textes.push_back(marche[std::string(prefixe) + r].texte());
        return textes;
    };
    common::remplirListeEnGardant(MarcheVenteTypeOffreDropdownLabel, options("MarcheOffre"));
    common::remplirListeEnGardant(MarcheVenteTypeDemandeDropdownLabel, options("MarcheDemande"));

    ecrireTextesPaliers(marche, paliers);
    for (std::size_t r = 0; r < kRessourcesMarche.size(); ++r) {
        const RessourceMarche& res = kRessourcesMarche[r];
        for (int k = 0; k < kPaliers; ++k) {
            const common::Valeur palier = marche[common::texteEntier(k + 1)];
            const Palier& p = paliers[r][static_cast<std::size_t>(k)];
            // The server's flag alone decides whether a tier is locked; the levels compared below
            // only choose the colours.
            const bool bloque = palier[res.bloquer].entier() == 1;
            for (std::size_t e = 0; e < 2; ++e) {
                const RessourceMarche::Exigence& ex = res.exigences[e];
                const engine::Ref<engine::Text>& texte = p.exigences[e];
                common::afficher(texte, bloque);
                // Equal levels count as met: with a current level of 3, a requirement of 5 gives
                // red and a requirement of 3 gives green.
                if (bloque && texte)
                    texte->color =
                        marche[ex.niveau].entier() < palier[ex.requis].entier() ? kRouge : kVert;
            }
            // The button takes the opposite state of the requirement texts, so a tier shows either
            // what it lacks or the means to buy it.
            common::afficher(p.bouton, !bloque);
        }
    }
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

void ecrireTextesPaliers(const common::Valeur& marche, const PaliersMarche& paliers) {
    for (std::size_t r = 0; r < kRessourcesMarche.size(); ++r) {
        const RessourceMarche& res = kRessourcesMarche[r];
        for (int k = 0; k < Marche::kPaliers; ++k) {
            // The reply numbers tiers from 1 while the array starts at 0, so k = 0 reads the
            // member "1".
            const common::Valeur palier = marche[common::texteEntier(k + 1)];
            const Marche::Palier& p = paliers[r][static_cast<std::size_t>(k)];
            common::ecrire(p.quantite, palier, res.quantite);
            common::ecrire(p.libelle, palier, res.libelle);
            for (std::size_t e = 0; e < 2; ++e)
                common::ecrire(p.exigences[e], palier, res.exigences[e].cle);
        }
    }
}

// ---- the prefab ----

namespace {

namespace ui = engine::ui;

ui::Placement entre(float x0, float x1, float y0, float y1, float marge = 4) {
    // The box spans the given fractions of its parent, then loses `marge` on each side. From 0.25
    // to 0.5 of a parent 1000 wide with a margin of 4, it is 250 - 8 = 242 wide, and neighbours
    // stand 8 apart.
    return ui::Placement{{x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {-2 * marge, -2 * marge}};
}

engine::Ref<engine::Text> texte(engine::Scene& scene, engine::Object& parent,
                                const std::string& nom, const ui::Placement& ou, int taille = 16) {
    // Created empty: the wording comes from the replies.
    auto& t = ui::text(scene, parent, nom, ou, "", taille);
    t.alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

void construireAchat(engine::Scene& scene, engine::Object& onglet, Marche& m) {
    using Acheter = void (Marche::*)(const std::string&);
    // Must follow kRessourcesMarche's order, since `r` indexes both; a swap would make a column
    // buy another resource.
    const Acheter acheter[] = {&Marche::BtnAcheterCauris, &Marche::BtnAcheterOr,
                               &Marche::BtnAcheterFer, &Marche::BtnAcheterNourriture};
    for (std::size_t r = 0; r < kRessourcesMarche.size(); ++r) {
        const RessourceMarche& res = kRessourcesMarche[r];
        // One column per resource: r = 1 spans 0.25 to 0.5 of the width.
        const float x0 = static_cast<float>(r) / 4, x1 = static_cast<float>(r + 1) / 4;
        for (int k = 0; k < Marche::kPaliers; ++k) {
            const std::string palier = std::to_string(k + 1);
            // Tiers run from the top down: k = 0 takes the top third and k = 2 the bottom one,
            // from 0 to 1/3.
            const float y1 = 1 - static_cast<float>(k) / Marche::kPaliers,
                        y0 = y1 - 1.0f / Marche::kPaliers;
            engine::Object& cadre =
                ui::panel(scene, onglet, "Palier" + palier + res.nom, entre(x0, x1, y0, y1),
                          glm::vec4(0.24f, 0.19f, 0.14f, 1))
                    .object();
            // The widgets go straight into the component's table, at the indexes appliquer() later
            // uses to fill, colour and hide them.
            Marche::Palier& p = m.paliers[r][static_cast<std::size_t>(k)];
            p.quantite =
                texte(scene, cadre, std::string("QuantiteAchat") + palier + res.nom + "Text",
                      entre(0, 1, 0.76f, 1), 17);
            for (std::size_t e = 0; e < 2; ++e) {
                // The two requirements stack under the quantity: 0.56 to 0.76 of the frame's
                // height, then 0.36 to 0.56, which leaves the bottom for the button.
                const float haut = 0.76f - 0.2f * static_cast<float>(e);
                p.exigences[e] =
                    texte(scene, cadre, std::string(res.exigences[e].objet) + palier + "Text",
                          entre(0, 1, haut - 0.2f, haut), 14);
                // Hidden until a reply says the tier is locked.
                p.exigences[e]->object().setActive(false);
            }
            // The tier number is bound to the button as text and becomes the `offre` that
            // acheter() sends.
            auto& bouton =
                ui::button(scene, cadre, std::string("ButtonAchat") + palier + res.nom, "",
                           ui::Placement{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 6}, {190, 40}},
                           ui::call(m, acheter[r], palier));
            p.bouton = bouton;
            p.libelle =
                texte(scene, bouton.object(),
                      std::string("ButtonAchat") + palier + res.nom + "Text", ui::fill(4), 15);
        }
    }
}

void construireVentes(engine::Scene& scene, engine::Object& onglet, Marche& m) {
    m.parentsVente = ui::element(scene, onglet, "parentsVente", entre(0, 0.6f, 0, 1, 0));
    engine::Object& formulaire =
        ui::panel(scene, onglet, "MarcheVenteFormulaire", entre(0.62f, 1, 0, 1, 0),
                  glm::vec4(0.24f, 0.19f, 0.14f, 1))
            .object();
    auto ligne = [](int i) {
        // Rows are 44 high and start 62 apart, at -16, -78, -140 and so on, which leaves 18
        // between them.
        return ui::corner({0.5f, 1}, 0, -16 - 62.0f * static_cast<float>(i), 300, 44);
    };
    m.MarcheVenteNombreOffreInput =
        ui::input(scene, formulaire, "MarcheVenteNombreOffreInput", ligne(0), "Quantité offerte");
    // Both dropdowns start without options; appliquer() fills them from the reply's wording.
    m.MarcheVenteTypeOffreDropdownLabel =
        ui::dropdown(scene, formulaire, "MarcheVenteTypeOffreDropdownLabel", ligne(1));
    m.MarcheVenteNombreDemandeInput = ui::input(scene, formulaire, "MarcheVenteNombreDemandeInput",
                                                ligne(2), "Quantité demandée");
    m.MarcheVenteTypeDemandeDropdownLabel =
        ui::dropdown(scene, formulaire, "MarcheVenteTypeDemandeDropdownLabel", ligne(3));
    engine::Button& offrir = ui::button(scene, formulaire, "BtnOffrir", "Proposer l'offre",
                                        ligne(4), ui::call(m, &Marche::BtnOffrir));
    // Either amount field can send the form with the Enter key, through the same button.
    shell::envoyerParEntree(
        offrir, {m.MarcheVenteNombreOffreInput.get(), m.MarcheVenteNombreDemandeInput.get()});
}

}  // namespace

MarchePrefab buildMarche(engine::Scene& scene, engine::Object& parent, const MarcheLiens& liens) {
    engine::Object& root = ui::element(scene, parent, "MarcheParent", ui::fill());
    // Hidden from the outset, so the references can all be filled in before the screen is shown;
    // start() already needs the pseudo, the tabs and the list prefabs.
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& m = root.addComponent<Marche>();
    m.MarcheParent = root;
    m.Marchelogin = liens.Marchelogin;

    // The tab buttons switch the tabs as the building panel's market buttons
    // do: the screen itself only looks at which tab shows.
    engine::Object& contenu = ui::element(scene, root, "MarcheEchangesPanel", ui::top(60));
    m.MarcheEchangesPanel = contenu;
    const char* onglets[] = {"MarcheEchangesParent", "MarcheVentesParent", "MarcheAchatParent"};
    std::array<engine::Ref<engine::Object>, 3> tabs;
    for (std::size_t k = 0; k < 3; ++k) {
        // Stretched over the root but 84 shorter and shifted down 34, a tab leaves 42 + 34 = 76
        // free above and 42 - 34 = 8 below, which clears the bar of height 60.
        engine::Object& o =
            ui::element(scene, root, onglets[k],
                        ui::Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -34}, {-16, -84}});
        o.setActive(k == 0);
        tabs[k] = o;
    }
    m.MarcheEchangesParent = tabs[0];
    m.MarcheVentesParent = tabs[1];
    m.MarcheAchatParent = tabs[2];
    const char* boutons[] = {"MarcheEchangeButton", "MarcheVenteButton", "MarcheAchatButton"};
    engine::Ref<engine::Text>* legendes[] = {&m.MarcheEchangeButtonText, &m.MarcheVenteButtonText,
                                             &m.MarcheAchatButtonText};
    for (std::size_t k = 0; k < 3; ++k) {
        // `tabs` is captured by value because the local array is gone by the time of a click.
        // Switching only changes which tab is active; the next update() notices and supplies a
        // list if needed.
        auto montrer = [tabs, k] {
            for (std::size_t i = 0; i < tabs.size(); ++i)
                if (tabs[i]) tabs[i]->setActive(i == k);
        };
        auto& b = ui::button(scene, contenu, boutons[k], "",
                             ui::corner({0, 1}, 12 + 204.0f * static_cast<float>(k), -8, 190, 44),
                             montrer);
        *legendes[k] = texte(scene, b.object(), std::string(boutons[k]) + "Text", ui::fill(4), 17);
    }

    m.parentsEchange = ui::element(scene, *tabs[0], "parentsEchange", ui::fill());
    construireVentes(scene, *tabs[1], m);
    construireAchat(scene, *tabs[2], m);

    shell::TableViewSettings liste;
    liste.abonnementlogin = liens.Marchelogin;
    liste.profil = liens.profil;
    liste.parents = liens.parents;
    engine::Object& niveau = ui::panel(scene, root, "MarcheNiveauPanel", ui::fill()).object();
    m.MarcheNiveauPanel = niveau;
    m.MarcheNiveauMessageText =
        texte(scene, niveau, "MarcheNiveauMessageText", ui::at(0, 40, 700, 120), 20);
    ui::button(scene, niveau, "fermer1", "Fermer", ui::at(0, -60, 180, 44),
               ui::call(m, &Marche::fermer1));
    niveau.setActive(false);
    shell::boutonFermer(scene, root, "fermer", "X", ui::corner({1, 1}, -8, -8, 44, 44),
                        ui::call(m, &Marche::fermer));

    // Created before the list prefabs, whose settings need its panel and text.
    shell::PanneauMessage panneau =
        shell::creerPanneauMessage(scene, root, "MessageSuccessPanel", "MessageSuccessTexts");
    m.MessageSuccessPanel = panneau.panel;
    m.MessageSuccessTexts = panneau.texte;
    shell::fermerPanneauPar(panneau, ui::call(m, &Marche::fermerZimor));
    m.Chargement = shell::creerChargement(scene, root);

    // The lists report on the market's message panel.
    liste.zimor = panneau.panel;
    liste.MessageSuccessText = panneau.texte;
    // Copied only now, once the pseudo, the seller's card and the message panel are set, so both
    // lists share them and differ in name, address and row template.
    shell::TableViewSettings offres = liste;
    offres.name = "echange";
    offres.lien = "marche/offres";
    offres.rowTemplate = ligneEchangePrefab();
    m.echange = shell::tableViewPrefab(std::move(offres));
    liste.name = "vente";
    liste.lien = "marche/ventes";
    liste.rowTemplate = ligneVentePrefab();
    // The shared settings are moved away here, so this has to remain their last use.
    m.vente = shell::tableViewPrefab(std::move(liste));
    return {&root, &m};
}

}  // namespace market
