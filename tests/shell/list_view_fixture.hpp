#pragma once
// A list under a canvas, fed by the scripted transport, with a row type that
// records every Display() it receives and the order in which row objects were
// made, so that reuse and the "Display four times, then twice" rule show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/requete_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "shell/list_view/table_view.hpp"
#include "shell/list_view/table_view_cell.hpp"
#include "shell/list_view/table_view_prefab.hpp"
#include "shell/popup_requete.hpp"
#include "tests/support/harness.hpp"

namespace list_view_test {

// Row objects in the order they were made: 1, 2, 3...
inline int& madeCount() {
    static int count = 0;
    return count;
}

class LigneComptee : public shell::TableViewCell {
  public:
    int serial = 0;
    // rowNumber at each Display().
    std::vector<int> displays;
    bool actionAnswered = false;

    std::string ReuseIdentifier() const override { return shell::kExampleReuseIdentifier; }
    void SetHighlighted() override {}
    void SetSelected() override {}
    void Display() override { displays.push_back(RowNumber()); }

    // A row action: a GET from a routine on the row itself.
    void startAction() { startRoutine(action()); }
    // A row's popup: the template the list handed over, under its parent.
    void ouvrirProfil() {
        shell::ouvrirPopup(*this, profil, parents.get(), std::string(testing_support::Harness::kBase) + "/membres?id=1");
    }

  protected:
    void awake() override {
        TableViewCell::awake();
        serial = ++madeCount();
    }

  private:
    engine::Routine action() {
        engine::HttpRequest requete;
        requete.method = engine::HttpMethod::Get;
        requete.url = std::string(testing_support::Harness::kBase) + "/action";
        engine::HttpResult r = co_await engine::send(requete);
        (void)r;
        actionAnswered = true;
    }
};

inline engine::Prefab ligneCompteePrefab() {
    return engine::Prefab{"LigneComptee",
                          [](engine::Scene& scene, engine::Object& parent) -> engine::Object& {
                              engine::Object& row = scene.create("LigneComptee", &parent);
                              row.addComponent<engine::RectTransform>();
                              row.addComponent<engine::Image>();
                              row.addComponent<LigneComptee>();
                              return row;
                          }};
}

// A reply of n elements {"nom":"ligne <i>"}.
inline std::string rowsReply(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += "{\"nom\":\"ligne " + std::to_string(i) + "\"}";
    }
    return out + "]";
}

inline std::vector<std::string> childNames(const engine::Object& o) {
    std::vector<std::string> out;
    for (size_t i = 0; i < o.childCount(); ++i) out.push_back(o.child(i)->name());
    return out;
}

class ListViewFixture : public ::testing::Test {
  protected:
    static constexpr const char* kLien = "army/MesColonies";

    ListViewFixture() {
        madeCount() = 0;
        engine::Scene& s = h.scene();
        canvas = s.create("Canvas");
        canvas->addComponent<engine::RectTransform>();
        canvas->addComponent<engine::Canvas>();
        engine::Object& p = s.create("Pseudo", canvas.get());
        p.addComponent<engine::RectTransform>();
        pseudo = p.addComponent<engine::Text>("joueur 1");
    }

    shell::TableViewSettings settings(const char* lien = kLien) {
        shell::TableViewSettings st;
        st.lien = lien;
        st.rowTemplate = ligneCompteePrefab();
        st.abonnementlogin = *pseudo;
        return st;
    }

    std::string address(const char* lien = kLien) {
        return std::string(testing_support::Harness::kBase) + "/" + lien + "?id=joueur%201";
    }

    // Builds the list with its rectangle `size` pixels along the axis (400
    // across), centred on the canvas.
    shell::TableView& build(const shell::TableViewSettings& st, float size = 500) {
        built = shell::buildTableView(h.scene(), *canvas, st);
        place(size, st.layoutOrientation);
        return *built.tableView;
    }

    void place(float size,
               shell::TableViewLayoutOrientation o = shell::TableViewLayoutOrientation::Vertical) {
        auto* rect = engine::rectOf(*built.root);
        rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->setAnchoredPosition({0.0f, 0.0f});
        rect->setSizeDelta(o == shell::TableViewLayoutOrientation::Vertical
                               ? glm::vec2(400.0f, size)
                               : glm::vec2(size, 400.0f));
    }

    // A list of n rows, loaded: the reply arrives in the first frame and the
    // reload runs in the second.
    shell::TableView& load(int n, float size = 500) { return load(n, size, settings()); }
    shell::TableView& load(int n, float size, const shell::TableViewSettings& st) {
        h.transport.on(address(st.lien.c_str()), rowsReply(n));
        shell::TableView& list = build(st, size);
        h.frames(2);
        return list;
    }

    shell::TableView& list() { return *built.tableView; }
    engine::Object& content() { return list().tableViewContent.Container->object(); }
    engine::Object& container() {
        return list().reusableCells.reusableContainer.Container->object();
    }
    engine::LayoutElement& startSpacer() { return *list().tableViewPlaceHolders.startPlaceHolder; }
    engine::LayoutElement& endSpacer() { return *list().tableViewPlaceHolders.endPlaceholder; }
    LigneComptee* row(int r) { return dynamic_cast<LigneComptee*>(list().CellForRow(r)); }

    // The row objects under the content, between the spacers.
    std::vector<std::string> rowNames() {
        std::vector<std::string> names = childNames(content());
        std::vector<std::string> out;
        for (auto& n : names)
            if (n != shell::TableViewPlaceHolders::startPlaceHolderIdentifier &&
                n != shell::TableViewPlaceHolders::endPlaceHolderIdentifier)
                out.push_back(n);
        return out;
    }

    static std::vector<std::string> cellNames(int first, int last) {
        std::vector<std::string> out;
        for (int r = first; r <= last; ++r) out.push_back("Cell " + std::to_string(r));
        return out;
    }

    testing_support::Harness h;
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Text> pseudo;
    shell::BuiltTableView built;
};

}  // namespace list_view_test
