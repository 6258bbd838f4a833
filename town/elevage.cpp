/*
 * Drives the panel of one animal: it sends a request by POST and writes the reply into the texts,
 * pictures and message area that the build function at the end creates and hands to the component.
 * The key given to the request coroutine is stored first, and the slaughter and description
 * buttons read that stored key, so both act on the animal last asked for. A slaughter runs through
 * the same coroutine with a longer address, so its reply refreshes the whole panel. The build
 * function leaves the login text, the description prefab and its parent unset, and the buttons
 * need them from elsewhere.
 */
#include "town/elevage.hpp"

#include "common/champs.hpp"
#include "common/libelles_serveur.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "common/types_animal.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "shell/informations.hpp"
#include "shell/panneaux.hpp"

namespace town {

// ---- buttons ----

void Elevage::BtEgorger(const std::string&) {
    const std::string url = common::RequeteServeur(*this, "/assemblee/elevage?id=")
                                .valeur(common::lire(login))
                                .litteral("&egorger=egorger&type=")
                                .valeur(elements)
                                .litteral("&nombre=")
                                .valeur("1")
                                .adresse();
    // The coroutine takes both strings by value, so it keeps its own copies while it waits, and
    // its write to `elements` cannot disturb the key it is working with.
    startRoutine(ElementElevage(url, elements));
}

void Elevage::Btnescription() {
    const std::string& cle =
        shell::CleDescription::retenir(shell::CleDescription::animaux, elements, noms1);
    shell::Informations::ouvrir(*this, Information, parents.get(), common::lire(login), cle);
}

void Elevage::fermerZimor() {
    common::afficher(MessageSuccessPanel, false);
}

void Elevage::DestroyScriptInstance() {
    common::fermer(*this);
}

// ---- request ----

engine::Routine Elevage::ElementElevage(std::string url, std::string cle) {
    // Stored before the request leaves, so a button pressed during the wait already acts on the
    // new animal; it also stays when the request fails.
    elements = cle;
    engine::HttpRequest requete = common::RequeteServeur::prolonger(url).litteral("&nom=").valeur(cle).post();
    engine::HttpResult resultat = co_await common::envoyer(requete, true, Chargement);
    // A failed request ends here, before any text or picture is touched, so the panel keeps what
    // it showed.
    if (!common::reussi(*this, resultat)) co_return;
    Tableau = common::ReponseServeur(std::move(resultat.text));
    const common::Valeur a = Tableau[cle];
    const std::string nom = a["nom"].texte();
    if (Nom) Nom->text = nom;
    common::ecrire(Description, a, "Description");
    if (Nombre) Nombre->text = a["nombre"].texte() + " " + nom;
    // An unknown key, or an index past the end of `Sprites`, leaves both pictures as they are;
    // with the three names set in buildElevage, only indexes 0 to 2 pass.
    if (const common::TypeAnimal* t = common::typeAnimal(cle); t && t->image < Sprites.size()) {
        for (const engine::Ref<engine::Image>* image : {&animal, &Imageanimal})
            if (*image) (*image)->sprite = Sprites[t->image];
    }
    common::appliquerMessages(Tableau, MessageSuccessPanel, MessageSuccessTexts);
    common::cacherChargement(Chargement);
}

// ---- prefab ----

ElevagePrefab buildElevage(engine::Scene& scene, engine::Object& parent) {
    namespace ui = engine::ui;
    engine::Object& root = ui::panel(scene, parent, "Elevage", ui::at(0, 0, 640, 420)).object();
    root.setActive(false);
    auto& p = root.addComponent<Elevage>();
    p.Sprites = {"Chevre", "Mouton", "Vache"};
    auto& fond = ui::image(scene, root, "Imageanimal", ui::at(-200, 60, 180, 180), "");
    fond.raycastTarget = false;
    p.Imageanimal = fond;
    auto& image = ui::image(scene, root, "animal", ui::at(-200, -120, 80, 80), "");
    image.raycastTarget = false;
    p.animal = image;
    p.Nom = ui::text(scene, root, "Nom", ui::at(100, 165, 380, 40), "", 22);
    p.Description = ui::text(scene, root, "Description", ui::at(100, 70, 380, 130), "", 15);
    p.Nombre = ui::text(scene, root, "Nombre", ui::at(100, -30, 380, 36), "", 18);
    // The bound "1" only fills the handler's string parameter; the count that is sent is written
    // in BtEgorger itself.
    ui::button(scene, root, "BtEgorger", "Égorger", ui::at(20, -120, 200, 48),
               ui::call(p, &Elevage::BtEgorger, std::string("1")));
    ui::button(scene, root, "Btnescription", "Description", ui::at(230, -120, 200, 48),
               ui::call(p, &Elevage::Btnescription));
    shell::boutonFermer(scene, root, "DestroyScriptInstance", "X",
                        ui::corner({1, 1}, -8, -8, 40, 36),
                        ui::call(p, &Elevage::DestroyScriptInstance));
    shell::PanneauMessage message = shell::creerPanneauMessage(scene, root);
    p.MessageSuccessPanel = message.panel;
    p.MessageSuccessTexts = message.texte;
    p.Chargement = shell::creerChargement(scene, root);
    return {root, p};
}

}  // namespace town
