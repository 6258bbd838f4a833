#pragma once
// The army's screens built from their rows, as the main scene wires them: the
// army screen in "Canvas/Ecrans", its detail and troop-move templates
// creating their copies under "Canvas/Popups", the shared gift object, and a
// header bar whose stocks read "avant". Replies are held until a test
// answers them; frames step a quarter second, which lands on whole seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens.hpp"
#include "common/champs.hpp"
#include "shell/header.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/ui_driver.hpp"
#include "warfare/mon_armees.hpp"
#include "warfare/my_armees.hpp"
#include "warfare/setting_detail_armee.hpp"

namespace warfare_test {

inline constexpr double kPas = 0.25;
inline constexpr const char* kArmee = "http://jeu.test/myarmy?id=zo%C3%A9";
inline constexpr const char* kDetail = "http://jeu.test/army/detailarmy?id=zo%C3%A9";
inline constexpr const char* kDeplacement = "http://jeu.test/myarmy/deplacement?id=zo%C3%A9";
inline constexpr const char* kEcran = "Canvas/Ecrans/armeeParent";

struct Armee : testing_support::ContexteEcrans {
    engine::Ref<engine::Object> racine;
    engine::Ref<warfare::MonArmees> ecran;
    shell::Header* entete = nullptr;

    void SetUp() override {
        ContexteEcrans::SetUp();
        engine::Object& o = h.scene().create("Entete");
        entete = &o.addComponent<shell::Header>();
        for (auto* t :
             {&entete->CaurisText, &entete->OrText, &entete->FerText, &entete->NourritureText}) {
            *t = h.scene().create("Stock", &o).addComponent<engine::Text>();
            (*t)->text = "avant";
        }
        testing_support::donnerEntete(contexte, *entete);
        engine::Object& ecrans =
            engine::ui::element(h.scene(), *canvas, "Ecrans", engine::ui::fill());
        app::Construit b =
            app::construireEcran(app::ecran("MonArmees"), h.scene(), ecrans, contexte);
        racine = b.racine;
        ecran =
            engine::Ref<warfare::MonArmees>(dynamic_cast<warfare::MonArmees*>(b.composant.get()));
        ASSERT_TRUE(ecran);
        h.frame(kPas);
    }

    // As the hub shows it; it starts in that frame.
    void montrer() {
        common::ouvrir(racine);
        h.frame(kPas);
    }
    // The oldest held request to `prefixe` answered with `json`, then a frame.
    bool repondre(const std::string& prefixe, const std::string& json) {
        const bool r = h.transport.reply(prefixe, json);
        h.frame(kPas);
        return r;
    }
    std::vector<std::string> envoyes(const std::string& prefixe) const {
        std::vector<std::string> out;
        for (const auto* r : h.transport.sentTo(prefixe)) out.push_back(r->url);
        return out;
    }
    size_t combien(const std::string& prefixe) const { return h.transport.countTo(prefixe); }
    bool montre(const engine::Ref<engine::Object>& o) const { return o && o->activeInHierarchy(); }
    template <class C>
    bool montre(const engine::Ref<C>& c) const {
        return c && c->object().activeInHierarchy();
    }
    template <class T>
    T* ouvert() {
        auto tous = h.scene().findComponents<T>();
        return tous.empty() ? nullptr : tous.back();
    }
    warfare::SettingdetailarmeeBehaviourScript* detail() {
        return ouvert<warfare::SettingdetailarmeeBehaviourScript>();
    }
    warfare::MyArmees* deplacement() { return ouvert<warfare::MyArmees>(); }

    // A unit detail opened from the army screen for `cle` (a direct call, so
    // that any key can be asked), the screen shown first; its first request
    // answered with `json` unless empty.
    void ouvrirDetail(const std::string& cle, const std::string& json = "") {
        if (!racine->activeSelf()) montrer();
        ecran->BteArmee(cle);
        ASSERT_NE(detail(), nullptr);
        if (!json.empty()) {
            ASSERT_TRUE(repondre(kDetail, json));
        }
    }
};

// A detail reply for `cle`: `figures` the members of reply[cle] (without
// braces), `suite` more top-level members (",\"message\":{...}").
inline std::string reponseDetail(const std::string& cle, const std::string& figures,
                                 const std::string& suite = "") {
    return "{\"" + cle + "\":{" + figures + "}" + suite + "}";
}

}  // namespace warfare_test
