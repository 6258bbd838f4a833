#include "shell/list_view/table_view_prefab.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"

namespace shell {

BuiltTableView buildTableView(engine::Scene& scene, engine::Object& parent,
                              const TableViewSettings& settings) {
    engine::Object& root = scene.create(settings.name, &parent);
    // Wired while inactive, so that the list wakes with every field set.
    root.setActive(false);
    root.addComponent<engine::RectTransform>().stretchToParent();

    auto& list = root.addComponent<TableView>();
    list.layoutOrientation = settings.layoutOrientation;
    list.interItemSpacing = settings.interItemSpacing;
    list.padding = settings.padding;
    list.inertia = settings.inertia;
    list.movementType = settings.movementType;
    list.elasticity = settings.elasticity;
    list.scrollSensitivity = settings.scrollSensitivity;
    list.decelerationRate = settings.decelerationRate;
    list.scrollToHighlighted = settings.scrollToHighlighted;
    list.scrollingSpeed = settings.scrollingSpeed;
    list.AttaquerBehaviours = settings.AttaquerBehaviours;
    list.Espionnages = settings.Espionnages;
    list.profil = settings.profil;
    list.AlliancesMembre = settings.AlliancesMembre;
    list.AttaquerAlliance = settings.AttaquerAlliance;
    list.convoiter = settings.convoiter;
    list.ProfilAttaquerParent = settings.ProfilAttaquerParent;
    list.ProfilEspionnerParent = settings.ProfilEspionnerParent;
    list.MessageSuccessText = settings.MessageSuccessText;
    list.zimor = settings.zimor;
    list.parents = settings.parents;
    list.abonnementlogin = settings.abonnementlogin;
    list.message = settings.message;
    list.NouveauMessage = settings.NouveauMessage;
    list.DetailMembre = settings.DetailMembre;
    list.pacte = settings.pacte;
    list.id_colonie = settings.id_colonie;
    list.lien = settings.lien;

    auto& provider = root.addComponent<DiscussionControleurBehaviourScript>();
    provider.tableView = list;
    provider.text = settings.rowTemplate.name;
    provider.lien = settings.lien;
    provider.rowTemplate = settings.rowTemplate;

    BuiltTableView built{engine::Ref<engine::Object>(root), engine::Ref<TableView>(list),
                         engine::Ref<DiscussionControleurBehaviourScript>(provider)};
    root.setActive(true);
    return built;
}

engine::Prefab tableViewPrefab(TableViewSettings settings) {
    std::string name = settings.name;
    return engine::Prefab{std::move(name),
                          [settings = std::move(settings)](
                              engine::Scene& scene, engine::Object& parent) -> engine::Object& {
                              return *buildTableView(scene, parent, settings).root;
                          }};
}

}  // namespace shell
