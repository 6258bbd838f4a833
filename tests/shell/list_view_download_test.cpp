// The list's one download and what it builds when it wakes: the exact GET, the
// log lines, the replies that leave it empty, and the object tree.
#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "shell/list_view/discussion_controleur_behaviour_script.hpp"
#include "tests/shell/list_view_fixture.hpp"

namespace list_view_test {
namespace {

using shell::Range;

// What goes into the address, and the exact address that must come out.
struct AddressCase {
    const char* pseudo;
    const char* lien;
    const char* idColonie;
    const char* expected;
};

// The colony parameter is left out altogether when it is not set. The values are percent-encoded
// as UTF-8 bytes, so "é" becomes %C3%A9 and "&" or "=" inside a name cannot split the query.
TEST_F(ListViewFixture, OneGetPerCopyWithTheColonyOnlyWhenSet) {
    const AddressCase cases[] = {
        {"joueur 1", "army/MesColonies", "", "http://jeu.test/army/MesColonies?id=joueur%201"},
        {"joueur 1", "Colonisations/InfoColonies", "12",
         "http://jeu.test/Colonisations/InfoColonies?id=joueur%201&id_colonie=12"},
        {"a&b=c#\xC3\xA9", "ennemies", "7 8",
         "http://jeu.test/ennemies?id=a%26b%3Dc%23%C3%A9&id_colonie=7%208"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The requests of the previous case are forgotten, so the counts below concern this copy
        // alone.
        h.transport.clearRecords();
        // Set before build, because the list reads the name when it wakes and sends its request at
        // once.
        pseudo->text = c.pseudo;
        shell::TableViewSettings st = settings(c.lien);
        st.id_colonie = c.idColonie;
        build(st);
        // Sent as the list wakes, before any frame.
        ASSERT_EQ(h.transport.requests().size(), 1u);
        EXPECT_EQ(h.transport.requests()[0].url, c.expected);
        EXPECT_EQ(h.transport.requests()[0].method, engine::HttpMethod::Get);
        h.transport.reply("", rowsReply(5));
        // Many frames after the reply, to show that the list does not ask again.
        h.frames(60);
        EXPECT_EQ(list().VisibleRange(), (Range{0, 5}));
        EXPECT_EQ(h.transport.requests().size(), 1u);
    }
}

TEST_F(ListViewFixture, LogsTheAddressThePathAndTheRawReply) {
    const std::string reply = rowsReply(2);
    load(2);
    // The order is part of the check: the address as the list wakes, then the provider's path,
    // then the reply exactly as received.
    EXPECT_EQ(h.log.texts(), (std::vector<std::string>{address(), kLien, reply}));
}

TEST_F(ListViewFixture, AFailedDownloadShowsNothingForTheCopysLife) {
    // Arranged before build, because the request leaves while the list is being built.
    h.transport.onFail(address(), "Couldn't connect to server");
    shell::TableView& tv = build(settings());
    // Long enough for a retry to show up, if there were one.
    h.frames(300);
    EXPECT_TRUE(tv.isEmpty);
    // The reload stays pending because no document ever came; tableau has no value either.
    EXPECT_TRUE(tv.requiresReload);
    EXPECT_FALSE(tv.tableau.has_value());
    EXPECT_TRUE(rowNames().empty());
    EXPECT_EQ(h.transport.requests().size(), 1u);
    // Only the address and the provider's path: no failure line, no message.
    EXPECT_EQ(h.log.texts(), (std::vector<std::string>{address(), kLien}));
}

TEST_F(ListViewFixture, RepliesWithoutElementLeaveTheListEmptyAndPending) {
    // Empty containers, plain values, null, text that is not JSON and an empty body all end the
    // same way: no row, and a reload that stays pending.
    const char* replies[] = {"[]", "{}", "5", "\"texte\"", "null", "pas du json", ""};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        h.transport.clearRecords();
        h.transport.on(address(), reply);
        shell::TableView& tv = build(settings());
        h.frames(30);
        EXPECT_TRUE(tv.isEmpty);
        EXPECT_TRUE(tv.requiresReload);
        EXPECT_TRUE(rowNames().empty());
        // The spacers stand for rows that are not built, so an empty list keeps both hidden.
        EXPECT_FALSE(startSpacer().object().activeSelf());
        EXPECT_FALSE(endSpacer().object().activeSelf());
        // Scrolling does nothing while the list is empty.
        tv.SetPosition(300);
        tv.tableViewScroll.OnValueChanged()->invoke({0.0f, 0.5f});
        h.frames(2);
        EXPECT_TRUE(rowNames().empty());
        EXPECT_EQ(h.transport.requests().size(), 1u);
        // The copy is removed at the end of each pass, with a frame for the destruction to take
        // effect, so that lists do not pile up under the canvas.
        h.scene().destroy(*built.root);
        h.frame();
    }
}

TEST_F(ListViewFixture, AnObjectReplyHasOneRowPerMember) {
    // Members count like the elements of an array: "a" and "b" give rows 0 and 1.
    h.transport.on(address(), R"({"a":{"nom":"x"},"b":{"nom":"y"}})");
    shell::TableView& tv = build(settings());
    h.frames(2);
    EXPECT_EQ(tv.VisibleRange(), (Range{0, 2}));
}

TEST_F(ListViewFixture, HidingAndShowingAgainDownloadsNothing) {
    shell::TableView& tv = load(100, 500);
    // Hiding must take the scroll listener off and keep the rows and the document.
    built.root->setActive(false);
    // The scroll listener is off while hidden.
    tv.tableViewScroll.OnValueChanged()->invoke({0.0f, 0.5f});
    EXPECT_FLOAT_EQ(tv.Position(), 0);
    built.root->setActive(true);
    h.frames(5);
    // The download belongs to the first waking; showing the list again does not repeat it.
    EXPECT_EQ(h.transport.requests().size(), 1u);
    // Exactly one: the listener is put back when the list is shown, and a second one would handle
    // each scroll twice.
    EXPECT_EQ(tv.tableViewScroll.OnValueChanged()->listenerCount(), 1u);
    tv.tableViewScroll.OnValueChanged()->invoke({0.0f, 0.5f});
    // The scroll value is a share of the scrollable length, so half of 10500 is position 5250.
    EXPECT_FLOAT_EQ(tv.Position(), 10500 * 0.5f);
}

TEST_F(ListViewFixture, EachCopyOfTheTemplateDownloadsOnceByItself) {
    const engine::Prefab modele = shell::tableViewPrefab(settings());
    engine::Object* first = h.scene().instantiate(modele, canvas.get());
    // The first copy is left waiting for its reply, so that both requests are pending together.
    h.frames(30);
    engine::Object* second = h.scene().instantiate(modele, canvas.get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The same address twice: copies of one template do not share a download.
    EXPECT_EQ(h.transport.urls(), (std::vector<std::string>{address(), address()}));
    // Replies go to the oldest pending request first, so the first copy gets 4 rows and the second
    // gets 2.
    h.transport.reply("", rowsReply(4));
    h.transport.reply("", rowsReply(2));
    h.frames(2);
    EXPECT_EQ(first->getComponent<shell::TableView>()->VisibleRange(), (Range{0, 4}));
    EXPECT_EQ(second->getComponent<shell::TableView>()->VisibleRange(), (Range{0, 2}));
    EXPECT_EQ(h.transport.requests().size(), 2u);
}

TEST_F(ListViewFixture, AListUnderAHiddenParentWaitsToBeShown) {
    engine::Object& screen = h.scene().create("Screen", canvas.get());
    screen.addComponent<engine::RectTransform>();
    // Hidden before the list is built under it; otherwise the list would wake and download at
    // once.
    screen.setActive(false);
    h.transport.on(address(), rowsReply(3));
    built = shell::buildTableView(h.scene(), screen, settings());
    h.frames(3);
    EXPECT_TRUE(h.transport.requests().empty());
    screen.setActive(true);
    // No frame runs between showing the parent and this check: the request goes out during
    // setActive itself.
    EXPECT_EQ(h.transport.requests().size(), 1u);
}

// What depends on the orientation: where the content is anchored, how rows are aligned and
// stretched, and which way the list scrolls.
struct TreeCase {
    shell::TableViewLayoutOrientation orientation;
    glm::vec2 anchorMin, anchorMax, pivot;
    engine::TextAnchor alignment;
    bool expandWidth, expandHeight;
    bool scrollsHorizontally;
};

TEST_F(ListViewFixture, ObjectTreeAfterWake) {
    // A vertical list hangs from the top edge and spans the width, so its anchors are (0, 1) to
    // (1, 1). A horizontal one starts at the left edge and spans the height, from (0, 0) to (0,
    // 1).
    const TreeCase cases[] = {
        {shell::TableViewLayoutOrientation::Vertical,
         {0, 1},
         {1, 1},
         {0.5f, 1},
         engine::TextAnchor::UpperCenter,
         true,
         false,
         false},
        {shell::TableViewLayoutOrientation::Horizontal,
         {0, 0},
         {0, 1},
         {0, 0.5f},
         engine::TextAnchor::MiddleLeft,
         false,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        // A template with a child of its own: the list's two come after it.
        engine::Object& root = h.scene().create("Liste", canvas.get());
        // Inactive while it is put together, because the list builds its tree when it wakes and
        // would do so with the default values.
        root.setActive(false);
        root.addComponent<engine::RectTransform>();
        h.scene().create("Titre", &root).addComponent<engine::RectTransform>();
        auto& tv = root.addComponent<shell::TableView>();
        tv.layoutOrientation = c.orientation;
        tv.interItemSpacing = 12;
        tv.padding = engine::RectOffset{1, 2, 3, 4};
        tv.elasticity = 0.3f;
        tv.movementType = engine::MovementType::Clamped;
        tv.inertia = false;
        tv.decelerationRate = 0.5f;
        tv.scrollSensitivity = 2;
        tv.lien = "liste";
        // Wakes the list, which now copies the values above into the scroll rect and the layout
        // group.
        root.setActive(true);

        EXPECT_EQ(childNames(root), (std::vector<std::string>{"Titre", "Reusable Cells Container",
                                                              "Table View Content"}));
        engine::Object& parking = *root.child(1);
        engine::Object& content = *root.child(2);
        // Kept inactive, so that whatever is placed under it is inactive in the scene as well.
        EXPECT_FALSE(parking.activeSelf());
        EXPECT_NE(engine::rectOf(parking), nullptr);
        EXPECT_TRUE(content.activeSelf());
        auto* rect = engine::rectOf(content);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchorMin(), c.anchorMin);
        EXPECT_EQ(rect->anchorMax(), c.anchorMax);
        EXPECT_EQ(rect->pivot(), c.pivot);
        // With both offsets at zero the content fills the list across the scroll axis and has no
        // length along it, since its two anchors coincide there.
        EXPECT_EQ(rect->offsetMin(), glm::vec2(0.0f));
        EXPECT_EQ(rect->offsetMax(), glm::vec2(0.0f));

        EXPECT_EQ(childNames(content),
                  (std::vector<std::string>{"Start Place Holder", "End Place Holder"}));
        // Both spacers exist from the start but are switched off. Their LayoutElement is what lets
        // them take up a length in the layout.
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_FALSE(content.child(i)->activeSelf());
            EXPECT_NE(content.child(i)->getComponent<engine::LayoutElement>(), nullptr);
            EXPECT_NE(engine::rectOf(*content.child(i)), nullptr);
        }

        // Looked up by the common base class, so one check serves both orientations.
        auto* group = content.getComponent<engine::HorizontalOrVerticalLayoutGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->isVertical(), !c.scrollsHorizontally);
        EXPECT_EQ(group->childAlignment(), c.alignment);
        EXPECT_EQ(group->childForceExpandWidth(), c.expandWidth);
        EXPECT_EQ(group->childForceExpandHeight(), c.expandHeight);
        EXPECT_FLOAT_EQ(group->spacing(), 12);
        EXPECT_EQ(group->padding(), (engine::RectOffset{1, 2, 3, 4}));

        auto* scroll = root.getComponent<engine::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        // The scroll rect must move this very content rect, or dragging would leave the rows where
        // they are.
        EXPECT_EQ(scroll->content.get(), rect);
        EXPECT_EQ(scroll->horizontal, c.scrollsHorizontally);
        EXPECT_EQ(scroll->vertical, !c.scrollsHorizontally);
        EXPECT_FLOAT_EQ(scroll->elasticity, 0.3f);
        EXPECT_EQ(scroll->movementType, engine::MovementType::Clamped);
        EXPECT_FALSE(scroll->inertia);
        EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.5f);
        EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 2);
        EXPECT_NE(root.getComponent<engine::Mask>(), nullptr);
        EXPECT_NE(root.getComponent<engine::CanvasRenderer>(), nullptr);
        EXPECT_TRUE(tv.isEmpty);
        // This list was made without a row provider, so no reload is pending; compare the next
        // test, where one attaches.
        EXPECT_FALSE(tv.requiresReload);
        EXPECT_EQ(tv.VisibleRange(), (Range{0, 0}));
        h.scene().destroy(root);
        h.frame();
    }
}

