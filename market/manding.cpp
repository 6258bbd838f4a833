#include "market/manding.hpp"

#include <algorithm>

#include "common/champs.hpp"
#include "common/compte_rebours.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "shell/panneaux.hpp"

namespace market {

// ---- lifecycle ----

void Manding::start() {
    // The opening request leaves `temps` alone: once the clock has passed
    // 60 s, the first frame polls again at once, without the overlay.
    test = true;
    startRoutine(JeuManding(adresse()));
}

void Manding::update() {
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    compterRebours();
    // Only the poll clears `test`: the opening and the ticket buttons set it.
    if (common::echeance(time(), temps, test, kIntervalle)) startRoutine(JeuManding(adresse()));
    if (ImageDi)
        ImageDi->transform().rotateLocal(
            {0, 0, 1}, kDegresParSeconde * static_cast<float>(clock().deltaTime()));
}

void Manding::compterRebours() {
    if (!recu || !Alliancelogin) return;
    // Below 1 the text keeps what it shows.
    const long long secondes = Tableau["gagant"]["dateachat"].entier();
    if (secondes < 1) return;
    // Counted from the reply's arrival, held at zero once passed; from one
    // day up in the day form, which the clock form would cut to its hours.
    const long long reste = std::max(0LL, common::secondesRestantes(secondes, time() - arrivee));
    Alliancelogin->text = common::formeHorlogeSure(reste);
}

// ---- buttons ----

void Manding::BtnManding(std::string titre) {
    test = true;
    startRoutine(JeuManding(common::RequeteServeur(*this, "/manding?id=")
                                .valeur(common::lire(mandinglogin))
                                .litteral("&play=")
                                .valeur(titre)
                                .adresse()));
}

void Manding::Fermer() {
    common::fermer(*this);
}

void Manding::DestroyScriptInstance() {
    common::afficher(MandingGagnantsInfoPanel, false);
}

// ---- requests ----

std::string Manding::adresse() const {
    return common::RequeteServeur(*this, "/manding?id=")
        .valeur(common::lire(mandinglogin))
        .adresse();
}

engine::Routine Manding::JeuManding(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void Manding::appliquer(const common::ReponseServeur& reponse) {
    Tableau = reponse;
    arrivee = time();
    recu = true;
    const common::Valeur mande = Tableau["mande"];
    shell::remplirTextes(kTextes, textes, mande);

    // The winner: the first reply applied decides, whatever it holds.
    if (!bolean) {
        const common::Valeur g = Tableau["gagant"];
        if (g["nb"].entier() == 1 && g["dateachat"].entier() <= 0) {
            shell::remplirTextes(kGagnant, gagnant, g);
            common::afficher(MandingGagnantsInfoPanel, true);
            shell::appliquerAvatar(m_avatar, avatars, g["avatar"].entier());
        }
        bolean = true;
    }

    const bool achete = mande["bought"].entier() == 1;
    const bool gratuit = mande["jourGratuit"].entier() == 1;
    common::afficher(AchatTicketMandingButton, achete && !gratuit);
    common::afficher(PrenerTicketMandingButton, achete && gratuit);
    common::afficher(ActuellementPanel, !gratuit);
    common::afficher(LotPanel, gratuit);
    common::afficher(ParticipantsPanel, gratuit);

    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
    // The countdown shows from the reply's own frame.
    compterRebours();
}

// ---- prefab ----

MandingPrefab buildManding(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "MandingParent", ui::fill());
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& m = root.addComponent<Manding>();
    auto texte = [&](engine::Object& ou, size_t i, const ui::Placement& at,
                     int taille) -> engine::Text& {
        engine::Text& t = ui::text(scene, ou, Manding::kTextes[i].texte, at, "", taille);
        m.textes[i] = t;
        return t;
    };

    // It turns about its centre, which lies far enough from the screen's
    // edges and the texts beside it that its corners stay clear at every angle.
    auto& image = ui::image(scene, root, "ImageDi",
                            ui::Placement{{0, 1}, {0, 1}, {0.5f, 0.5f}, {58, -58}, {70, 70}});
    image.placeholder = {
        engine::Placeholder::Shape::Initial, {0.95f, 0.75f, 0.2f, 1.0f}, "Manding"};
    image.raycastTarget = false;
    m.ImageDi = image.object();
    texte(root, 0, ui::corner({0, 1}, 110, -20, 640, 80), 15);
    texte(root, 1, ui::corner({0, 1}, 110, -110, 640, 30), 16);
    engine::Text& compte =
        ui::text(scene, root, "Alliancelogin", ui::corner({1, 1}, -60, -20, 260, 44), "", 26);
    compte.alignment = engine::TextAnchor::MiddleRight;
    m.Alliancelogin = compte;

    // A paying day shows what stands now; a free day the prize and the
    // participants. The prize and the standing share one place.
    const glm::vec4 kCadre{0.24f, 0.19f, 0.14f, 1.0f};
    engine::Object& actuellement =
        ui::panel(scene, root, "ActuellementPanel", ui::at(-250, -10, 480, 160), kCadre).object();
    texte(actuellement, 3, ui::fill(12), 17);
    engine::Object& lot =
        ui::panel(scene, root, "LotPanel", ui::at(-250, -10, 480, 160), kCadre).object();
    texte(lot, 4, ui::fill(12), 17);
    engine::Object& participants =
        ui::panel(scene, root, "ParticipantsPanel", ui::at(260, -10, 480, 160), kCadre).object();
    engine::Object& entete = ui::panel(scene, participants, "MandingParticipantsButton",
                                       ui::corner({0.5f, 1}, 0, -8, 240, 34), ui::kButton)
                                 .object();
    texte(entete, 7, ui::fill(), 16).alignment = engine::TextAnchor::MiddleCenter;
    texte(participants, 8, ui::corner({0.5f, 1}, 0, -50, 440, 40), 24).alignment =
        engine::TextAnchor::MiddleCenter;
    texte(participants, 2, ui::corner({0.5f, 0}, 0, 10, 440, 56), 15);
    for (engine::Object* p : {&actuellement, &lot, &participants}) p->setActive(false);
    m.ActuellementPanel = actuellement;
    m.LotPanel = lot;
    m.ParticipantsPanel = participants;

    // One place for the two ticket buttons: never both are offered. Their
    // captions are the server's once a reply came.
    const std::pair<const char*, const char*> tickets[] = {
        {"AchatTicketMandingButton", "acheter"}, {"PrenerTicketMandingButton", "gratuit"}};
    const char* const legendes[] = {"Acheter le ticket", "Prendre le ticket"};
    for (size_t i = 0; i < 2; ++i) {
        engine::Button& b =
            ui::button(scene, root, tickets[i].first, legendes[i], ui::at(0, -220, 320, 50),
                       ui::call(m, &Manding::BtnManding, std::string(tickets[i].second)));
        if (engine::Text* legende = ui::captionOf(b)) {
            const size_t t = i == 0 ? 5 : 6;
            legende->object().setName(Manding::kTextes[t].texte);
            m.textes[t] = *legende;
        }
        b.object().setActive(false);
        (i == 0 ? m.AchatTicketMandingButton : m.PrenerTicketMandingButton) = b.object();
    }
    shell::boutonFermer(scene, root, "Fermer", "X", ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(m, &Manding::Fermer));

    // The last winner, over the rest until the player closes it.
    engine::Object& gagnant =
        ui::panel(scene, root, "MandingGagnantsInfoPanel", ui::at(0, 0, 600, 360),
                  glm::vec4(0.33f, 0.25f, 0.17f, 1.0f))
            .object();
    auto& portrait = ui::image(scene, gagnant, "m_avatar", ui::corner({0, 1}, 24, -24, 120, 120));
    m.m_avatar = portrait;
    const ui::Placement places[] = {
        ui::corner({0, 1}, 160, -24, 416, 36), ui::corner({0, 1}, 160, -70, 416, 30),
        ui::corner({0, 1}, 160, -106, 416, 30), ui::corner({0, 1}, 160, -142, 416, 30),
        ui::corner({0.5f, 0}, 0, 80, 552, 40)};
    for (size_t i = 0; i < Manding::kGagnant.size(); ++i)
        m.gagnant[i] =
            ui::text(scene, gagnant, Manding::kGagnant[i].texte, places[i], "", i == 0 ? 22 : 17);
    ui::button(scene, gagnant, "DestroyScriptInstance", "Fermer",
               ui::corner({0.5f, 0}, 0, 20, 160, 40), ui::call(m, &Manding::DestroyScriptInstance));
    gagnant.setActive(false);
    m.MandingGagnantsInfoPanel = gagnant;

    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    m.MessageSuccessPanel = panneau.panel;
    m.MessageSuccessTexts = panneau.texte;
    m.Chargement = shell::creerChargement(scene, root);
    return {&root, &m};
}

}  // namespace market
