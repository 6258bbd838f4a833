// The stable and the training ground in the assembled client, against the
// stand-in with the demo scenario, replayed from a script
// (tests/app/breeding_training_walk.txt): the stable's ring opens an animal's
// panel and a slaughter refills it; a training ground raised on a free plot
// orders a band's training from its ring, the band's figure and countdown
// stand on the plot, and a tap on the plot then opens nothing.
#include "empire_paths.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/script.hpp"
#include "tests/app/standin_client_fixture.hpp"
#include "town/chantier.hpp"
#include "town/choix_batiments.hpp"
#include "town/elevage.hpp"
#include "town/extended_flycam.hpp"
#include "town/objets_ville.hpp"
#include "town/setting_entrainement.hpp"
#include "town/settings_detail_batiment_min.hpp"

namespace app_test {
namespace {

using BreedingTrainingOnStandin = ClientOnStandin;

TEST_F(BreedingTrainingOnStandin, SlaughterAGoatThenTrainABandOnANewTrainingGround) {
    ASSERT_TRUE(enVille()) << "the town was not reached";
    auto* vue = h.scene().findPath("Empire/Ville")->getComponent<town::ExtendedFlycam>();
    // The stand-in's snapshot keeps plot 25 free: the road from the build to
    // the last tap runs between two of the town's 5-second refreshes.
    const double refresh = vue->temps;
    ASSERT_TRUE(attendre([&] { return vue->temps > refresh; }, 0.25));
    const size_t figures = [&] {
        size_t n = 0;
        for (size_t i = 0; i < maisons()->childCount(); ++i)
            n += maisons()->child(i)->getComponent<town::EntrainementScript>() != nullptr;
        return n;
    }();
    std::string error;
    auto script = app::Script::load(
        std::string(EMPIRE_SOURCE_DIR) + "/tests/app/breeding_training_walk.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(rejouer(*script), app::Script::Status::Done) << script->error();

    EXPECT_EQ(recus("/assemblee/elevage?id=demo&nom=chevre"), 1u);
    EXPECT_EQ(recus("/assemblee/elevage?id=demo&egorger=egorger&type=chevre&nombre=1&nom=chevre"),
              1u);
    EXPECT_TRUE(h.log.contains("script: Canvas/Popups/Elevage/Nombre = 8 Chèvres"));
    EXPECT_TRUE(h.log.contains("script: Canvas/Popups/Elevage/Nombre = 7 Chèvres"));
    EXPECT_EQ(h.scene().findComponent<town::Elevage>(), nullptr);

    EXPECT_EQ(recus("/batiments/choixbatiment?id=demo&nom=terrain&emplacement=25"), 1u);
    EXPECT_EQ(recus("/assemblee/detailserviceassemblee?action=construction&id=demo&nom=entr_"
                      "kelbrun_patrev&emplacement=25"),
              1u);
    // The figure and its countdown stand on the plot; the order's copy is gone.
    std::vector<town::EntrainementScript*> bandes;
    std::vector<town::TimerBatment*> comptes;
    for (size_t i = 0; i < maisons()->childCount(); ++i) {
        engine::Object* o = maisons()->child(i);
        if (auto* f = o->getComponent<town::EntrainementScript>()) bandes.push_back(f);
        if (auto* t = o->getComponent<town::TimerBatment>()) comptes.push_back(t);
    }
    ASSERT_EQ(bandes.size(), figures + 1);
    EXPECT_EQ(bandes.back()->object().name(), "entr_kelbrun_patrev");
    EXPECT_EQ(bandes.back()->j, 25);
    ASSERT_FALSE(comptes.empty());
    EXPECT_EQ(comptes.back()->dure, 300);
    EXPECT_EQ(vue->enregistrement(25)["entr_type"].texte(), "entr_kelbrun_patrev");
    engine::Object* popups = h.scene().findPath("Canvas/Popups");
    ASSERT_NE(popups, nullptr);
    for (size_t i = 0; i < popups->childCount(); ++i)
        EXPECT_EQ(popups->child(i)->getComponent<town::SettingEntrainement>(), nullptr);
    // The last tap opened neither a ring nor a build menu.
    EXPECT_TRUE(h.scene().findComponents<town::SettingsDetailBatimentMin>().empty());
    EXPECT_TRUE(h.scene().findComponents<town::ChoixBatiements>().empty());
}

}  // namespace
}  // namespace app_test
