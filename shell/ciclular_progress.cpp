/*
 * Turns a picture by a little each frame and runs a download watched by a second routine.
 * RadialProgress creates a small shared state, starts Telecharger on it and looks at it once a
 * frame; Telecharger writes the outcome there when the request ends. buildCiclularProgress creates
 * the objects and hands back references to the root and the component.
 */
#include "shell/ciclular_progress.hpp"

#include <algorithm>

#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "shell/startup_widgets.hpp"

namespace shell {

// ---- lifecycle ----

void CiclularProgress::update() {
    // Scaling by the frame's duration keeps the speed the same at any frame rate: a frame of 0.05
    // s turns the picture by 20 * 0.05 = 1 degree.
    if (ImageDi)
        ImageDi->transform().rotateLocal(
            glm::vec3(0.0f, 0.0f, 1.0f),
            kDegresParSeconde * static_cast<float>(clock().deltaTime()));
}

// ---- request routines ----

engine::Routine CiclularProgress::RadialProgress(float) {
    // The transport tells only when a download is over, so the progress read
    // while it runs is 0; the frame that finds it over reports nothing more.
    auto etat = std::make_shared<Telechargement>();
    // Both routines hold the state through a shared_ptr, so it lives until the later of the two
    // lets go of it.
    startRoutine(Telecharger(etat));
    while (!etat->fini) {
        const float progres = 0.0f;
        log().debug(common::texteFlottant(progres));
        if (bar) bar->fillAmount = std::min(progres * 100.0f, 1.0f);
        co_await engine::nextFrame();
    }
    // After a failure the routine ends here, before the overlay is touched.
    if (etat->echec) co_return;
    common::cacherChargement(Chargement);
    co_await engine::nextFrame();
}

engine::Routine CiclularProgress::Telecharger(std::shared_ptr<Telechargement> etat) {
    engine::HttpRequest requete = common::requeteGet(siteWeb);
    engine::HttpResult resultat = co_await engine::send(requete);
    etat->echec = !resultat.ok;
    // Set last: RadialProgress waits on this flag alone and reads `echec` once it is true.
    etat->fini = true;
}

// ---- prefab ----

CiclularProgressWiring buildCiclularProgress(engine::Scene& scene, engine::Object& parent) {
    namespace w = widgets;
    CiclularProgressWiring out;
    engine::Prefab prefab{"CiclularProgress",
                          [&out](engine::Scene& s, engine::Object& p) -> engine::Object& {
                              engine::Object& root = w::uiObject(s, p, "CiclularProgress");
                              auto& c = root.addComponent<CiclularProgress>();
                              c.ImageDi = w::image(s, root, "ImageDi", "spinner").object();
                              engine::Image& bar = w::image(s, root, "bar");
                              bar.fillAmount = 0.0f;
                              c.bar = bar;
                              out.root = &root;
                              out.progress = &c;
                              return root;
                          }};
    scene.instantiate(prefab, &parent);
    return out;
}

}  // namespace shell
