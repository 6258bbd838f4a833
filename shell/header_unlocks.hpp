#pragma once
// The rules the header bar decides on the client from each home reply: which
// warrior bands' building requirements are met, which power tier the empire
// has reached, and whether the rival king is within reach. Pure functions of
// the reply's figures; the header applies them (shell/header_unlocks.cpp).
#include <string>
#include <string_view>

#include "common/reponse_serveur.hpp"
#include "engine/core/routine.hpp"
#include "shell/popup_requete.hpp"

namespace shell {

// A band's requirements against the player's levels (barracks, laboratory,
// soldiers' house); each is met at or above the required level. The soldiers'
// house counts only for the four bands that ask for it.
struct ExigencesBande {
    bool caserne = false;
    bool laboratoire = false;
    bool chambre = true;
    bool toutes() const { return caserne && laboratoire && chambre; }
};
// `reponse` is the whole home reply; `bande` one of "fugasse", "feu",
// "concierge", "barbare", "tueuse", "soldate".
ExigencesBande exigencesBande(const common::Valeur& reponse, std::string_view bande,
                              bool avecChambre);

// The power range of one figure: 1 from 6001, 2 from 18001, 3 from 60001,
// 4 from 112001, 5 from 224001 with no upper bound; 0 below 6001.
int plagePuissance(long long puissance);

// The tier that sets the power markers: attack and defence in the same range,
// the soldiers' hero created, and for tier 5 the profile level 4; 0 for none.
int palierPuissance(long long attaque, long long defense, bool heroSoldate, long long avatar);
// The tier whose battle the advisor proposes: a marker tier k whose profile
// level is k - 1; 0 for none.
int palierConseiller(long long attaque, long long defense, bool heroSoldate, long long avatar);

// Royal house and barracks at level 5 or more, and at least 50 tank warriors.
bool roiRivalAPortee(long long maisonRoyale, long long caserne, long long tanks);

// The rival-king screen belongs to the warfare area, which builds on the
// shell: its template's component implements this, and the header opens it as
// every popup is opened (ouvrirPopup): the fetch is the header's routine, and
// it stops with the header or once the screen is destroyed. `url` is the
// whole address.
class EcranVorkhal : public PopupRequete {
  protected:
    virtual engine::Routine VorkhalList(std::string url) = 0;
    engine::Routine premiereRequete(std::string url) override { return VorkhalList(std::move(url)); }
};

}  // namespace shell
