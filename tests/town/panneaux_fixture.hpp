#pragma once
// The town with its building panels, as the main scene wires them: the
// templates from their registry rows, the popups' parent, the market's root,
// the laboratory's list of disciplines, the construction-gift object and a
// header bar whose stocks read "avant".
#include <string>

#include "app/screens.hpp"
#include "engine/ui/builder.hpp"
#include "shell/header.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"
#include "tests/town/ville_fixture.hpp"
#include "town/choix_batiments.hpp"
#include "town/settings_detail_batiment.hpp"
#include "town/settings_detail_batiment_min.hpp"

namespace town_tests {

inline constexpr const char* kDetail = "http://jeu.test/batiments/detailbatiments?id=zo%C3%A9";
inline constexpr const char* kChoix = "http://jeu.test/batiments/choixbatiment?id=zo%C3%A9";

struct PanneauxVilleSeuls : VilleSeule {
    app::Contexte c;
    engine::Object* canvas = nullptr;
    engine::Object* popups = nullptr;
    engine::Object* cadeau = nullptr;
    engine::Ref<engine::Object> marche;
    engine::Ref<engine::Object> recherches;  // the laboratory's list of disciplines
    shell::Header* entete = nullptr;

    PanneauxVilleSeuls() {
        engine::Scene& s = h.scene();
        canvas = s.findPath("Canvas");
        c.pseudo = canvas->find("Pseudo")->getComponent<engine::Text>();
        popups = &engine::ui::element(s, *canvas, "Popups", engine::ui::fill());
        c.popups = *popups;
        cadeau = &s.create("FinirConctruction", canvas);
        cadeau->setActive(false);
        c.finirConstruction = *cadeau;
        engine::Object& o = s.create("Entete");
        entete = &o.addComponent<shell::Header>();
        for (auto* t :
             {&entete->CaurisText, &entete->OrText, &entete->FerText, &entete->NourritureText}) {
            *t = s.create("Stock", &o).addComponent<engine::Text>();
            (*t)->text = "avant";
        }
        testing_support::donnerEntete(c, *entete);
        app::construireModeles(c);
        marche = app::construireEcran(app::ecran("MarcheParent"), s, *canvas, c).racine;
        c.enregistrer("MarcheParent", marche);
        recherches = app::construireEcran(app::ecran("SettingsServicesAssemble"), s, *canvas, c).racine;
        c.enregistrer("SettingsServicesAssemble", recherches);
        app::construireModelesVille(c);
        vue().parents = *popups;
        vue().ChoixBatiement = c.modeles.choixBatiment;
        vue().SettingsDetailBatiments = c.modeles.anneauBatiment;
        // The training panel's template reads the town view, as in the main scene.
        *c.ville = v.vue;
    }

    // A press on the plot anchor, through the town view's dispatch.
    void presser(const std::string& nom) {
        h.scene().input().pressPointer({5, 5});
        h.frame();
        vue().afficher(nom, ancre(std::stoi(nom)));
        h.scene().input().releasePointer({5, 5});
        h.frame();
    }
    // The oldest detail request answered with `json`, applied.
    void repondre(const std::string& json) {
        ASSERT_TRUE(h.transport.reply(kDetail, json));
        h.frame();
    }
    template <class T>
    T* ouvert() {
        auto tous = h.scene().findComponents<T>();
        return tous.empty() ? nullptr : tous.back();
    }
    // The requests to the building paths, in order.
    std::vector<std::string> batiments() const {
        std::vector<std::string> out;
        for (const auto& r : h.transport.requests())
            if (r.url.find("/batiments/") != std::string::npos) out.push_back(r.url);
        return out;
    }
    bool clic(const std::string& chemin) {
        return testing_support::pressButton(h, chemin, testing_support::PressMode::DirectClick);
    }
};

struct PanneauxVille : ::testing::Test, PanneauxVilleSeuls {};

// A detail reply of one kind: `figures` are the members of reply[kind]
// (without braces), `suite` more top-level members (",\"message\":{...}").
inline std::string detail(const std::string& kind, const std::string& figures,
                          const std::string& suite = "") {
    return R"({"TypeBatiment":")" + kind + R"(",")" + kind + R"(":{)" + figures + "}" + suite + "}";
}

}  // namespace town_tests
