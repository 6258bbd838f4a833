// Sections: snapshot reads; lifecycle; the build; taps; placement operations.
#include "town/sources_audio.hpp"
#include "town/extended_flycam.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/appui_monde.hpp"
#include "common/champs.hpp"
#include "common/etres_ville.hpp"
#include "common/fermeture_cadeau.hpp"
#include "common/rafraichissement.hpp"
#include "common/types_entrainement.hpp"
#include "common/requete.hpp"
#include "common/requete_serveur.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/world/input.hpp"
#include "engine/world/physics.hpp"
#include "engine/world/transform.hpp"
#include "shell/header.hpp"
#include "shell/popup_requete.hpp"
#include "town/chantier.hpp"
#include "town/choix_batiments.hpp"
#include "town/effets_ville.hpp"
#include "town/follow_mouse.hpp"
#include "town/objets_ville.hpp"
#include "town/panneaux_ville.hpp"
#include "town/settings_detail_batiment_min.hpp"

namespace town {

namespace NE = common::NumeroEmplacement;

namespace {

constexpr double kRafraichissement = 5.0;  // seconds between snapshot requests

// A position from an anchor's (x, y, z): each axis times `facteur`, plus
// `decalage`; and a turn about the vertical axis, in degrees.
struct Place {
    // The defaults change nothing (factor 1, offset 0, no turn), so a place that sets one part
    // leaves the others neutral.
    glm::vec3 facteur{1.0f};
    glm::vec3 decalage{0.0f};
    float rotationY = 0;
    // The factor applies to the world coordinates themselves, so the shift grows with the distance
    // from the origin. An anchor at (10, 2, 4) with factors (0.99, 1.27, 1.005) gives (9.9, 2.54,
    // 4.02); with the offset (-1, 0.3, -1.5) alone it gives (9, 2.3, 2.5).
    glm::vec3 appliquer(glm::vec3 p) const { return p * facteur + decalage; }
};
constexpr Place fois(float x, float y, float z, float rot = 0) {
    return {{x, y, z}, {0, 0, 0}, rot};
}
constexpr Place plus(float x, float y, float z) {
    return {{1, 1, 1}, {x, y, z}, 0};
}

// What the start build adds to a kind's model, in its order.
enum class Extra { Site, Silo, Marcheur, Marche, Etable, Terrain };

// One row per building kind, matched on the snapshot's "emplacement" text. Both places start from
// the plot's anchor, not from each other, and only the model's turn is used: the label is copied
// at its position alone.
struct PlaceConstruction {
    std::string_view kind;
    Place modele;
    Place etiquette;
    Extra extra;
};

// The start build's positions.
constexpr std::array<PlaceConstruction, 15> kPlacesConstruction{{
    {"silo", fois(0.99f, 1.27f, 1.005f), plus(-1, 0.3f, -1.5f), Extra::Silo},
    {"entrepot", fois(0.99f, 1.27f, 1.005f), plus(-0.5f, 0.3f, -1.5f), Extra::Site},
    {"chambre_ouvrieres", fois(0.99f, 1.27f, 1.005f), plus(-0.5f, 0.3f, -1.2f), Extra::Marcheur},
    {"ambassade", plus(-1, -0.02f, 0), plus(1, 0.3f, -1.5f), Extra::Site},
    {"loge", fois(0.99f, 1.3f, 1.005f), plus(-0.5f, 0.3f, -1.8f), Extra::Site},
    {"tour_espionnage", fois(0.99f, 1.01f, 1.01f, -30), plus(-1, 0.3f, -1.5f), Extra::Site},
    {"chambre_soldates", fois(0.99f, 1.27f, 1.005f), plus(-0.5f, 0.3f, -1.8f), Extra::Site},
    {"laboratoire", fois(1, 1, 1), plus(-1, 0.3f, -2), Extra::Site},
    {"caserne", fois(0.99f, 1.27f, 1.005f), plus(-0.5f, 0.3f, -1.8f), Extra::Site},
    {"marche", {{1, 1.03f, 1}, {-3, 0, 0}, 0}, plus(-3, 0.3f, -1.5f), Extra::Marche},
    {"chambre_sexuees", fois(1, 1.24f, 1), plus(-1.2f, 0.3f, -4.2f), Extra::Site},
    {"atelier", fois(0.99f, 1.27f, 1.005f), plus(-1.8f, 0.3f, -1), Extra::Site},
    {"solarium", fois(0.99f, 1.05f, 1.005f), plus(-0.5f, 0.3f, -1), Extra::Site},
    {"etable", fois(1, 1, 1), plus(-2, 0.3f, -1.8f), Extra::Etable},
    {"terrain", fois(1, 1.01f, 1), plus(-0.5f, 0.3f, -1), Extra::Terrain},
}};

// There is no `extra` here because AfficherBatiments places only the model and its label; sites
// and training figures come through their own calls.
struct PlaceOperation {
    std::string_view kind;
    Place modele;
    Place etiquette;
};

// AfficherBatiments' own positions, which differ from the start build's for
// several kinds; a building placed so keeps them until the next start.
constexpr std::array<PlaceOperation, 15> kPlacesOperation{{
    {"silo", fois(0.99f, 1.27f, 1.005f), plus(-0.5f, 0.3f, -1.5f)},
    {"entrepot", fois(0.99f, 1.27f, 1.005f), plus(-0.5f, 0.3f, -1.5f)},
    {"chambre_ouvrieres", fois(0.99f, 1.27f, 1.005f), plus(-0.5f, 0.3f, -1.2f)},
    {"ambassade", plus(1, 0.3f, -1.5f), plus(1.3f, 0.3f, -1.5f)},
    {"loge", fois(0.99f, 1.29f, 1.005f), fois(0.99f, 1.05f, 1.005f)},
    {"tour_espionnage", {{0.99f, 1, 1.01f}, {0, 2, 0}, -30}, plus(-1, 0.3f, -1.5f)},
    {"chambre_soldates", fois(0.99f, 1.27f, 1.005f), fois(0.99f, 1.05f, 1.005f)},
    {"laboratoire", fois(1.13f, 1.21f, 1.26f), plus(-1, 0.3f, -2)},
    {"caserne", fois(0.99f, 1.27f, 1.005f), plus(-0.5f, 0.3f, -1.8f)},
    {"marche", fois(1, 1.03f, 1), plus(-3, 0.3f, -1.5f)},
    {"chambre_sexuees", fois(1, 1.24f, 1), plus(-1.2f, 0.3f, -4.2f)},
    {"atelier", fois(0.99f, 1.27f, 1.005f), plus(-1.8f, 0.3f, -1)},
    {"solarium", fois(0.99f, 1.05f, 1.005f), plus(-0.5f, 0.3f, -1)},
    {"etable", fois(1, 1, 1), plus(-0.5f, 0.3f, -1.5f)},
    {"terrain", fois(1, 1.01f, 1), plus(-0.5f, 0.3f, -1)},
}};

// Serves both place tables, whose rows need only a `kind` member. The result points into the table
// itself, so the table must outlive it; it is null for an unknown kind, which both callers test
// before use.
template <class Table>
const typename Table::value_type* chercher(const Table& table, std::string_view kind) {
    for (const auto& ligne : table)
        if (ligne.kind == kind) return &ligne;
    return nullptr;
}

// The field object's place and turn, by kind (wood, earth, stone, food).
constexpr std::array<Place, 4> kPlacesChamp{{
    fois(1, 1.01f, 1, -180),
    fois(1, 1.01f, 1, -180),
    {{1, 1.01f, 1}, {-0.5f, 0, 0}, 0},
    {{1, 1.01f, 1}, {-0.5f, 0, 0}, -45},
}};

// The training keys, each with the figure template of its name.
bool estEntrainement(std::string_view cle) {
    return common::typeEntrainement(cle) != nullptr;
}

// A plot record's key is its plot number in decimal.
bool estNumero(const std::string& cle) {
    // Without this test an empty key would pass the loop untouched and count as a number.
    if (cle.empty()) return false;
    for (char c : cle)
        if (c < '0' || c > '9') return false;
    return true;
}

// An unknown key gives the table's size, one past the last index. ancreChamp tests for that, but
// champObjet indexes kPlacesChamp with the result directly, so it must be given a kind from
// kTypesRessource.
size_t indexKind(std::string_view cle) {
    for (size_t i = 0; i < common::kTypesRessource.size(); ++i)
        if (common::kTypesRessource[i].cle == cle) return i;
    return common::kTypesRessource.size();
}

}  // namespace

// ---- snapshot reads ----

common::Valeur ExtendedFlycam::enregistrement(long long plot) const {
    // Plot numbers start at 1 and member positions at 0, so plot 7 is read from member 6; a number
    // outside the valid range must stop here, before the subtraction and the cast to an unsigned
    // index.
    if (!NE::emplacementValide(plot)) return {};
    const common::Valeur racine = Tableau.racine();
    const auto k = static_cast<size_t>(plot - 1);
    // Read by position; a member there that is no plot record (a short reply
    // reaching the field groups, or a value that is no object) is an empty
    // record, so that no other member's data is read for the plot.
    if (!estNumero(racine.cle(k))) return {};
    common::Valeur r = racine.membre(k);
    return r.estObjet() ? r : common::Valeur();
}

// Builds the member name from the kind's letter and the slot, so letter "C" and slot 3 read "C3"
// inside that kind's group. An unknown letter or a slot out of range gives an empty value.
common::Valeur ExtendedFlycam::champ(std::string_view lettre, long long slot) const {
    const common::TypeRessource* r = common::typeRessourceParLettre(lettre);
    if (!r || !NE::champValide(slot)) return {};
    return Tableau[r->groupe][std::string(r->lettre) + std::to_string(slot)];
}

engine::Object* ExtendedFlycam::ancre(long long plot) const {
    // The second test covers an anchor list shorter than the plot count: those plots have no
    // anchor, and the callers skip them. The entry itself may also be empty, which gives null as
    // well.
    if (!NE::emplacementValide(plot) || static_cast<size_t>(plot) > Batiment.size()) return nullptr;
    return Batiment[static_cast<size_t>(plot - 1)].get();
}

engine::Object* ExtendedFlycam::ancreChamp(std::string_view cle, long long slot) const {
    // The order must follow kTypesRessource, because indexKind's position in that table picks the
    // list here.
    const std::vector<engine::Ref<engine::Object>>* ancres[] = {&Cauris, &Or, &Fer, &Nourriture};
    const size_t i = indexKind(cle);
    if (i >= 4 || !NE::champValide(slot) || static_cast<size_t>(slot) > ancres[i]->size())
        return nullptr;
    return (*ancres[i])[static_cast<size_t>(slot - 1)].get();
}

// ---- lifecycle ----

void ExtendedFlycam::start() {
    // The player's name is stored before the request starts, since Instantane copies it and later
    // compares the copy with `joueur_` to decide whether its reply still counts.
    temps = time();
    joueur_ = pseudo();
    startRoutine(Instantane(true));
    // So that the first refresh follows more than 5 seconds after the start.
    temps = time();
    ajouterSources(object(), m_AudioSourceCount, m_AudioSource);
}

void ExtendedFlycam::update() {
    if (common::lireEnPlace(empirelogin) != joueur_) {
        // A later login as another player: that player's town, as at a start.
        oublierJoueur();
        // This must come after oublierJoueur and before Instantane: the request is made for the
        // name in `joueur_`, and a reply for any other name is dropped.
        joueur_ = pseudo();
        temps = time();
        startRoutine(Instantane(true));
    } else if (common::echeance(time(), temps, kRafraichissement)) {
        startRoutine(Instantane(false));
    }
    // The order matters: pointeur records a pressed being, and relacherEtre then tests the same
    // frame, so a press and release that fall in one frame still open the page.
    pointeur();
    relacherEtre();
}

engine::Routine ExtendedFlycam::Instantane(bool premiere) {
    const std::string pour = joueur_;
    engine::HttpRequest requete = common::RequeteServeur(*this, "/empire?id=")
                                      .valeur(pour)
                                      .post();
    if (premiere) log().debug(requete.url);
    // An empty reference, together with the `false` below, keeps this request from showing an
    // overlay; `premiere` only decides whether the address is logged.
    engine::Ref<engine::Object> sansIncrustation;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, sansIncrustation);
    if (!common::reussi(*this, resultat)) co_return;
    // The town of the player before: the view is another's now.
    if (pour != joueur_) co_return;
    // The old snapshot goes before the new one is parsed: nothing reads it
    // meanwhile, and a large town then never holds two.
    Tableau = common::ReponseServeur();
    Tableau = common::ReponseServeur(std::move(resultat.text));
    // Set by any successful reply, before the test for an object below. It therefore says that a
    // reply has arrived, not that the town is built; taps and field markers wait for it.
    instantaneRecu = true;
    // Built from the first reply that holds a snapshot, whichever request
    // brought it; a reply that is no JSON object builds nothing.
    if (!construite && Tableau.racine().estObjet()) {
        // The town is built once per player. Later snapshots replace only `Tableau`; the models
        // already standing are then changed by the placement operations and not by another build.
        construite = true;
        construire();
    }
}

