#pragma once
// The town's vocabularies: the building kinds (`TypeBatiment`), the resource
// kinds (`TypeRessource`) with the older keys the town snapshot uses for them,
// and the plot and field numbers (`NumeroEmplacement`).
#include <array>
#include <string_view>

namespace common {

// A building kind. `modele` is the town model's template name, empty for the
// kind the town draws no model for ("dome"); `image` the picture of the
// running-actions row; `recherche` the research its service opens, empty for
// none; `emplacementFixe` the plot the server keeps it on, 0 for none.
struct TypeBatiment {
    std::string_view cle;
    std::string_view modele;
    std::string_view image;
    std::string_view recherche;
    int emplacementFixe;
};

inline constexpr std::array<TypeBatiment, 16> kTypesBatiment{{
    {"silo", "GrenierModele", "Grenier", "", 0},
    {"entrepot", "EntrepotModele", "Entrepôt", "", 0},
    {"loge", "LogeModele", "Loge", "reproduction", 0},
    {"laboratoire", "AssembleeModele", "Assemblee", "", 112},
    {"solarium", "SanteModele", "FeuillesMedicinale", "prevention", 0},
    {"caserne", "CaserneModele", "Caserne", "genetique", 0},
    {"terrain", "TerrainModele", "Terrain", "genetique", 0},
    {"marche", "MarcheModele", "Marche", "vitesse_de_ponte", 0},
    {"ambassade", "AmbassadeModele", "Ambassade", "communication", 3},
    {"atelier", "AtelierModele", "Atelier", "resistance_thoracique", 0},
    {"etable", "ElevageModele", "Elevage", "vitesse_de_ponte", 0},
    {"chambre_ouvrieres", "MaisonOuvrierModele", "MaisonEsclave", "vitesse_de_deplacement", 0},
    {"chambre_soldates", "MaisonSofaModele", "MaisonSofas", "armes", 0},
    {"chambre_sexuees", "MaisonRoyaleModele", "MaisonRoyale", "vitesse_de_recherche", 113},
    {"tour_espionnage", "CaseSacreeModele", "ServiceSecret", "communication", 110},
    {"dome", "", "Feticheur", "prevention", 0},
}};

// The kind of that key; null for any other text.
inline const TypeBatiment* typeBatiment(std::string_view cle) {
    for (const TypeBatiment& t : kTypesBatiment)
        if (t.cle == cle) return &t;
    return nullptr;
}
// True for the fifteen kinds the town draws a model for.
inline bool aUnModele(std::string_view cle) {
    const TypeBatiment* t = typeBatiment(cle);
    return t && !t->modele.empty();
}

// A resource kind: `cle` is the query `type` and `Stock` key; the snapshot
// names its group `groupe` and its fields `lettre` + slot ("C1".."C6"); its
// field locks carry `lettreCadenas` (lower-case "c" for wood); a field's
// produce marker is named `marqueur` + slot.
struct TypeRessource {
    std::string_view cle;
    std::string_view groupe;
    std::string_view lettre;
    std::string_view lettreCadenas;
    std::string_view marqueur;
    std::string_view modele;
    std::string_view modeleMarqueur;
    std::string_view effet;
    std::string_view texteEntete;
};

// In the order the town builds its fields: wood, earth, stone, food.
inline constexpr std::array<TypeRessource, 4> kTypesRessource{{
    {"bois", "cauris", "C", "c", "c", "CaurisModele", "ReCaurisModele", "SkillCauris",
     "CaurisText"},
    {"terre", "or", "m", "m", "mm", "OrModele", "ReOrsModele", "SkillOr", "OrText"},
    {"pierre", "fer", "f", "f", "ff", "FerModele", "ReFersModele", "SkillFer", "FerText"},
    {"nourriture", "nourriture", "n", "n", "nn", "NourritureModele", "ReNourritureModele",
     "SkillNourriture", "NourritureText"},
}};

inline const TypeRessource* typeRessource(std::string_view cle) {
    for (const TypeRessource& t : kTypesRessource)
        if (t.cle == cle) return &t;
    return nullptr;
}
// By the field letter ("C", "m", "f", "n"); null for any other.
inline const TypeRessource* typeRessourceParLettre(std::string_view lettre) {
    for (const TypeRessource& t : kTypesRessource)
        if (t.lettre == lettre) return &t;
    return nullptr;
}
// By a field lock's letter ("c", "m", "f", "n"); null for any other.
inline const TypeRessource* typeRessourceParCadenas(std::string_view lettre) {
    for (const TypeRessource& t : kTypesRessource)
        if (t.lettreCadenas == lettre) return &t;
    return nullptr;
}

// Plot and field numbers: a plot is 1 to 113 (snapshot member, plot anchor and
// free-plot marker at plot - 1); a field slot is 1 to 6 within its kind.
// Requests send either as `emplacement` in decimal.
namespace NumeroEmplacement {
inline constexpr int kEmplacements = 113;
inline constexpr int kChamps = 6;
inline constexpr bool emplacementValide(long long plot) {
    return plot >= 1 && plot <= kEmplacements;
}
inline constexpr bool champValide(long long slot) {
    return slot >= 1 && slot <= kChamps;
}
// The plot a text names ("27"), or 0 for anything but a plot number.
inline constexpr long long depuisTexte(std::string_view texte) {
    if (texte.empty() || texte.size() > 3) return 0;
    long long plot = 0;
    for (char c : texte) {
        if (c < '0' || c > '9') return 0;
        plot = plot * 10 + (c - '0');
    }
    return emplacementValide(plot) ? plot : 0;
}
}  // namespace NumeroEmplacement

}  // namespace common
