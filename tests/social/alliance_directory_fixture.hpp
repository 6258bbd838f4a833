#pragma once
// The alliance directory's rows and popups built alone: a row as the list
// hands it its reply, with the popups' templates from their registry rows,
// the popups' parent and a message panel of its own.
#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "social/listes_alliances.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "tests/support/lignes_seules.hpp"

namespace social_test {

inline std::string adresse(const std::string& suite) {
    return std::string(testing_support::Harness::kBase) + suite;
}

struct Annuaire : testing_support::LignesSeules<testing_support::ContexteEcrans> {
    engine::Prefab pacte, attaque;

    void SetUp() override {
        LignesSeules::SetUp();
        pacte = app::modele(app::ecran("Pacte"), contexte);
        attaque = app::modele(app::ecran("AttaquerAllianceBehaviour"), contexte);
    }

    // A directory row showing element `row` of `tableau`.
    social::ListesAlliances& ligne(const std::string& tableau, int row = 0) {
        engine::Object* o =
            h.scene().instantiate(social::ligneListesAlliancesPrefab(), canvas.get());
        auto* l = o->getComponent<social::ListesAlliances>();
        l->Tableau = common::ReponseServeur(tableau);
        l->pacte = pacte;
        l->AttaquerAlliance = attaque;
        l->parents = popups;
        l->zimor = zimor;
        l->MessageSuccessText = zimorTexte;
        l->SetRowNumber(row);
        return *l;
    }

    // Moves a row under an inactive container, as the list parks it.
    void garer(engine::Component& ligne) {
        engine::Object& conteneur = h.scene().create("Reusable Cells Container", canvas.get());
        conteneur.setActive(false);
        ligne.object().setParent(&conteneur, false);
    }

    // The one popup with that component under the popups' parent.
    template <class Popup>
    Popup* popup() {
        auto tous = popups->getComponentsInChildren<Popup>(true);
        EXPECT_EQ(tous.size(), 1u);
        return tous.empty() ? nullptr : tous[0];
    }
};

// A directory row of the alliance "Les Aigles & Co" seen by the player "zoé".
inline std::string rangee(const std::string& champs) {
    return R"([{"nbAlliance":1,"nomAlliance":"Les Aigles & Co","idAlliance":"a 7","nomFondateur":"Fakoli",)"
           R"("nbMembre":12,"puissance":18200,"territoire":"52","attaquer":"Attaquer","rejoindre":"Rejoindre",)"
           R"("SignerPacte":"Pacte","pseudo":"zo é")" +
           (champs.empty() ? "" : "," + champs) + "}]";
}

}  // namespace social_test
