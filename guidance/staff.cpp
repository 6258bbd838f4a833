/*
 * Fills the staff page from a single request made at its first display. The coroutine waits for
 * the reply and hands its "staff" part to the shared text filler. kTextes and textes go by the
 * same index: buildStaff names each text object from the table and stores it at the same place, so
 * the table's order is also the order on the screen.
 */
#include "guidance/staff.hpp"

#include "common/champs.hpp"
#include "common/reponse_serveur.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/panneaux.hpp"

namespace guidance {

const std::array<shell::ChampTexte, 8> Staff::kTextes{{
    {"staff1", "Staff1Text"},
    {"staff2", "Staff2Text"},
    {"staff3", "Staff3Text"},
    {"staff4", "Staff4Text"},
    {"staff5", "Staff5Text"},
    {"staff6", "Staff6Text"},
    {"staff7", "Staff7Text"},
    {"staff8", "Staff8Text"},
}};

void Staff::start() {
    test = true;
    url = common::RequeteServeur(*this, "/staff?id=").valeur(common::lire(stafflogin)).adresse();
    startRoutine(VoirStaff(url));
}

engine::Routine Staff::VoirStaff(std::string adresse) {
    engine::HttpRequest requete = common::requetePost(std::move(adresse));
    engine::HttpResult resultat = co_await common::envoyer(requete, test, Chargement);
    if (!common::reussi(*this, resultat)) co_return;
    // No status messages on this page.
    shell::remplirTextes(kTextes, textes,
                         common::ReponseServeur(std::move(resultat.text))["staff"]);
    common::cacherChargement(Chargement);
}

StaffPrefab buildStaff(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::element(scene, parent, "Staff", ui::fill());
    auto& s = root.addComponent<Staff>();
    ui::text(scene, root, "Titre", ui::top(36), "L'équipe du jeu", 22).alignment =
        engine::TextAnchor::MiddleCenter;
    // Rows are 44 high and start 50 apart, which leaves a gap of 6: row 0 lies at -44, under the
    // title, and row 7 at -44 - 350 = -394.
    for (size_t i = 0; i < Staff::kTextes.size(); ++i)
        s.textes[i] = ui::text(
            scene, root, Staff::kTextes[i].texte,
            ui::Placement{
                {0, 1}, {1, 1}, {0.5f, 1}, {0, -44.0f - 50.0f * static_cast<float>(i)}, {-20, 44}},
            "", 16);
    s.Chargement = shell::creerChargement(scene, root);
    return {&root, &s};
}

}  // namespace guidance
