#include "market/achat_diamant.hpp"

#include <optional>
#include <string_view>

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/rafraichissement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/browser.hpp"
#include "engine/services/resources.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "shell/panneaux.hpp"

namespace market {

namespace {

// A setting written by hand often ends with a line break: the address is
// what lies between the blanks.
std::string_view sansBlancs(std::string_view texte) {
    constexpr std::string_view kBlancs = " \t\r\n";
    const size_t debut = texte.find_first_not_of(kBlancs);
    if (debut == std::string_view::npos) return {};
    return texte.substr(debut, texte.find_last_not_of(kBlancs) - debut + 1);
}

}  // namespace

// ---- lifecycle ----

void AchatDiamant::start() {
    // The opening request leaves `temps` alone: once the clock has passed
    // 5 s, the first frame polls again at once.
    startRoutine(AchatPossible(adresse()));
}

void AchatDiamant::update() {
    if (common::cederAuCadeau(*this, FinirConctruction1, kFermetureCadeau)) return;
    if (common::echeance(time(), temps, kIntervalle)) startRoutine(AchatPossible(adresse()));
    if (ImageDi)
        ImageDi->transform().rotateLocal(
            {0, 0, 1}, kDegresParSeconde * static_cast<float>(clock().deltaTime()));
}

// ---- buttons ----

void AchatDiamant::Paypal() {
    // The page's address is a setting and nothing else: no reply, pack or
    // player goes into it, and nothing is asked of the game server.
    const engine::Resources* ressources = services().resources;
    const std::optional<std::string> reglage =
        ressources ? ressources->text(kReglagePaiement) : std::nullopt;
    if (!reglage) {
        pageNonOuverte("Paypal: no payment page, the setting \"paiement\" is missing");
        return;
    }
    std::string page(sansBlancs(*reglage));
    // A path alone ("/paiement") is a page of the game server, whichever
    // address the client was started with.
    if (page.starts_with('/')) {
        const std::optional<std::string> base = ressources->text("paramettre");
        page = std::string(sansBlancs(base.value_or(""))) + page;
    }
    if (!engine::isWebAddress(page)) {
        pageNonOuverte("Paypal: the setting \"paiement\" is no web address, nothing opened: " + page);
        return;
    }
    engine::Browser* navigateur = services().browser;
    if (!navigateur || !navigateur->open(page)) pageNonOuverte("Paypal: the browser did not open " + page);
}

// The player is told in the shop's own panel; the why goes to the log.
void AchatDiamant::pageNonOuverte(const std::string& ligne) {
    log().warning(ligne);
    common::afficher(MessageSuccessPanel, true);
    if (MessageSuccessTexts) MessageSuccessTexts->text = kPageNonOuverte;
}

void AchatDiamant::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- requests ----

std::string AchatDiamant::adresse() const {
    return common::RequeteServeur(*this, "/acheter?id=")
        .valeur(common::lire(AcheterLogin))
        .adresse();
}

engine::Routine AchatDiamant::AchatPossible(std::string url) {
    engine::HttpRequest requete = common::requetePost(std::move(url));
    // Never the overlay: the shop's requests are its polls.
    engine::HttpResult resultat = co_await common::envoyer(requete, false, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    appliquer(common::ReponseServeur(std::move(resultat.text)));
}

void AchatDiamant::appliquer(const common::ReponseServeur& reponse) {
    // Nothing of the reply is kept: the texts are all it leaves.
    const common::Valeur acheter = reponse["acheter"];
    common::ecrire(AchetersurpaypalText, acheter, "achaterSurPaypal");
    shell::remplirTextes(kPacks, packs, acheter);
    common::appliquerMessages(reponse, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// ---- prefab ----

AchatDiamantPrefab buildAchatDiamant(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "AchatDiamantParent", ui::fill());
    root.setActive(false);
    ui::panel(scene, root, "Fond", ui::fill());
    auto& a = root.addComponent<AchatDiamant>();

    // It turns about its centre, which lies far enough from the screen's
    // edges that its corners stay inside at every angle.
    auto& diamant = ui::image(scene, root, "ImageDi",
                              ui::Placement{{0, 1}, {0, 1}, {0.5f, 0.5f}, {64, -64}, {80, 80}});
    diamant.placeholder = {
        engine::Placeholder::Shape::Initial, {0.35f, 0.75f, 1.0f, 1.0f}, "Diamant"};
    diamant.raycastTarget = false;
    a.ImageDi = diamant.object();

    // One card per pack, side by side: its count, its price, and its button,
    // which opens the payment page as the payment button does.
    constexpr float kLargeur = 190, kEcart = 16;
    const char* const noms[] = {"40", "80", "160", "320", "500"};
    for (size_t i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * (kLargeur + kEcart);
        engine::Object& carte =
            ui::panel(scene, root, std::string("Acheter") + noms[i], ui::at(x, 40, kLargeur, 190),
                      glm::vec4(0.24f, 0.19f, 0.14f, 1.0f))
                .object();
        auto& nombre = ui::text(scene, carte, AchatDiamant::kPacks[2 * i].texte,
                                ui::corner({0.5f, 1}, 0, -14, kLargeur - 16, 36), "", 22);
        auto& prix = ui::text(scene, carte, AchatDiamant::kPacks[2 * i + 1].texte,
                              ui::corner({0.5f, 1}, 0, -60, kLargeur - 16, 30), "", 17);
        for (engine::Text* t : {&nombre, &prix}) t->alignment = engine::TextAnchor::MiddleCenter;
        a.packs[2 * i] = nombre;
        a.packs[2 * i + 1] = prix;
        ui::button(scene, carte, std::string("Acheter") + noms[i] + "Button", "Acheter",
                   ui::corner({0.5f, 0}, 0, 14, kLargeur - 40, 40),
                   ui::call(a, &AchatDiamant::Paypal));
    }

    // Its caption is the server's, once a reply came.
    engine::Button& payer =
        ui::button(scene, root, "AchetersurpaypalButton", "Payer", ui::at(0, -130, 420, 50),
                   ui::call(a, &AchatDiamant::Paypal));
    if (engine::Text* legende = ui::captionOf(payer)) {
        legende->object().setName("AchetersurpaypalText");
        a.AchetersurpaypalText = *legende;
    }
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(a, &AchatDiamant::DestroyScriptInstance));

    shell::PanneauMessage panneau = shell::creerPanneauMessage(scene, root);
    a.MessageSuccessPanel = panneau.panel;
    a.MessageSuccessTexts = panneau.texte;
    a.Chargement = shell::creerChargement(scene, root);
    return {&root, &a};
}

}  // namespace market