// Undoes everything tied to one player: open rings and build menu, placed objects, countdowns,
// hidden markers, the snapshot and its flags. With `construite` false again, the next player's
// first usable reply builds a town from the bare anchors.
void ExtendedFlycam::oublierJoueur() {
    fermerAnneaux();
    if (choix_) common::fermer(*choix_);
    choix_ = {};
    // The index counts up while children are being destroyed, which relies on destroy leaving the
    // child list unchanged during the loop.
    for (const engine::Ref<engine::Object>& parent : {MaisonParent, RessourceParent})
        if (parent)
            for (size_t i = 0; i < parent->childCount(); ++i) scene().destroy(parent->child(i));
    // The countdowns were copied under MaisonParent and go with it, so their references are
    // dropped too; a plot of the next town then gets a fresh one.
    comptesConstruction_.clear();
    // The build only ever hides markers, so they must be shown again here or the plots of the last
    // player would stay without one.
    for (const engine::Ref<engine::Object>& marqueur : Indicateur) common::afficher(marqueur, true);
    Tableau = common::ReponseServeur();
    // Blocks taps until the new player's first reply, so that nothing is opened from an empty
    // snapshot.
    instantaneRecu = false;
    construite = false;
    // -1 means that no being is pressed; a press begun in the old town must not open a page in the
    // new one.
    etrePresse_ = -1;
    tagues_ = {};
}

