#include "shell/list_view/action_ligne.hpp"

#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "engine/core/log.hpp"

namespace shell {

namespace {

engine::Routine actionLigne(TableViewCell& ligne, engine::HttpRequest requete,
                            std::string journal) {
    engine::HttpResult resultat = co_await engine::send(requete);
    // The transport's outcome is not looked at: a failure's text holds no
    // message, so only the address is left in the log.
    ligne.log().debug(journal);
    common::appliquerMessages(common::ReponseServeur(resultat.text), ligne.zimor,
                              ligne.MessageSuccessText);
}

}  // namespace

void lancerActionLigne(TableViewCell& ligne, const common::RequeteServeur& adresse) {
    ligne.startRoutine(actionLigne(ligne, adresse.get(), adresse.adresseJournal()));
}

}  // namespace shell
