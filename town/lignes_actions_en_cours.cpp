/*
 * Fills list rows for five kinds of action in progress (construction, production, research, hunt,
 * delivery) and builds the prefabs those rows are made from. The builders at the end describe a
 * row as a Gabarit of names and member pointers, and prefab() turns it into a factory that creates
 * the objects and stores them in the row's own fields. Display() later works through those fields:
 * panneaux() chooses the data or the empty panel from the element's "nb", and only with data are
 * the texts written, then the picture for the three kinds that have one. Both panels are set
 * together, so a row can go from empty to filled and back.
 */
#include "town/lignes_actions_en_cours.hpp"

#include <initializer_list>
#include <utility>
#include <vector>

#include "common/champs.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "shell/list_view/gabarit_ligne.hpp"

namespace town {

// ---- the fill ----

bool LigneActionEnCours::panneaux(const engine::Ref<engine::Object>& donnees,
                                  const engine::Ref<engine::Object>& vide,
                                  const engine::Ref<engine::Text>& texteVide) const {
    // Without a Tableau the element is not read and both panels stay as they are; the caller gets
    // the same false as for an empty row and writes nothing.
    if (!Tableau) return false;
    // The count is compared as text: "0" alone selects the empty panel, while "3" or any other
    // text selects the data panel and makes the result true.
    const bool aucune = Element()["nb"].texte() == "0";
    common::afficher(donnees, !aucune);
    common::afficher(vide, aucune);
    if (aucune) ecrire(texteVide, "aucune");
    return !aucune;
}

// Inside the row classes this member hides the function of the same name in common, so an
// unqualified call takes a key of the current element, not the words to show.
void LigneActionEnCours::ecrire(const engine::Ref<engine::Text>& texte, std::string_view cle) const {
    common::ecrireApresBlanc(texte, Element(), cle);
}

// A null sprite means the type has no picture: the image then keeps the sprite it had, which on a
// reused row can be the one of the previous element.
void LigneActionEnCours::image(const engine::Ref<engine::Image>& image, const std::string* sprite) {
    if (sprite && image) image->sprite = *sprite;
}

namespace {

// Finds the row's sprite field for a type key by going down the pairs in order; the match is
// exact, case included. The result points into the row itself, so it lives no longer than the row
// and follows later changes of that field.
template <class L>
const std::string* chercher(const L& ligne, std::string_view type,
                            std::initializer_list<std::pair<std::string_view, const std::string L::*>> images) {
    for (const auto& [cle, champ] : images)
        if (cle == type) return &(ligne.*champ);
    return nullptr;
}

}  // namespace

// The pairs tie the server's type words to fields named in another vocabulary, so the link exists
// only here: "laboratoire" gives the Assemblee sprite and "dome" gives Feticheur. A new building
// type needs a pair here, otherwise the result is null.
const std::string* Construction::image(std::string_view type) const {
    using C = Construction;
    return chercher<C>(*this, type,
                       {{"silo", &C::Grenier},
                        {"entrepot", &C::Entrepot},
                        {"loge", &C::Loge},
                        {"laboratoire", &C::Assemblee},
                        {"solarium", &C::FeuillesMedicinale},
                        {"caserne", &C::Caserne},
                        {"terrain", &C::Terrain},
                        {"marche", &C::Marche},
                        {"ambassade", &C::Ambassade},
                        {"atelier", &C::Atelier},
                        {"etable", &C::Elevage},
                        {"chambre_ouvrieres", &C::MaisonEsclave},
                        {"chambre_soldates", &C::MaisonSofas},
                        {"chambre_sexuees", &C::MaisonRoyale},
                        {"tour_espionnage", &C::ServiceSecret},
                        {"dome", &C::Feticheur}});
}

void Construction::Display() {
    if (!panneaux(ConstructionEncoursPanel, AucuneConstructionEncoursPanel, AucuneConstructionEncoursText))
        return;
    // Reached only with data, so in an empty row these texts keep their former content behind the
    // hidden panel.
    ecrire(ConstructionTnomText, "nom");
    ecrire(ConstructionTempsEncoursText, "TempsEncours");
    ecrire(ConstructionDataText, "datefin");
    // The base class must be named: this class's own image(type) hides the two-argument one. The
    // inner call picks the sprite, the outer one applies it.
    LigneActionEnCours::image(Construction_Image, image(Element()["type"].texte()));
}

// The keys here are "bois", "terre" and "pierre", whereas a delivery row reads its amounts under
// "cauris", "or" and "fer"; the two sets are not interchangeable.
const std::string* Production::image(std::string_view type) const {
    using P = Production;
    return chercher<P>(*this, type,
                       {{"bois", &P::Cauris}, {"terre", &P::Or}, {"pierre", &P::Fer}, {"nourriture", &P::Nourriture}});
}

void Production::Display() {
    if (!panneaux(ProductionEncoursPanel, AucuneProductionEncoursPanel, AucuneProductionEncoursText)) return;
    ecrire(ProductionnomText, "nom");
    ecrire(ProductionEncoursQuiText, "EnCoursQui");
    // This key starts with a small t, unlike the "TempsEncours" read by construction and delivery
    // rows.
    ecrire(ProductiontempsEncoursText, "tempsEncours");
    LigneActionEnCours::image(Production_Image, image(Element()["type"].texte()));
}

const std::string* Recherche::image(std::string_view type) const {
    using R = Recherche;
    return chercher<R>(*this, type,
                       {{"vitesse_de_ponte", &R::Economie},
                        {"genetique", &R::Formation},
                        {"prevention", &R::Sante},
                        {"resistance_thoracique", &R::Artisanat},
                        {"armes", &R::Chefsdeguerre},
                        {"reproduction", &R::Reproduction},
                        {"vitesse_de_recherche", &R::Strategie},
                        {"communication", &R::Communication},
                        {"vitesse_de_deplacement", &R::MoyenDeplacement}});
}

void Recherche::Display() {
    if (!panneaux(RechercheEncoursPanel, AucuneRechercheEncoursPanel, AucuneRechercheEncoursText)) return;
    ecrire(RechercheNomText, "nom");
    ecrire(RechercheEncoursQuiText, "EnCoursQui");
    ecrire(RechercheDataText, "datefin");
    LigneActionEnCours::image(Recherche_Image, image(Element()["type"].texte()));
}

// Hunt rows have no picture, so the element's type is not read.
void Chasser::Display() {
    if (!panneaux(ChasseEncoursPanel, AucuneChasseEncoursPanel, AucuneChasseEncoursText)) return;
    ecrire(ChasserVousAvezText, "VousAvez");
    ecrire(ChasserPourUneText, "PourUne");
    ecrire(ChasserfinText, "fin");
}

void LivraisonEncours::Display() {
    if (!panneaux(LivraisonEncoursPanel, AucuneLivraisonEncoursPanel, AucuneLivraisonEncoursText)) return;
    ecrire(CaurisNombreText, "cauris");
    ecrire(OrNombreText, "or");
    ecrire(FerNombreText, "fer");
    ecrire(NourritureNombreText, "nourriture");
    // For these last three texts follow the keys rather than the field names: the two fields named
    // Debut receive "TempsEncours" and "datefin".
    ecrire(LivraisonEncoursEnCoursText, "libelleEncours");
    ecrire(LivraisonEncoursDebutText, "TempsEncours");
    ecrire(LivraisonEncoursDebutData, "datefin");
}

// ---- the templates ----

namespace {

namespace ui = engine::ui;

// One row template: a tinted background, the data panel with the picture (if
// any) at its left and the texts side by side, and the hidden empty panel
// with its one text.
template <class L>
struct Gabarit {
    // The builders fill this struct by position, so the order of the fields is part of its use.
    // The names are bare pointers kept by the prefab, which string literals outlive.
    const char* nom;
    engine::Ref<engine::Object> L::*donnees;
    const char* nomDonnees;
    engine::Ref<engine::Object> L::*vide;
    const char* nomVide;
    engine::Ref<engine::Text> L::*texteVide;
    const char* nomTexteVide;
    // List order is column order, from left to right.
    std::vector<std::pair<const char*, engine::Ref<engine::Text> L::*>> textes;
    // Last and defaulted to null, so a row without a picture simply leaves both image entries out.
    engine::Ref<engine::Image> L::*image = nullptr;
    const char* nomImage = nullptr;
};

// The factory runs after this function has returned, so it captures the description by copy. Each
// run creates a new row and binds its fields through the member pointers.
template <class L>
engine::Prefab prefab(Gabarit<L> g) {
    return engine::Prefab{g.nom, [g](engine::Scene& scene, engine::Object& parent) -> engine::Object& {
        namespace lignes = shell::lignes;
        using lignes::zone;
        engine::Object* ligne = nullptr;
        L& l = lignes::ligne<L>(scene, parent, g.nom, ligne);
        engine::Object& row = *ligne;
        engine::Object& donnees = ui::element(scene, row, g.nomDonnees, ui::fill());
        l.*g.donnees = donnees;
        float x = 0;
        if (g.image) {
            auto& portrait = ui::image(scene, donnees, g.nomImage, zone(0, 0.1f));
            // The picture takes no pointer hits, so it does not stand in the way of what lies
            // behind it.
            portrait.raycastTarget = false;
            l.*g.image = portrait;
            x = 0.1f;
        }
        // The texts share equally the width the picture leaves. With a picture and three texts, x
        // is 0.1 and the step 0.3, giving columns 0.1 to 0.4, 0.4 to 0.7 and 0.7 to 1; with no
        // picture and seven texts each gets one seventh.
        const float pas = (1 - x) / static_cast<float>(g.textes.size());
        for (const auto& [nom, champ] : g.textes) {
            l.*champ = lignes::texte(scene, donnees, nom, zone(x, x + pas));
            x += pas;
        }
        engine::Object& vide = ui::element(scene, row, g.nomVide, ui::fill());
        l.*g.vide = vide;
        l.*g.texteVide = lignes::texte(scene, vide, g.nomTexteVide, zone(0, 1));
        // A new row starts on its data panel; the empty one appears once panneaux() reads a count
        // of "0". Its text is already bound, since hiding comes last.
        vide.setActive(false);
        return row;
    }};
}

}  // namespace

engine::Prefab ligneConstructionPrefab() {
    using C = Construction;
    // Each member pointer is followed by the name its object gets in the tree; a pointer paired
    // with the wrong panel would still compile, as the panel fields share one type.
    return prefab<C>({"Construction",
                      &C::ConstructionEncoursPanel,
                      "ConstructionEncoursPanel",
                      &C::AucuneConstructionEncoursPanel,
                      "AucuneConstructionEncoursPanel",
                      &C::AucuneConstructionEncoursText,
                      "AucuneConstructionEncoursText",
                      {{"ConstructionTnomText", &C::ConstructionTnomText},
                       {"ConstructionTempsEncoursText", &C::ConstructionTempsEncoursText},
                       {"ConstructionDataText", &C::ConstructionDataText}},
                      &C::Construction_Image,
                      "Construction_Image"});
}

engine::Prefab ligneProductionPrefab() {
    using P = Production;
    return prefab<P>({"Production",
                      &P::ProductionEncoursPanel,
                      "ProductionEncoursPanel",
                      &P::AucuneProductionEncoursPanel,
                      "AucuneProductionEncoursPanel",
                      &P::AucuneProductionEncoursText,
                      "AucuneProductionEncoursText",
                      {{"ProductionnomText", &P::ProductionnomText},
                       {"ProductionEncoursQuiText", &P::ProductionEncoursQuiText},
                       {"ProductiontempsEncoursText", &P::ProductiontempsEncoursText}},
                      &P::Production_Image,
                      "Production_Image"});
}

engine::Prefab ligneRecherchePrefab() {
    using R = Recherche;
    return prefab<R>({"Recherche",
                      &R::RechercheEncoursPanel,
                      "RechercheEncoursPanel",
                      &R::AucuneRechercheEncoursPanel,
                      "AucuneRechercheEncoursPanel",
                      &R::AucuneRechercheEncoursText,
                      "AucuneRechercheEncoursText",
                      {{"RechercheNomText", &R::RechercheNomText},
                       {"RechercheEncoursQuiText", &R::RechercheEncoursQuiText},
                       {"RechercheDataText", &R::RechercheDataText}},
                      &R::Recherche_Image,
                      "Recherche_Image"});
}

engine::Prefab ligneChasserPrefab() {
    using C = Chasser;
    // No image entries, so the three texts start at the left edge and take a third of the width
    // each.
    return prefab<C>({"Chasser",
                      &C::ChasseEncoursPanel,
                      "ChasseEncoursPanel",
                      &C::AucuneChasseEncoursPanel,
                      "AucuneChasseEncoursPanel",
                      &C::AucuneChasseEncoursText,
                      "AucuneChasseEncoursText",
                      {{"ChasserVousAvezText", &C::ChasserVousAvezText},
                       {"ChasserPourUneText", &C::ChasserPourUneText},
                       {"ChasserfinText", &C::ChasserfinText}}});
}

engine::Prefab ligneLivraisonEncoursPrefab() {
    using L = LivraisonEncours;
    // The four amounts come first, then the label and the two time texts.
    return prefab<L>({"LivraisonEncours",
                      &L::LivraisonEncoursPanel,
                      "LivraisonEncoursPanel",
                      &L::AucuneLivraisonEncoursPanel,
                      "AucuneLivraisonEncoursPanel",
                      &L::AucuneLivraisonEncoursText,
                      "AucuneLivraisonEncoursText",
                      {{"CaurisNombreText", &L::CaurisNombreText},
                       {"OrNombreText", &L::OrNombreText},
                       {"FerNombreText", &L::FerNombreText},
                       {"NourritureNombreText", &L::NourritureNombreText},
                       {"LivraisonEncoursEnCoursText", &L::LivraisonEncoursEnCoursText},
                       {"LivraisonEncoursDebutText", &L::LivraisonEncoursDebutText},
                       {"LivraisonEncoursDebutData", &L::LivraisonEncoursDebutData}}});
}

}  // namespace town