// ---- the build ----

engine::Object* ExtendedFlycam::copier(const engine::Prefab& modele, engine::Object* parent,
                                       glm::vec3 position, float rotationY) {
    // Every model, label, lock, figure and countdown of the town is created through here. An unset
    // prefab or parent, or a failed copy, gives null, so each caller tests the result before using
    // it.
    if (!modele || !parent) return nullptr;
    engine::Object* o = scene().instantiate(modele, parent);
    if (!o) return nullptr;
    o->transform().setPosition(position);
    // A turn of 0 is skipped so that the rotation the prefab brings is kept.
    if (rotationY != 0) o->transform().setEulerAngles({0, rotationY, 0});
    // Enrols the copy's particle systems in the shared cycle, so an object placed long after the
    // start flares with the others.
    if (particules) particules->inscrire(*o);
    return o;
}

// Returns the label's component so that the building or field can keep a reference to it; null
// when the copy fails or its prefab lacks the component.
NiveaubatiementScript* ExtendedFlycam::etiquette(glm::vec3 position, const std::string& texte) {
    engine::Object* o = copier(niveaubatiementScript, MaisonParent.get(), position);
    auto* label = o ? o->getComponent<NiveaubatiementScript>() : nullptr;
    if (label) label->ecrire(texte);
    return label;
}

void ExtendedFlycam::cadenas(glm::vec3 position, int emplacement, std::string_view types) {
    engine::Object* o = copier(LockModele, MaisonParent.get(), position);
    auto* lock = o ? o->getComponent<CadenasScript>() : nullptr;
    if (!lock) return;
    lock->login = empirelogin;
    lock->Emplacement = emplacement;
    // Plot locks pass an empty text and so keep the value of the prefab; field locks pass the
    // letter of their kind.
    if (!types.empty()) lock->types = std::string(types);
    lock->ExtendedFlycams = *this;
}