TEST_F(ListViewFixture, TheProviderAttachesRegistersAndCopiesItsPath) {
    shell::TableViewSettings st = settings();
    st.lien = "army/MesColonies";
    built = shell::buildTableView(h.scene(), *canvas, st);
    // Changed after the build, when the list has already woken. The two paths now differ, which
    // shows which one is used where.
    built.rowProvider->lien = "autre/chemin";
    // The provider does its part on this frame: it attaches to the list, registers its template
    // and copies its path.
    h.frame();
    shell::TableView& tv = list();
    EXPECT_EQ(tv.DataSource(), built.rowProvider.get());
    EXPECT_EQ(tv.Delegate(), built.rowProvider.get());
    // No reply has come yet, so the reload asked for by attaching is still waiting.
    EXPECT_TRUE(tv.requiresReload);
    EXPECT_TRUE(tv.templateCells.IsRegisteredCellReuseIdentifier(shell::kExampleReuseIdentifier));
    // The address was built at wake from the list's own path.
    EXPECT_EQ(tv.adresse(), address("army/MesColonies"));
    // The provider's path replaces the list's own, but too late for the address, which keeps
    // "army/MesColonies".
    EXPECT_EQ(tv.Lien(), "autre/chemin");
    EXPECT_EQ(h.log.texts().back(), "autre/chemin");
    // The size is given for row 7 although no row has been loaded.
    EXPECT_FLOAT_EQ(built.rowProvider->SizeForRowInTableView(tv, 7), 100);
}

