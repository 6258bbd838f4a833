#pragma once
// The action a list row sends of its own (accept an offer, cancel a sale,
// answer an invitation...): one GET of the address, run on the row, so that a
// row parked or destroyed before the answer drops it (the action still
// reached the server). When the answer comes, the address goes to the debug
// log and the status messages of whatever came back show on the list's
// message panel `zimor` through `MessageSuccessText`; a failed request holds
// no message and shows nothing. Nothing else changes: the list shows the new
// state at its screen's next copy of it.
#include "common/requete_serveur.hpp"
#include "shell/list_view/table_view_cell.hpp"

namespace shell {

// `adresse` is the action's whole address, built by the row.
void lancerActionLigne(TableViewCell& ligne, const common::RequeteServeur& adresse);

// What a failed answer shows on a row with an overlay of its own.
enum class EchecAction {
    Rien,      // no message (the alliance directory's join request)
    Messages,  // the messages of whatever text came back (the alliance's invitation rows)
};

// The same action on a row that has a loading overlay of its own: when the
// answer comes, the address is logged and `chargement` shows; an answer the
// transport delivered shows its messages and hides the overlay again, so that
// a failure leaves the overlay up, showing its text's messages only with
// EchecAction::Messages.
void lancerActionLigne(TableViewCell& ligne, const common::RequeteServeur& adresse,
                       engine::Ref<engine::Object> chargement,
                       EchecAction echec = EchecAction::Rien);

}  // namespace shell