// Does nothing for a key that is no training type, so callers may pass the snapshot's "entr_type"
// as it stands, even when no training is under way.
void ExtendedFlycam::figure(long long plot, std::string_view cle, glm::vec3 position) {
    if (!estEntrainement(cle)) return;
    auto it = modeles.find(cle);
    if (it == modeles.end()) return;
    engine::Object* o = copier(it->second, MaisonParent.get(), position);
    if (auto* f = o ? o->getComponent<EntrainementScript>() : nullptr) {
        f->j = plot;
        f->extendedFlycam = *this;
    }
}

// Fields go under RessourceParent, not MaisonParent. The letter and slot stored on the object are
// what champPlace later searches for, so both must be set. `label` may be null.
void ExtendedFlycam::champObjet(const common::TypeRessource& kind, int slot, glm::vec3 a,
                                NiveaubatiementScript* label) {
    auto it = modeles.find(kind.modele);
    if (it == modeles.end()) return;
    const Place& place = kPlacesChamp[indexKind(kind.cle)];
    engine::Object* o =
        copier(it->second, RessourceParent.get(), place.appliquer(a), place.rotationY);
    if (auto* f = o ? o->getComponent<RessourcesScript>() : nullptr) {
        f->j = slot;
        f->types = std::string(kind.lettre);
        f->ExtendedFlycams = *this;
        f->niveaubatiementScript = label;
    }
}

// Turns the snapshot into objects, fields first and then plots. Each place with an anchor becomes
// a model, a lock or nothing, and a place without an anchor is skipped. It assumes an empty town:
// it does not look for earlier copies, so running it twice would double every object.
void ExtendedFlycam::construire() {
    for (const common::TypeRessource& kind : common::kTypesRessource) {
        for (int slot = 1; slot <= NE::kChamps; ++slot) {
            engine::Object* a = ancreChamp(kind.cle, slot);
            if (!a) continue;
            const glm::vec3 p = a->transform().position();
            const common::Valeur r = champ(kind.lettre, slot);
            // "executer" 1 means a field stands here and wins over "possible"; otherwise
            // "possible" 0 puts a lock. A slot that is possible but not built gets neither.
            if (r["executer"].entier() == 1) {
                NiveaubatiementScript* label =
                    etiquette(p + glm::vec3(1, 0.3f, -1.5f), r["niveau"].texte());
                champObjet(kind, slot, p, label);
            } else if (r["possible"].entier() == 0) {
                // Raises the lock by 11 percent of the anchor's height: an anchor at y = 2 puts it
                // at 2.22.
                cadenas(p * glm::vec3(1, 1.11f, 1), slot, kind.lettreCadenas);
            }
        }
    }
    for (int plot = 1; plot <= NE::kEmplacements; ++plot) {
        engine::Object* a = ancre(plot);
        if (!a) continue;
        const glm::vec3 p = a->transform().position();
        current_position = p;
        const common::Valeur r = enregistrement(plot);
        const std::string kind = r["emplacement"].texte();
        // Two lookups must both succeed: the type names the model's prefab and the row gives its
        // position. If either fails, the plot is treated as having no building and may still get a
        // lock.
        const common::TypeBatiment* type = common::typeBatiment(kind);
        const PlaceConstruction* place = chercher(kPlacesConstruction, kind);
        auto modele = type ? modeles.find(type->modele) : modeles.end();
        if (place && modele != modeles.end()) {
            engine::Object* o = copier(modele->second, MaisonParent.get(),
                                       place->modele.appliquer(p), place->modele.rotationY);
            auto* maison = o ? o->getComponent<MaisonRoyalBehaviourScript>() : nullptr;
            // Plot 7 becomes "B7", the same name that AfficherBatiments gives.
            if (o) o->setName("B" + std::to_string(plot));
            if (maison) {
                maison->login = empirelogin;
                maison->Emplacement = plot;
                maison->nom = kind;
                maison->ExtendedFlycams = *this;
            }
            const long long temps = r["TempsEncours"].entier();
            // Seconds still to run; 0 or less means that no work is under way, so no site is put
            // up.
            auto site = [&] {
                if (temps >= 1) AfficherConstruction(plot, temps);
            };
            // The label is made after the model so that it can be handed to the building's
            // component. It is made even when the model has no such component.
            auto label = [&] {
                NiveaubatiementScript* l = etiquette(
                    place->etiquette.appliquer(p), std::to_string(r["emplacementniveau"].entier()));
                if (maison) maison->niveaubatiementScript = l;
            };
            // The steps are kept apart by kind because their order differs: most kinds put the
            // label before the site, while the stable and the field put the site first. That order
            // is also the order of the new children under MaisonParent.
            switch (place->extra) {
                case Extra::Site:
                    label();
                    site();
                    break;
                case Extra::Silo:
                    label();
                    if (o) o->tag = "silo";
                    site();
                    break;
                case Extra::Marcheur: {
                    label();
                    // The walker stands half a unit along x from the anchor and stays hidden while
                    // the tutorial is running ("en_cours" 1).
                    engine::Object* w =
                        copier(marchescript, MaisonParent.get(), p + glm::vec3(0.5f, 0, 0));
                    if (w) {
                        if (auto* f = w->getComponent<FollowMouse>()) f->typebatiment = "m";
                        w->setActive(Tableau["tutoriel"]["en_cours"].entier() != 1);
                    }
                    site();
                    break;
                }
                case Extra::Marche:
                    label();
                    // The market asks for more than the other kinds: a remaining time counts only
                    // when the record is also marked "executer".
                    if (r["executer"].entier() == 1) site();
                    break;
                case Extra::Etable:
                    site();
                    label();
                    break;
                case Extra::Terrain:
                    site();
                    figure(plot, r["entr_type"].texte(), p);
                    label();
                    break;
            }
        } else if (r["possible"].entier() == 0) {
            cadenas(p * glm::vec3(1.005f, 1, 1.005f), plot, "");
        }
        // Tested apart from the branches above, so the marker of an occupied plot is hidden even
        // when its kind has no model. The marker list may be shorter than the plot count, hence
        // the size test.
        if (r["possible"].entier() == 1 && r["executer"].entier() == 1 &&
            static_cast<size_t>(plot) <= Indicateur.size())
            if (Indicateur[static_cast<size_t>(plot - 1)])
                Indicateur[static_cast<size_t>(plot - 1)]->setActive(false);
    }
}

