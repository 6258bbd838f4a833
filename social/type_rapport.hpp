#pragma once
// TypeRapport: the five kinds of mailbox entry (private message threads, then
// the combat, hunting, trade and espionage reports), in the order in which
// the mailbox handles them. For each kind: the mailbox's tab (panel, button,
// caption and counter texts with their keys under the reply's `message`, the
// badge), its list (template, parent, server path), and its row type with the
// names of the row's parts and the keys of its title and date.
//
// Any entry is unread exactly when its row's `statut` is "NonLu".
#include <array>
#include <cstddef>

namespace social {

struct TypeRapport {
    // The tab.
    const char* panneau;       // tab panel
    const char* bouton;        // tab button
    const char* legende;       // caption text ...
    const char* cleLegende;    // ... and its key
    const char* compteur;      // counter text ...
    const char* cleCompteur;   // ... and its key
    const char* badge;         // shown unless the counter is "0"
    // The list.
    const char* modele;        // list template (the copies' name)
    const char* parent;        // where the copies go, inside the tab panel
    const char* lien;          // the list's server path
    // The row.
    const char* ligne;         // row type
    const char* cleTitre;
    const char* cleDate;
    const char* panneauLigne;  // row panel
    const char* panneauVide;   // empty-list panel
    const char* texteVide;     // empty-list text
    const char* titreNonLu;    // title text, unread form
    const char* titreLu;       // title text, read form
    const char* date;          // date text
    const char* boutonNonLu;   // unread button
    const char* boutonLu;      // read button
};

inline constexpr std::size_t kMessages = 0;
inline constexpr std::size_t kCombat = 1;
inline constexpr std::size_t kChasse = 2;
inline constexpr std::size_t kCommerce = 3;
inline constexpr std::size_t kEspionnage = 4;

inline constexpr std::array<TypeRapport, 5> kTypesRapport{{
    {"MessageMessagerir", "Messagerir", "MessagerieMessageHeader", "messagerie", "NMessagerieText",
     "nombre_message", "N_Message", "Messages", "parentsMessage", "messagerie/messages",
     "MessagerieBehaviourScript", "titre", "dateCreation", "MessagePanel", "AucunMessagePanel",
     "AucunMessageText", "TitreMessage", "TitreMessageLu", "DateMessage", "TitreMessageDataButton",
     "TitreMessageDataButtonLu"},
    {"RapportCombat", "Combat", "RapportCombatHeader", "rapportCombat", "NCombatText", "nombre_rapportCombat",
     "N_RapportCombat", "RapportCombats", "parentsRapportCombat", "messagerie/rapportsCombat", "rapportCombat",
     "titreRapportsCombat", "dateRapportsCombat", "RapportCombatPanel", "AucunRapportCombatPanel",
     "AucunRapportCombatText", "TitreRapportCombatData", "TitreRapportCombatDataLu", "DateRapportCombatData",
     "TitreRapportCombatButton", "TitreRapportCombatButtonLu"},
    {"RapportChasse", "Chasse", "RapportChasseHeader", "rapportDeChasse", "NChasseText", "nombre_rapportChasse",
     "N_RapportChasse", "RapportChasses", "parentsRapportChasse", "messagerie/rapportsChasse", "rapportChasse",
     "titreRapportChasse", "dateRapportChasse", "RapportChassePanel", "AucunRapportChassePanel",
     "AucunRapportChasseText", "TitreRapportChasseData", "TitreRapportChasseDataLu", "DateRapportChasseData",
     "TitreRapportChasseButton", "TitreRapportChasseButtonLu"},
    {"RapportCommerce", "Commerce", "RapportCommerceHeader", "rapportCommerce", "NCommerceText",
     "nombre_rapportCommerce", "N_RapportCommerce", "RapportCommerces", "parentsRapportCommerce",
     "messagerie/rapportsCommerce", "rapportCommerce", "titreRapportCommerce", "dateRapportCommerce",
     "RapportCommercePanel", "AucunRapportCommercePanel", "AucunRapportCommerceText", "TitreRapportCommerceData",
     "TitreRapportCommerceDataLu", "DateRapportCommerceData", "TitreRapportCommerceButton",
     "TitreRapportCommerceButtonLu"},
    {"RapportEspionnage", "Espionnage", "RapportEspionnageHeader", "rapportEspionnage", "NEspionnageText",
     "nombre_rapportEspionnage", "N_RapportEspionnage", "RapportEspionnages", "parentsRapportEspionnage",
     "messagerie/rapportsEspionnage", "rapportEspionnage", "titreRapportEspionnage", "dateRapportEspionnage",
     "RapportEspionnagePanel", "AucunRapportEspionnagePanel", "AucunRapportEspionnageText",
     "TitreRapportEspionnageData", "TitreRapportEspionnageDataLu", "DateRapportEspionnageData",
     "TitreRapportEspionnageButton", "TitreRapportEspionnageButtonLu"},
}};

}  // namespace social
