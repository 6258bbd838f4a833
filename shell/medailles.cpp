/*
 * Lays out the medal counts as three columns, one per category, of three rows, one per metal, and
 * returns the value texts for a card to fill. The order of the two caption arrays has to follow
 * kChampsMedailles, since a row takes its name from that table and its metal's label from here.
 */
#include "shell/medailles.hpp"

#include <string>

#include "shell/ligne_valeur.hpp"

namespace shell {

namespace {

constexpr std::array<const char*, 3> kCategories{"Attaque", "Défense", "Pillage"};
constexpr std::array<const char*, 3> kMetaux{"Or", "Argent", "Bronze"};

}  // namespace

std::array<engine::Ref<engine::Text>, 9> grilleMedailles(engine::Scene& scene,
                                                         engine::Object& parent,
                                                         const engine::ui::Placement& ou) {
    namespace ui = engine::ui;
    std::array<engine::Ref<engine::Text>, 9> valeurs;
    engine::Object& medailles = ui::element(scene, parent, "Medailles", ou);
    for (size_t c = 0; c < kCategories.size(); ++c) {
        const float x = -280.0f + 280.0f * static_cast<float>(c);
        ui::text(scene, medailles, "Categorie" + std::to_string(c + 1), ui::at(x, 37, 240, 24),
                 kCategories[c], 16)
            .alignment = engine::TextAnchor::MiddleLeft;
        for (size_t m = 0; m < kMetaux.size(); ++m) {
            // Category 1 with metal 2 gives 1 * 3 + 2 = 5, nombreBronzeDefense, placed at x = 0, y
            // = 12 - 48 = -36.
            const size_t i = c * kMetaux.size() + m;
            const std::string nom = kChampsMedailles[i].texte;
            valeurs[i] = ligneValeur(scene, medailles, nom + "Titre", nom,
                                     ui::at(x, 12 - 24.0f * static_cast<float>(m), 240, 22),
                                     StyleLigne{0.5f, 14}, kMetaux[m])
                             .valeur;
        }
    }
    return valeurs;
}

}  // namespace shell