// ---- taps ----

namespace {

// Objects a tap passes over: the ground closes rings, the decoration does
// too, and "collider" (the camera's guard) does nothing at all.
constexpr std::array<std::string_view, 4> kTagsExclus{"point", "gueleAssemblee", "marcherarret",
                                                      "construction"};

bool tagExclu(std::string_view tag) {
    return std::find(kTagsExclus.begin(), kTagsExclus.end(), tag) != kTagsExclus.end();
}

// "C1".."n6": the kind and slot of a field name; null for any other name.
const common::TypeRessource* champParNom(const std::string& nom, int& slot) {
    // Exactly two characters, the second from 1 to 6: "C3" gives slot 3, while "C7" and "C12" give
    // null. `slot` is written before the letter is looked up, so it is meaningful only when the
    // result is not null.
    if (nom.size() != 2 || nom[1] < '1' || nom[1] > '6') return nullptr;
    slot = nom[1] - '0';
    return common::typeRessourceParLettre(nom.substr(0, 1));
}

}  // namespace

// Sorts what was tapped into two paths: afficher opens something, afficher1 closes the rings.
// Until the first reply has arrived neither runs, because both the plots and the tutorial stage
// are read from the snapshot.
void ExtendedFlycam::pointeur() {
    auto hit = common::appuiDansLeMonde(scene());
    if (!hit || !hit->object || !instantaneRecu) return;
    engine::Object& o = *hit->object;
    const std::string nom = o.name();
    const glm::vec3 p = o.transform().position();
    if (nom != "TerrainOri" && nom != "collider" && !tagExclu(o.tag))
        afficher(nom, p);
    else if (nom == "TerrainOri" || tagExclu(o.tag))
        afficher1(nom, p);
}

void ExtendedFlycam::relacherEtre() {
    if (etrePresse_ < 0) return;
    const engine::Input& in = scene().input();
    // The distance is tested before the release, so a drag that ends in this very frame is dropped
    // instead of opening a page. Reaching the threshold once is enough, even if the pointer later
    // returns.
    if (glm::length(in.pointerPosition() - etrePressePosition_) >= engine::EventSystem::kDragThreshold) {
        etrePresse_ = -1;
        return;
    }
    if (in.pointerHeld() && !in.pointerReleased()) return;
    // The page is copied out before the mark is cleared, so that one press opens one page.
    const size_t page = static_cast<size_t>(etrePresse_);
    etrePresse_ = -1;
    ouvrirEtre(page);
}

void ExtendedFlycam::ouvrirEtre(size_t page) {
    clic();
    if (settingsPrediction) settingsPrediction->ouvrirPage(static_cast<int>(page));
}

// A collision reaches the same handler as a tap, but afficher returns unless the pointer went down
// in this frame, so merely touching an object opens nothing.
void ExtendedFlycam::onControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (!instantaneRecu || !hit.object) return;
    afficher(hit.object->name(), hit.object->transform().position());
}

void ExtendedFlycam::afficher1(const std::string&, glm::vec3) {
    if (scene().input().pointerPressed()) fermerAnneaux();
}

// Lets the tutorial decide what a tap may do. Without a tutorial every tap goes to complet; at
// stage 8 only a laboratory plot opens, at stage 5 only the first slot of a field kind, and at
// other stages nothing does.
void ExtendedFlycam::afficher(const std::string& nom, glm::vec3 positions) {
    if (!scene().input().pointerPressed()) return;
    const common::Valeur tuto = Tableau["tutoriel"];
    const long long enCours = tuto["en_cours"].entier();
    const long long stade = tuto["stade"].entier();
    if (enCours == 0) {
        complet(nom, positions);
    } else if (enCours == 1 && stade == 8) {
        // Plot names are plain decimal numbers, so this keeps out every other object before the
        // name is converted.
        if (!estNumero(nom)) return;
        const common::Valeur r = enregistrement(std::atoll(nom.c_str()));
        if (r["emplacement"].texte() != "laboratoire") return;
        clic();
        ouvrirAnneau(nom, positions, "laboratoire");
    } else if (enCours == 1 && stade == 5) {
        clic();
        int slot = 0;
        const common::TypeRessource* kind = champParNom(nom, slot);
        if (!kind || slot != 1) return;
        // ouvrirChamp takes its field from `noms` and `Types`, so both are set before the call.
        noms = "1";
        Types = std::string(kind->cle);
        clic();
        ouvrirChamp();
    }
}

