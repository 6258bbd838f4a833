#pragma once
// List rows built alone, as their list hands them its reply: the list's
// message panel `zimor` (hidden) with its text, the popups' parent and the
// profile card's template from the screens' context. `Base` is the fixture
// the rows' screen needs (testing_support::ContexteEcrans or one built on it).
#include <string>

#include "common/reponse_serveur.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/text.hpp"

namespace testing_support {

template <class Base>
struct LignesSeules : Base {
    engine::Ref<engine::Object> zimor;
    engine::Ref<engine::Text> zimorTexte;

    void SetUp() override {
        Base::SetUp();
        zimor = this->h.scene().create("Zimor", this->canvas.get());
        zimorTexte = this->h.scene().create("Texte", zimor.get()).template addComponent<engine::Text>();
        zimor->setActive(false);
    }

    // A row of `modele` showing element `row` of `tableau`.
    template <class Ligne>
    Ligne& ligne(const engine::Prefab& modele, const std::string& tableau, int row = 0) {
        engine::Object* o = this->h.scene().instantiate(modele, this->canvas.get());
        auto* l = o->template getComponent<Ligne>();
        l->Tableau = common::ReponseServeur(tableau);
        l->profil = this->contexte.modeles.profil;
        l->parents = this->popups;
        l->zimor = zimor;
        l->MessageSuccessText = zimorTexte;
        l->SetRowNumber(row);
        return *l;
    }
};

}  // namespace testing_support
