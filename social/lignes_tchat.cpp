/*
 * Builds the chat rows and fills them from their list elements. A line row holds two complete
 * layouts, mirror images of each other, made once by the same builder; each fill picks one by
 * comparing the author with the reader, writes into it and hides the other. A tap on the name in
 * either layout ends in the same profile request. The online-member row is simpler: one text,
 * refreshed the same way.
 */
#include "social/lignes_tchat.hpp"

#include "common/champs.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/index_avatar.hpp"
#include "shell/list_view/ligne_texte.hpp"
#include "shell/popup_requete.hpp"

namespace social {

namespace ui = engine::ui;
using engine::Object;
using engine::Scene;

// Row texts start one space in from the row's edge.
using common::ecrireApresBlanc;

// ---- the line rows ----

bool LigneTchat::estAMoi(const common::Valeur& element) {
    // Both ids come from the same element, so the row needs no knowledge of who is logged in.
    return element["user"].texte() == element["id_user"].texte();
}

// Only the chosen layout is written. The other keeps the words of an earlier line, which is
// harmless because its panel is hidden below.
void LigneTchat::remplir() {
    if (!Tableau) return;
    const common::Valeur element = Element();
    const bool aMoi = estAMoi(element);
    const Cote& cote = aMoi ? moi : autre;
    ecrireApresBlanc(cote.nom, element["pseudo"].texte());
    ecrireApresBlanc(cote.date, element["date"].texte());
    ecrireApresBlanc(cote.texte, element["contenu"].texte());
    // A portrait sent as text, or not sent, reads 0.
    shell::appliquerAvatar(cote.avatar, Avatars, element["avatar"].entier());
    // Both panels are set each time, since a reused row can pass from one of the reader's lines to
    // somebody else's.
    common::afficher(autre.panel, !aMoi);
    common::afficher(moi.panel, aMoi);
}

// Serves both layouts, so the reader's own name opens a card too. The key "moi" read here is a
// field of the element and has nothing to do with the layout member `moi`.
void LigneTchat::voirProfil() {
    const common::Valeur element = Element();
    // With `moi` 12 and `pseudo` Ana the address is "/membres?id=12&nom=Ana": the first value is
    // the one who asks, the second the player whose card is wanted.
    std::string url = common::RequeteServeur(*this, "/membres?id=")
                          .valeur(element["moi"].texte())
                          .litteral("&nom=")
                          .valeur(element["pseudo"].texte())
                          .adresse();
    shell::ouvrirPopup(*this, profil, parents.get(), std::move(url));
}

// ---- the online-member row ----

void TchatAllianceJoueurEnLigne::remplir() {
    if (!Tableau) return;
    ecrireApresBlanc(TchatAllianceNomJoueurEnLigne, Element()["pseudo"].texte());
}

// ---- the row templates ----

namespace {

const glm::vec4 kFondMoi{0.85f, 0.92f, 0.80f, 1.0f};
// Side of the square portrait. The name and the line derive their offsets from it, so changing it
// moves them along.
constexpr float kPortrait = 80;

// The common root of the templates here: a rectangle with the list's background, to which the
// caller adds the row component.
Object& ligne(Scene& scene, Object& parent, const char* nom) {
    Object& row = scene.create(nom, &parent);
    row.addComponent<engine::RectTransform>();
    row.addComponent<engine::Image>().color = shell::kFondLigne;
    return row;
}

// One layout of a line row. The own lines carry the portrait on the right,
// everybody else's on the left; `espece` is "Tchat" or "TchatAlliance" in the
// names of the texts.
void construireCote(Scene& scene, Object& row, LigneTchat& l, bool aMoi, const std::string& espece,
                    bool boutonNom) {
    // The component must already be on the row: this fills its references and binds its handler to
    // the taps.
    LigneTchat::Cote& cote = aMoi ? l.moi : l.autre;
    const std::string qui = aMoi ? "Moi" : "Autre";
    Object& panel = ui::panel(scene, row, aMoi ? "Paneoi" : "PanelAutre", ui::fill(),
                              aMoi ? kFondMoi : shell::kFondLigne)
                        .object();
    cote.panel = panel;
    const float cote0 = aMoi ? 1.0f : 0.0f;  // the portrait's side
    const float sens = aMoi ? -1.0f : 1.0f;  // from that side inwards
    // Offsets are multiplied by `sens` so that one set of numbers serves both sides: own lines use
    // anchor 1 and offset -10, the others anchor 0 and offset +10.
    cote.avatar =
        ui::image(scene, panel, aMoi ? "m_avatarMoi" : "m_avatarAutre",
                  ui::corner({cote0, 0.5f}, sens * 10, 0, kPortrait, kPortrait), "Avatar1");

    // For example "Moi" and "Tchat" give "MoiTchatDiscussionNomJoueur". The name sits 80 + 20 =
    // 100 in from the side, clear of the portrait.
    const std::string nom = qui + espece + "DiscussionNomJoueur";
    const ui::Placement placeNom = ui::corner({cote0, 1}, sens * (kPortrait + 20), -6, 220, 30);
    engine::Text* texteNom = nullptr;
    if (boutonNom) {
        engine::Button& b = ui::button(scene, panel, nom + "Button", "", placeNom,
                                       ui::call(l, &LigneTchat::voirProfil));
        // The caption made by the button is reused as the name text and renamed, so the text is
        // called the same whichever branch built it.
        texteNom = ui::captionOf(b);
        texteNom->object().setName(nom);
        cote.bouton = b;
    } else {
        // The name itself takes the tap.
        texteNom = &ui::text(scene, panel, nom, placeNom, "", 18, shell::kEncreLigne);
        // The text has to accept pointer hits, or the button added to the same object would get no
        // tap.
        texteNom->raycastTarget = true;
        auto& b = texteNom->object().addComponent<engine::Button>();
        b.targetGraphic = engine::Ref<engine::Graphic>(*texteNom);
        b.onClick.addListener(ui::call(l, &LigneTchat::voirProfil));
        cote.bouton = b;
    }
    texteNom->alignment = aMoi ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
    cote.nom = *texteNom;

    // The date takes the corner opposite the portrait: own lines use anchor 0 and offset +10, the
    // others anchor 1 and offset -10.
    auto& date = ui::text(scene, panel, qui + espece + "DiscussionDate",
                          ui::corner({1 - cote0, 1}, -sens * 10, -6, 220, 30), "", 14, shell::kEncreLigne);
    date.alignment = aMoi ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight;
    cote.date = date;

    // The line fills what the portrait leaves, under the name.
    ui::Placement placeTexte{
        {0, 0}, {1, 1}, {0.5f, 0.5f}, {sens * (kPortrait + 20) / 2, -18}, {-(kPortrait + 40), -44}};
    // On a panel 600 wide the line is 600 - 120 = 480 wide and its centre moves 50 away from the
    // portrait: from 110 to 590 for others, from 10 to 490 for own lines. In height it leaves 22 +
    // 18 = 40 at the top for the name and 4 at the bottom.
    auto& texte =
        ui::text(scene, panel, qui + espece + "DiscussionTexte", placeTexte, "", 18, shell::kEncreLigne);
    texte.alignment = aMoi ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
    cote.texte = texte;
}

template <class Ligne>
engine::Prefab lignePrefab(const char* nom, const char* espece, bool boutonNom) {
    // The names are captured as bare pointers and read when a row is created, so callers must pass
    // strings that outlive the template, such as literals.
    return engine::Prefab{nom, [nom, espece, boutonNom](Scene& scene, Object& parent) -> Object& {
                              Object& row = ligne(scene, parent, nom);
                              auto& l = row.addComponent<Ligne>();
                              // The fill looks the portrait up in this list, so it is set while
                              // the row is built, before any element is bound.
                              l.Avatars = shell::portraitsJoueur();
                              construireCote(scene, row, l, true, espece, boutonNom);
                              construireCote(scene, row, l, false, espece, boutonNom);
                              // Shown by the first fill.
                              l.moi.panel->setActive(false);
                              l.autre.panel->setActive(false);
                              return row;
                          }};
}

}  // namespace

// Passing true gives each layout a separate name button with the name as its caption.
engine::Prefab ligneTchatPrefab() {
    return lignePrefab<DiscussionTchatBehaviourScript>("DiscussionTchatBehaviourScript", "Tchat",
                                                       true);
}

// Passing false makes the name text itself the button; the rest of the layout is shared with the
// general chat.
engine::Prefab ligneTchatAlliancePrefab() {
    return lignePrefab<TchatAllianceDiscussion>("TchatAllianceDiscussion", "TchatAlliance", false);
}

engine::Prefab ligneJoueurEnLignePrefab() {
    return engine::Prefab{"TchatAllianceJoueurEnLigne",
                          [](Scene& scene, Object& parent) -> Object& {
                              // This row has no panels to switch between, so its text stays active
                              // from the start, blank until the first fill.
                              Object& row = ligne(scene, parent, "TchatAllianceJoueurEnLigne");
                              auto& l = row.addComponent<TchatAllianceJoueurEnLigne>();
                              auto& nom = ui::text(scene, row, "TchatAllianceNomJoueurEnLigne",
                                                   ui::fill(8), "", 18, shell::kEncreLigne);
                              nom.alignment = engine::TextAnchor::MiddleLeft;
                              l.TchatAllianceNomJoueurEnLigne = nom;
                              return row;
                          }};
}

}  // namespace social