// Tries the name as a being, then as a field, then as a plot number; the first match ends the
// call. The order keeps the tests simple: a being's name is never parsed, and a field name always
// holds a character that estNumero would refuse or a slot from 1 to 6.
void ExtendedFlycam::complet(const std::string& nom, glm::vec3 positions) {
    // A being opens its page of the prediction screen once the press ends
    // as a tap: the beings walk where the player drags the camera.
    const auto& etres = common::kEtresVille;
    for (size_t i = 0; i < etres.size(); ++i) {
        if (nom != etres[i]) continue;
        // Only recorded here. relacherEtre opens the page later, once it knows that the pointer
        // was released without dragging.
        etrePresse_ = static_cast<int>(i);
        etrePressePosition_ = scene().input().pointerPosition();
        return;
    }
    int slot = 0;
    if (const common::TypeRessource* kind = champParNom(nom, slot)) {
        Types = std::string(kind->cle);
        noms = std::to_string(slot);
        engine::Object* a = ancreChamp(kind->cle, slot);
        if (a) current_position = a->transform().position();
        const common::Valeur r = champ(kind->lettre, slot);
        const long long possible = r["possible"].entier();
        // A field that is neither open nor built stops here; "possible" 0, the locked case, still
        // answers with a click sound.
        if (possible != 1 && r["executer"].entier() != 1) {
            if (possible == 0) clic();
            return;
        }
        // Waiting goods are collected first, so the panel opens only on a tap that finds none. The
        // effect appears at the anchor, or at the tapped object when the slot has no anchor.
        if (r["ressource_trouve"].flottant() > 0)
            recolter(*kind, slot, a ? a->transform().position() : positions);
        else {
            clic();
            ouvrirChamp();
        }
        return;
    }
    // Three digits at most keep the conversion small; the range check that follows then refuses
    // numbers such as 0 or 999 if they are no plot.
    if (!estNumero(nom) || nom.size() > 3) return;
    const long long plot = std::atoll(nom.c_str());
    if (!NE::emplacementValide(plot)) return;
    const common::Valeur r = enregistrement(plot);
    const long long possible = r["possible"].entier();
    // A build in flight keeps its menu open, whose reply places the building
    // and shows its message there: until it comes, a plot opens nothing that
    // would close that menu.
    const bool construction = choix_ && choix_->constructionEnVol();
    if (r["executer"].entier() == 1) {
        // A plot with training under way ignores the tap without a sound, as does any built plot
        // while a build is in flight.
        if (estEntrainement(r["entr_type"].texte()) || construction) return;
        clic();
        fermerAnneaux();
        // The ring opened last stands in front: an open build menu, which the
        // interface draws over the town's rings, closes as its X closes it.
        if (choix_) common::fermer(*choix_);
        ouvrirAnneau(nom, positions, r["emplacement"].texte());
    } else if (possible == 1) {
        if (construction) return;
        clic();
        // At most one build menu: the one open goes first.
        if (choix_) common::fermer(*choix_);
        ouvrirChoix(nom, positions);
    } else if (possible == 0) {
        clic();
    }
}

void ExtendedFlycam::fermerAnneaux() {
    // A ring may have closed by itself since it was opened, so each reference is tested; the list
    // is emptied afterwards because none of its entries is open any more.
    for (const engine::Ref<SettingsDetailBatimentMin>& anneau : anneaux_)
        if (anneau) common::fermer(*anneau);
    anneaux_.clear();
}

// Opens the panel for the field held in `Types` and `noms`, which the caller must have set;
// without a parent for the panel nothing opens.
void ExtendedFlycam::ouvrirChamp() {
    if (!parents) return;
    // The opening request is the town view's, tied to the copy.
    shell::ouvrirPopup<RessourcesCauris>(
        *this, RessourcesCauriss, {parents.get(), false},
        [this](RessourcesCauris& panneau) { panneau.ExtendedFlycams = *this; },
        common::RequeteServeur(*this, "/ressources/ressources?id=").valeur(pseudo()).adresse(), Types, noms);
}

void ExtendedFlycam::ouvrirChoix(const std::string& plot, glm::vec3 positions) {
    if (!parents) return;
    // The reference is kept so that complet can ask whether a build is in flight and can close
    // this menu before it opens another window.
    choix_ = shell::ouvrirPopup<ChoixBatiements>(
                 *this, ChoixBatiement, {parents.get(), false},
                 [this, positions](ChoixBatiements& menu) {
                     menu.positions = positions;
                     menu.ExtendedFlycams = *this;
                 },
                 common::RequeteServeur(*this, "/batiments/choixbatiment?id=")
                     .valeur(pseudo())
                     .adresse(),
                 plot)
                 .popup;
}

void ExtendedFlycam::ouvrirAnneau(const std::string& plot, glm::vec3 positions,
                                  const std::string& kind) {
    // A world-space ring at the scene's top level, beside the plot.
    SettingsDetailBatimentMin* anneau =
        shell::ouvrirPopup<SettingsDetailBatimentMin>(
            *this, SettingsDetailBatiments, {nullptr, false},
            [this, positions](SettingsDetailBatimentMin& anneau) {
                anneau.object().transform().setPosition(positions + SettingsDetailBatimentMin::kDecalage);
                anneau.ExtendedFlycams = *this;
                anneau.Assembleelogin = empirelogin;
            },
            common::RequeteServeur(*this, "/batiments/detailbatiments?id=")
                .valeur(pseudo())
                .adresse(),
            kind, plot)
            .popup;
    // Remembered so that fermerAnneaux can close it; a popup that could not be opened is not
    // added.
    if (anneau) anneaux_.emplace_back(*anneau);
}

