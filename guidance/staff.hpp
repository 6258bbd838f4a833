#pragma once
// Staff: the staff page, in the staff tab of the game-information menu. Sends
// "/staff?id=" with the current pseudo once, the first time it is shown, and
// fills its eight texts from the reply's "staff"; it never asks again, so a
// reply lost to an early close leaves the page as it was built.
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "shell/champs_texte.hpp"

namespace guidance {

class Staff : public engine::Component {
  public:
    // Key under "staff" and the text it goes to.
    static const std::array<shell::ChampTexte, 8> kTextes;

    engine::Ref<engine::Text> stafflogin;             // the shared current-pseudo text
    std::array<engine::Ref<engine::Text>, 8> textes;  // Staff1Text to Staff8Text
    engine::Ref<engine::Object> Chargement;
    bool test = false;
    std::string url;

    engine::Routine VoirStaff(std::string url);

  protected:
    void start() override;
};

struct StaffPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<Staff> staff;
};

// The page's tree under `parent` (the staff tab), as "Staff".
StaffPrefab buildStaff(engine::Scene& scene, engine::Object& parent);

}  // namespace guidance
