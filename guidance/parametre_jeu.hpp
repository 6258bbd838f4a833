#pragma once
// ParametreJeu: the game-information menu, with three tabs in its information
// panel: the player's objectives on four pages, the FAQ (guidance/faq.hpp)
// and the staff page (guidance/staff.hpp). The menu itself sends nothing; its
// only state is which panels are shown, kept across hiding and showing.
#include <array>

#include "common/fermeture_cadeau.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace guidance {

class ParametreJeu : public engine::Component {
  public:
    // DestroyScriptInstance1 hides the menu (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Cacher;
    engine::Ref<engine::Object> ParametreJeuPanel;  // the information panel
    engine::Ref<engine::Object> ObjectifsPanel;
    engine::Ref<engine::Object> Objectif1;
    engine::Ref<engine::Object> Objectif2;
    engine::Ref<engine::Object> Objectif3;
    engine::Ref<engine::Object> Objectif4;
    engine::Ref<engine::Object> ParametreJeuFaqPanel;
    engine::Ref<engine::Object> ParametreJeuStaffPanel;
    engine::Ref<engine::Object> FinirConctruction1;
    // How it gives way to the gift (common/fermeture_cadeau.hpp): hidden, its
    // panels as they were.
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Cacher;

    // The tabs: each sets the staff tab, the FAQ tab, the information panel
    // and the objectives tab, in that order, and nothing else.
    void BtnObjectif();
    void BtnFaqs();
    void BtnStaff();
    // Closes the information panel and its tabs; the menu stays.
    void DestroyScriptInstance();
    // The objectives pages: its own shown, the other three hidden.
    void BtnObjectif1();
    void BtnObjectif2();
    void BtnObjectif3();
    void BtnObjectif4();
    // Hides the menu itself.
    void DestroyScriptInstance1();

  protected:
    void update() override;

  private:
    void onglets(bool staff, bool faq, bool information, bool objectifs);
    void page(int numero);
};

struct ParametreJeuPrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<ParametreJeu> menu;
};

// The menu's tree under `parent`, as "ParametreJeuParent", hidden until the hub
// shows it, with the objectives' first page open. The FAQ and the staff page
// are built into their tabs by their own rows.
ParametreJeuPrefab buildParametreJeu(engine::Scene& scene, engine::Object& parent);

}  // namespace guidance