// Shows the harvest at once instead of waiting for the server: the effect plays, the request
// leaves, and the amount and the marker are cleared in the same frame. The header's stocks change
// only when the reply comes.
void ExtendedFlycam::recolter(const common::TypeRessource& kind, int slot, glm::vec3 a) {
    if (auto effet = modeles.find(kind.effet); effet != modeles.end())
        if (engine::Object* o = copier(effet->second, MaisonParent.get(),
                                       {a.x, a.y * 1.01f, a.z}))
            o->transform().setEulerAngles({-90, 0, 0});
    clic();
    // Only the address is taken from the finished request; MyRessources makes its own POST request
    // from it.
    const std::string url = common::RequeteServeur(*this, "/ressources/recolteressources?id=")
                                .valeur(pseudo())
                                .litteral("&type=")
                                .litteral(kind.cle)
                                .litteral("&emplacement=")
                                .valeur(slot)
                                .post()
                                .url;
    startRoutine(MyRessources(url));
    // Sets the held amount to 0, so a second tap before the next snapshot opens the field's panel
    // instead of harvesting again.
    champ(kind.lettre, slot).definirEntier("ressource_trouve", 0);
    // The name is the marker's text followed by the slot, as AffichesRessources builds it;
    // changing one without the other would leave the marker standing.
    if (MaisonParent)
        if (engine::Object* m = MaisonParent->find(std::string(kind.marqueur) + std::to_string(slot)))
            scene().destroy(*m);
}

engine::Routine ExtendedFlycam::MyRessources(std::string url) {
    engine::HttpRequest requete = common::requetePost(url);
    engine::Ref<engine::Object> sansIncrustation;
    engine::HttpResult resultat = co_await common::envoyer(requete, false, sansIncrustation);
    if (!common::reussi(*this, resultat)) co_return;
    // Only what the reply carries: a refusal without `Stock` leaves the
    // header's figures as they were.
    if (header) header->ecrireStocks(common::ReponseServeur(std::move(resultat.text))["Stock"]);
}

void ExtendedFlycam::PlayOneShot(const engine::AudioClip& clip) { jouerSurSourceLibre(m_AudioSource, clip); }

void ExtendedFlycam::PlaySound() {
    m_Audio_Button1 = {};
    m_Audio_Button2 = {};
}

// ---- placement operations ----

void ExtendedFlycam::AfficherBatiments(long long plot, std::string_view kind) {
    // All lookups come before the first copy, so an unknown kind, a plot without an anchor or an
    // unloaded model leaves the town untouched.
    const common::TypeBatiment* type = common::typeBatiment(kind);
    const PlaceOperation* place = chercher(kPlacesOperation, kind);
    engine::Object* a = ancre(plot);
    if (!type || !place || !a) return;
    auto modele = modeles.find(type->modele);
    if (modele == modeles.end()) return;
    const glm::vec3 p = a->transform().position();
    current_position = p;
    engine::Object* o = copier(modele->second, MaisonParent.get(), place->modele.appliquer(p),
                               place->modele.rotationY);
    if (!o) return;
    o->setName("B" + std::to_string(plot));
    // The level on the label is the one in the snapshot held now, which may date from before the
    // building was placed.
    const common::Valeur r = enregistrement(plot);
    NiveaubatiementScript* l =
        etiquette(place->etiquette.appliquer(p), std::to_string(r["emplacementniveau"].entier()));
    if (auto* maison = o->getComponent<MaisonRoyalBehaviourScript>()) {
        maison->login = empirelogin;
        maison->Emplacement = plot;
        maison->nom = std::string(kind);
        maison->ExtendedFlycams = *this;
        maison->niveaubatiementScript = l;
    }
    if (static_cast<size_t>(plot) <= Indicateur.size() && Indicateur[static_cast<size_t>(plot - 1)])
        Indicateur[static_cast<size_t>(plot - 1)]->setActive(false);
    // Marks the plot as built in the held snapshot, so a tap opens its ring at once and not the
    // build menu, without waiting for the next refresh.
    r.definirEntier("executer", 1);
}

// The duration is set after the copy is made, and the component is returned so that the caller can
// restart it; null when the copy fails.
TimerBatment* ExtendedFlycam::compteRebours(glm::vec3 position, long long secondes) {
    engine::Object* o = copier(timerBatmentModele, MaisonParent.get(), position);
    auto* t = o ? o->getComponent<TimerBatment>() : nullptr;
    if (t) t->dure = secondes;
    return t;
}

void ExtendedFlycam::AfficherConstruction(long long plot, long long secondes) {
    engine::Object* a = ancre(plot);
    if (!a) return;
    // A time of 0 or less ends at the first frame either way; held as 0, the
    // countdown's subtraction cannot run past the smallest integer.
    secondes = std::max(secondes, 0LL);
    const glm::vec3 p = a->transform().position();
    current_position = p;
    // Plot 7 gives "CC7". The name is the only link to an existing site, so a new one must receive
    // it below or the next call would not find it.
    const std::string nom = "CC" + std::to_string(plot);
    // One site and one countdown per plot: a second call gives them the new
    // time, so that the building rises one level, not one per call.
    engine::Object* existant = MaisonParent ? MaisonParent->find(nom) : nullptr;
    auto* site = existant ? existant->getComponent<ConstructeursEncours>() : nullptr;
    if (site) {
        site->relancer(secondes);
    } else if (engine::Object* o =
                   copier(limModele, MaisonParent.get(), p * glm::vec3(0.99f, 1.3f, 1.005f))) {
        o->setName(nom);
        if (auto* s = o->getComponent<ConstructeursEncours>()) {
            s->dure = secondes;
            s->id = plot;
            s->ExtendedFlycams = *this;
        }
    }
    // The index operator adds an empty reference for a plot seen for the first time. An empty one,
    // also after its countdown has gone, leads to a new countdown; a live one is only given the
    // new time.
    engine::Ref<TimerBatment>& compte = comptesConstruction_[plot];
    if (compte)
        compte->relancer(secondes);
    else
        compte = compteRebours(p + glm::vec3(0, 1.5f, 0), secondes);
}