TEST_F(ListViewFixture, ASecondRegistrationKeepsTheFirstTemplate) {
    shell::TableView& tv = load(3, 500);
    engine::Prefab other{"Autre", [](engine::Scene& s, engine::Object& p) -> engine::Object& {
                             return s.create("Autre", &p);
                         }};
    // The identifier is taken already, so this call changes nothing and raises no error; rows go
    // on being made from "LigneComptee".
    tv.RegisterTemplateForCellReuseIdentifier(other, shell::kExampleReuseIdentifier);
    EXPECT_EQ(tv.templateCells.TemplateForCellReuseIdentifier(shell::kExampleReuseIdentifier)->name(),
              "LigneComptee");
    tv.RegisterTemplateForCellReuseIdentifier(other, "");
    EXPECT_FALSE(tv.templateCells.IsRegisteredCellReuseIdentifier(""));
    // An unknown identifier gives nullptr, so a provider has to be ready for a missing cell.
    EXPECT_EQ(tv.ReusableCellForRow("jamais", 0), nullptr);
}

TEST_F(ListViewFixture, RowsReceiveTheReplyAndThePopupReferences) {
    engine::Object& zimor = h.scene().create("Zimor", canvas.get());
    engine::Text& texte = h.scene().create("Texte", &zimor).addComponent<engine::Text>();
    engine::Object& parents = h.scene().create("Popups", canvas.get());
    shell::TableViewSettings st = settings();
    st.zimor = zimor;
    st.MessageSuccessText = texte;
    // The same object serves as parent in two fields, so each of them is checked on the row by
    // itself.
    st.parents = parents;
    st.ProfilAttaquerParent = parents;
    st.profil =
        engine::Prefab{"Profil", [](engine::Scene& s, engine::Object& p) -> engine::Object& {
                           return s.create("Profil", &p);
                       }};
    // The other templates stay empty, as before their screens exist.
    shell::TableView& tv = load(3, 500, st);
    // The last of the three rows, so that its number and its element cannot be mistaken for a
    // default of 0.
    LigneComptee* r = row(2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->zimor.get(), &zimor);
    EXPECT_EQ(r->MessageSuccessText.get(), &texte);
    EXPECT_EQ(r->parents.get(), &parents);
    EXPECT_EQ(r->ProfilAttaquerParent.get(), &parents);
    EXPECT_EQ(r->profil.name(), "Profil");
    // A template left empty in the settings reaches the row as an empty Prefab, which tests false.
    EXPECT_FALSE(r->convoiter);
    EXPECT_FALSE(r->Decolonisation);
    EXPECT_EQ(r->RowNumber(), 2);
    // Element picks the part of the document that matches the row number, here the third element.
    EXPECT_EQ(r->Element()["nom"].texte(), "ligne 2");
    // One document, shared by the list and its rows.
    ASSERT_TRUE(r->Tableau.has_value());
    (*tv.tableau)[2].definirTexte("nom", "change");
    // The change made through the list is visible through the row, so a row must not treat the
    // document as a private copy.
    EXPECT_EQ(r->Element()["nom"].texte(), "change");
}

}  // namespace
}  // namespace list_view_test
