/*
 * Sends a row's GET as a routine of that row and shows the messages of the answer. Each launcher
 * prepares the request and its log text, then starts one of two routines: the plain one only
 * reports, the other also drives an overlay and branches on the transport's outcome.
 */
#include "shell/list_view/action_ligne.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "engine/core/log.hpp"

namespace shell {

namespace {

// The request and log text are held by value, as they must last across the wait. The row is only a
// reference, which is why the routine has to run on that row.
engine::Routine actionLigne(TableViewCell& ligne, engine::HttpRequest requete,
                            std::string journal) {
    engine::HttpResult resultat = co_await engine::send(requete);
    // The transport's outcome is not looked at: a failure's text holds no
    // message, so only the address is left in the log.
    ligne.log().debug(journal);
    common::appliquerMessages(common::ReponseServeur(std::move(resultat.text)), ligne.zimor,
                              ligne.MessageSuccessText);
}

engine::Routine actionLigneChargement(TableViewCell& ligne, engine::HttpRequest requete,
                                      std::string journal, engine::Ref<engine::Object> chargement,
                                      EchecAction echec) {
    engine::HttpResult resultat = co_await engine::send(requete);
    ligne.log().debug(journal);
    common::afficher(chargement, true);
    // The outcome is read before either branch moves the text out of `resultat`.
    if (common::echouerEnSilence(resultat)) {
        if (echec == EchecAction::Messages)
            common::appliquerMessages(common::ReponseServeur(std::move(resultat.text)), ligne.zimor,
                                      ligne.MessageSuccessText);
        co_return;
    }
    common::appliquerMessages(common::ReponseServeur(std::move(resultat.text)), ligne.zimor,
                              ligne.MessageSuccessText);
    common::cacherChargement(chargement);
}

}  // namespace

void lancerActionLigne(TableViewCell& ligne, const common::RequeteServeur& adresse) {
    // The routine receives what it needs from `adresse` now and keeps no reference to it, so the
    // caller may pass a temporary.
    ligne.startRoutine(actionLigne(ligne, adresse.get(), adresse.adresseJournal()));
}

void lancerActionLigne(TableViewCell& ligne, const common::RequeteServeur& adresse,
                       engine::Ref<engine::Object> chargement, EchecAction echec) {
    ligne.startRoutine(actionLigneChargement(ligne, adresse.get(), adresse.adresseJournal(),
                                             std::move(chargement), echec));
}

}  // namespace shell
