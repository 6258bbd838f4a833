#pragma once
// The unit kinds (`TypeUnite`), in the order the army reply is read: the key
// on the wire, whether the kind is one of the seven warrior bands (the only
// kinds that fight and carry a weapon), and the names of its caption text,
// panel and lock image on the army screen (no lock image: empty).
#include <array>
#include <string_view>

namespace common {

struct TypeUnite {
    std::string_view cle;
    bool bande;
    std::string_view legende;
    std::string_view panneau;
    std::string_view verrou;
};

inline constexpr std::array<TypeUnite, 12> kTypesUnite{{
    {"ouvriere", false, "MonArmeTextOuvriersTitre", "OuvriersPanel", ""},
    {"soldate", true, "MonArmeTextSofasdeKelbruPatrevoDulveskTitre",
     "SofasdeKelbruPatrevoDulveskPanel", "KelbrunLock"},
    {"fugasse", true, "MonArmeTextSofasdeRikkamBosuletTitre", "SofasdeRikkamBosuletPanel",
     "RikkamLock"},
    {"feu", true, "MonArmeTextSofasdeOlbarekditMansaMuzendiTitre",
     "SofasdeOlbarekditMansaMuzendiPanel", "OlbarekLock"},
    {"concierge", true, "MonArmeTextSofasdeVenhaldditQuorrinelTitre",
     "SofasdeVenhaldditQuorrinelPanel", "VenhaldLock"},
    {"barbare", true, "MonArmeTextSofasdeBremutoLisanduTitre", "SofasdeBremutoLisanduPanel",
     "BremutoLock"},
    {"tueuse", true, "MonArmeTextSofasdeYoltanVenhaldditHestralonTitre",
     "SofasdeYoltanVenhaldditHestralonPanel", "YoltanLock"},
    {"tank", true, "MonArmeTextSofasdeTelvioOrvanelTitre", "SofasdeTelvioOrvanelPanel", ""},
    {"artilleuse", false, "MonArmeTextSorcièreTitre", "SorcièrePanel", "SorciereLock"},
    {"sanguinaire", false, "MonArmeTextNiagouwasTitre", "NiagouwasPanel", "NiagouwaLock"},
    {"prince", false, "MonArmeTextMaraboutsTitre", "MaraboutsPanel", ""},
    {"princesse", false, "MonArmeTextGriotTitre", "GriotPanel", ""},
}};

// The unit kind of that key; null for any other text.
inline const TypeUnite* typeUnite(std::string_view cle) {
    for (const TypeUnite& t : kTypesUnite)
        if (t.cle == cle) return &t;
    return nullptr;
}

// The seven warrior bands in the order of the battle's forms and queries.
inline constexpr std::array<std::string_view, 7> kBandes{"soldate",   "fugasse", "feu",
                                                         "concierge", "barbare", "tueuse",
                                                         "tank"};

// The eight kinds an attack sends, in the request's order: the bands, then
// the "artilleuse".
inline constexpr std::array<std::string_view, 8> kUnitesAttaque{
    "soldate", "fugasse", "feu", "concierge", "barbare", "tueuse", "tank", "artilleuse"};

}  // namespace common
