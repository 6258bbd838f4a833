/*
 * Puts reply texts into input fields and drop-downs, keeping a pending choice or typed text where
 * asked to. Both plain list refills end in the overload that takes strings, which clears before it
 * adds.
 */
#include "common/libelles_serveur.hpp"

namespace common {

void ecrirePlaceholder(engine::Ref<engine::InputField> champ, const Valeur& objet,
                       std::string_view cle) {
    if (!champ) return;
    ecrire(champ->placeholder, objet, cle);
}

void remplirListe(engine::Ref<engine::Dropdown> liste, const std::vector<std::string>& options) {
    if (!liste) return;
    liste->clearOptions();
    liste->addOptions(options);
}

bool remplirListeEnGardant(engine::Ref<engine::Dropdown> liste,
                           const std::vector<std::string>& options) {
    if (!liste) return false;
    const int choix = liste->value();
    // Compared before the refill, which clears the old texts; lists of different lengths skip the
    // loop, so its index stays within both.
    bool memes = liste->options.size() == options.size();
    for (size_t i = 0; memes && i < options.size(); ++i)
        memes = liste->options[i].text == options[i];
    remplirListe(liste, options);
    if (memes) liste->setValueWithoutNotify(choix);
    return memes;
}

bool remplirChampEnGardant(engine::Ref<engine::InputField> champ, const std::string& texte,
                           std::string& dernier) {
    if (!champ) return false;
    // With "A" in dernier and "B" typed, a reply of "A" changes nothing; a reply of "B" makes
    // dernier "B", so a later "C" is written.
    if (champ->text == texte) {
        dernier = texte;
        return true;
    }
    // The player changed it since: theirs until they send it or put it back.
    if (champ->text != dernier) return false;
    champ->setText(texte);
    dernier = texte;
    return true;
}

void remplirListe(engine::Ref<engine::Dropdown> liste, const Valeur& options) {
    std::vector<std::string> textes;
    long long n = options.taille();
    for (long long i = 0; i < n; ++i) textes.push_back(options[i].texte());
    remplirListe(liste, textes);
}

}  // namespace common