// Places only the field object, without a level label, since null is handed on; an unknown kind or
// a slot without an anchor does nothing.
void ExtendedFlycam::AfficherRessources(std::string_view kind, long long slot) {
    const common::TypeRessource* r = common::typeRessource(kind);
    engine::Object* a = r ? ancreChamp(kind, slot) : nullptr;
    if (!a) return;
    current_position = a->transform().position();
    champObjet(*r, static_cast<int>(slot), current_position, nullptr);
}

// Looks at the objects that stand under RessourceParent and not at the snapshot, so it answers
// whether the field has been placed, whatever the last reply says.
bool ExtendedFlycam::champPlace(std::string_view lettre, long long slot) const {
    if (!RessourceParent) return false;
    for (const RessourcesScript* f : RessourceParent->getComponentsInChildren<RessourcesScript>())
        if (f->types == lettre && f->j == slot) return true;
    return false;
}

// Brings one field's label and marker into line with the snapshot. It can be called repeatedly: a
// marker is added only when goods wait and none stands, and removed only when none wait and one
// does. A null `label` skips the level text.
void ExtendedFlycam::AffichesRessources(std::string_view lettre, long long slot,
                                        NiveaubatiementScript* label) {
    if (!instantaneRecu) return;
    const common::TypeRessource* kind = common::typeRessourceParLettre(lettre);
    if (!kind || !NE::champValide(slot)) return;
    const common::Valeur r = champ(lettre, slot);
    if (label) label->ecrire(r["niveau"].texte());
    const std::string nom = std::string(kind->marqueur) + std::to_string(slot);
    engine::Object* marqueur = MaisonParent ? MaisonParent->find(nom) : nullptr;
    if (r["ressource_trouve"].flottant() > 0) {
        // The marker already stands; another copy under the same name would leave one behind when
        // find removes the first.
        if (marqueur) return;
        engine::Object* a = ancreChamp(kind->cle, slot);
        auto modele = modeles.find(kind->modeleMarqueur);
        if (!a || modele == modeles.end()) return;
        if (engine::Object* m = copier(modele->second, MaisonParent.get(),
                                       a->transform().position() * glm::vec3(1, 1.01f, 1)))
            m->setName(nom);
    } else if (marqueur) {
        scene().destroy(*marqueur);
    }
}

// Places the figure at the anchor and a countdown 1.5 units above it. An unknown key still gets
// the countdown, because figure alone checks the key. This countdown is not entered in
// comptesConstruction_, which holds only those of building sites.
void ExtendedFlycam::EntrainementAffiche(long long plot, std::string_view cle, long long secondes) {
    engine::Object* a = ancre(plot);
    if (!a) return;
    const glm::vec3 p = a->transform().position();
    current_position = p;
    figure(plot, cle, p);
    compteRebours(p + glm::vec3(0, 1.5f, 0), std::max(secondes, 0LL));
}

// True when the plot's "entr_type" is not a text, so a plot whose record holds a training key
// gives false.
bool ExtendedFlycam::Entrainement(long long plot) const {
    return !enregistrement(plot)["entr_type"].estTexte();
}

// Gives 1 only when the snapshot marks the plot as possible; before the first reply the answer is
// 0, so a lock is not taken for open too early.
int ExtendedFlycam::DestoryCle(long long plot) const {
    if (!instantaneRecu) return 0;
    return enregistrement(plot)["possible"].entier() == 1 ? 1 : 0;
}

bool ExtendedFlycam::ChampNourriture(long long) const {
    return false;
}

// Keeps the last lookup, so that many callers asking for the same tag in one frame share a single
// search. There is one entry only: asking for another tag replaces it. The returned reference is
// to that shared list, so it must not be held across another call or into a later frame.
const std::vector<engine::Ref<engine::Object>>& ExtendedFlycam::tagues(std::string_view tag) {
    const uint64_t trame = scene().frameCount();
    const uint64_t changements = engine::Tag::changes();
    // The stored list counts only for the same tag, in the same frame, with no tag changed since;
    // `lu` makes the very first call search even if the other fields happen to match.
    if (!tagues_.lu || tagues_.tag != tag || tagues_.trame != trame ||
        tagues_.changements != changements) {
        tagues_.tag = std::string(tag);
        tagues_.trame = trame;
        tagues_.changements = changements;
        tagues_.lu = true;
        tagues_.objets.clear();
        for (engine::Object* o : scene().findAllWithTag(tag)) tagues_.objets.push_back(*o);
    }
    // Hidden or gone since: left out, as a new lookup would.
    std::erase_if(tagues_.objets, [](const engine::Ref<engine::Object>& o) {
        return !o || !o->activeInHierarchy();
    });
    return tagues_.objets;
}

}  // namespace town
