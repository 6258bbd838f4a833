#pragma once
// The conquest map built from its row, as the main scene wires it, with the
// map camera at its start view: taps aim at world points through it.
#include <gtest/gtest.h>

#include <string>

#include "app/screens.hpp"
#include "engine/world/audio_source.hpp"
#include "engine/world/camera.hpp"
#include "engine/world/input.hpp"
#include "engine/world/transform.hpp"
#include "tests/support/contexte_ecrans.hpp"
#include "warfare/carte_ennemis.hpp"
#include "warfare/combattant.hpp"

namespace carte_test {

using testing_support::url;
inline const std::string kCarte = url("/conquerants?id=zo%C3%A9");

struct CarteFixture : testing_support::ContexteEcrans {
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Object> racine;
    engine::Ref<warfare::CarteEnnemis> carte;

    void SetUp() override {
        ContexteEcrans::SetUp();
        contexte.pseudo->raycastTarget = false;
        engine::Object& cam = h.scene().create("CameraCarte");
        cam.tag = "MainCamera";
        camera = cam.addComponent<engine::Camera>();
        cam.transform().setPosition(warfare::kVueCarte.position);
        cam.transform().setLocalEulerAngles(warfare::kVueCarte.angles);
        camera->fieldOfView = warfare::kVueCarte.champ;
        app::Construit c =
            app::construireEcran(app::ecran("CarteEnnemis"), h.scene(), h.scene().root(), contexte);
        racine = c.racine;
        carte = dynamic_cast<warfare::CarteEnnemis*>(c.composant.get());
        racine->setActive(true);
        h.frame();
    }

    // An array of `n` empires named "E1"... with these `est_colonise`.
    static std::string empires(int n, int colonise = 0) {
        std::string s = "[";
        for (int i = 1; i <= n; ++i)
            s += std::string(i > 1 ? "," : "") + R"({"pseudo1":"E)" + std::to_string(i) +
                 R"(","est_colonise":)" + std::to_string(colonise) + "}";
        return s + "]";
    }
    void repondre(const std::string& texte) {
        ASSERT_TRUE(h.transport.reply(kCarte, texte));
        h.frame();
    }
    engine::Object* marqueur(const std::string& nom) const {
        return carte->conquerantMarents->find(nom);
    }
    glm::vec2 ecran(glm::vec3 monde) const {
        const glm::vec3 p = camera->worldToScreenPoint(monde);
        return {p.x, p.y};
    }
    // A press in one frame, the release in the next.
    void taper(glm::vec3 monde) {
        const glm::vec2 p = ecran(monde);
        h.scene().input().pressPointer(p);
        h.frame();
        h.scene().input().releasePointer(p);
        h.frame();
    }
    void taperMarqueur(const std::string& nom) {
        engine::Object* m = marqueur(nom);
        ASSERT_NE(m, nullptr) << nom;
        taper(m->transform().position());
    }
    // A point of the ground away from every anchor and rock.
    void taperSol() { taper({0, 0, -3}); }
    std::vector<warfare::Combattant*> popups() {
        return h.scene().root().getComponentsInChildren<warfare::Combattant>(true);
    }
    // Whether one of the map's sources plays: a tap the map heard clicks.
    bool clic() {
        for (auto* s : carte->object().getComponents<engine::AudioSource>())
            if (s->isPlaying()) return true;
        return false;
    }
    static std::string adressePopup(const std::string& nom) { return kCarte + "&nom=" + nom; }
};

}  // namespace carte_test
