#include "shell/list_view/action_ligne.hpp"

#include "common/champs.hpp"
#include "common/messages_statut.hpp"
#include "common/requete.hpp"
#include "engine/core/log.hpp"

namespace shell {

namespace {

engine::Routine actionLigne(TableViewCell& ligne, engine::HttpRequest requete,
                            std::string journal, engine::Ref<engine::Object> chargement) {
    engine::HttpResult resultat = co_await engine::send(requete);
    // The transport's outcome decides only the overlay: a failure writes no
    // failure line, and whatever text came back is read for its messages.
    ligne.log().debug(journal);
    common::afficher(chargement, true);
    if (resultat.ok) common::afficher(chargement, false);
    common::appliquerMessages(common::ReponseServeur(resultat.text), ligne.zimor,
                              ligne.MessageSuccessText);
}

}  // namespace

void lancerActionLigne(TableViewCell& ligne, const common::RequeteServeur& adresse) {
    lancerActionLigne(ligne, adresse, {});
}

void lancerActionLigne(TableViewCell& ligne, const common::RequeteServeur& adresse,
                       engine::Ref<engine::Object> chargement) {
    ligne.startRoutine(
        actionLigne(ligne, adresse.get(), adresse.adresseJournal(), std::move(chargement)));
}

}  // namespace shell
