#pragma once
// AttaquerAllianceBehaviour: the alliance-attack popup. A directory row
// creates it and runs its opening request POST "/alliance/attaque?id=" the
// row's pseudo "&id_alliance=" the row's alliance; the reply names the eight
// unit kinds that can take part and labels the drop-downs: a share of each
// kind (none, 25, 50, 75 or 100 per cent) and a loss threshold before
// withdrawal. The send POSTs the same path with the current pseudo,
// `id_alliance` of the last reply, "&lieu=terrain&percent=" the threshold
// ("30" to "90", or empty) and "&<kind>=" each share's index, in the kinds'
// request order. Every reply, the send's included, rebuilds the nine
// drop-downs on their blank option. A send before any reply sends nothing.
// Closing destroys the copy.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "common/types_unite.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "shell/popup_requete.hpp"

namespace social {

// The popup's units in the request's order: the kind's key (query key and
// reply object) and the names of its share drop-down and its name text.
struct UniteAttaqueAlliance {
    std::string_view cle;
    std::string_view liste;
    std::string_view nom;
};
inline constexpr std::array<UniteAttaqueAlliance, 8> kUnitesAttaqueAlliance{{
    {"soldate", "AttaqueSofasdeKelbrunPatrevoDulveskDropdown",
     "AttaqueSofasdeKelbrunPatrevoDulveskText"},
    {"fugasse", "AttaqueSofasdeRikkamBosuletDropdown", "AttaqueSofasdeRikkamBosuletText"},
    {"feu", "AttaqueSofasdeOlbarekditMansaMuzendiDropdown",
     "AttaqueSofasdeOlbarekditMansaMuzendiText"},
    {"concierge", "AttaqueSofasdeVenhaldditQuorrinelDropdown",
     "AttaqueSofasdeVenhaldditQuorrinelText"},
    {"barbare", "AttaqueSofasdeBremutoLisanduDropdown", "AttaqueSofasdeBremutoLisanduText"},
    {"tueuse", "AttaqueSofasdeYoltanVenhaldditHestralonDropdown",
     "AttaqueSofasdeYoltanVenhaldditHestralonText"},
    {"tank", "AttaqueSofasdeTelvioOrvanelDropdown", "AttaqueSofasdeTelvioOrvanelText"},
    {"artilleuse", "AttaqueSorciereDropdown", "AttaqueSorciereText"},
}};

namespace detail {
constexpr bool memesUnites() {
    for (std::size_t i = 0; i < kUnitesAttaqueAlliance.size(); ++i)
        if (kUnitesAttaqueAlliance[i].cle != common::kUnitesAttaque[i]) return false;
    return true;
}
}  // namespace detail
static_assert(detail::memesUnites(), "an attack sends the unit kinds in one order");

// The labels of the options after the blank one, keys of the reply's `libelle`.
inline constexpr std::array<std::string_view, 8> kOptionsPerte{
    "DePerte30", "DePerte40", "DePerte50", "DePerte60",
    "DePerte70", "DePerte80", "DePerte90", "DePerte100"};
inline constexpr std::array<std::string_view, 4> kOptionsPart{"DePerte25", "DePerte50", "DePerte75",
                                                              "DePerte100"};

class AttaquerAllianceBehaviour : public engine::Component, public shell::PopupRequete {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    using Liste = engine::Ref<engine::Dropdown>;
    using Texte = engine::Ref<engine::Text>;

    // In kUnitesAttaqueAlliance's order.
    std::array<Liste, 8> parts;
    std::array<Texte, 8> noms;
    Texte AttaquerRappelTitreText;
    engine::Ref<engine::Button> AttaqueButton;
    Texte AttaquerButtonText;
    Texte IdMembre;
    engine::Ref<engine::Object> AttaquerParent;
    Texte MessageSuccessTexts;
    engine::Ref<engine::Object> MessageSuccessPanel;
    Liste percent;
    // The last reply; none before the first.
    std::optional<common::ReponseServeur> obj;
    engine::Ref<engine::Object> Chargement;
    engine::Ref<engine::Image> bar;
    // Whether the next request shows the overlay: false in a new copy, set by the send.
    bool test = false;

    engine::Routine Attaquer(std::string url);
    void appliquer(const common::ReponseServeur& reponse);

    // The argument is the button's and means nothing here.
    void BtnAttaquer(const std::string& titre = "");
    void BtnClose();
    void FermerZimor();

  protected:
    engine::Routine premiereRequete(std::string url) override { return Attaquer(std::move(url)); }
};

struct AttaquerAlliancePrefab {
    engine::Ref<engine::Object> root;
    engine::Ref<AttaquerAllianceBehaviour> popup;
};

// The popup's tree under `parent`, as "AttaquerAlliance"; `pseudo` is the
// current-pseudo text.
AttaquerAlliancePrefab buildAttaquerAlliance(engine::Scene& scene, engine::Object& parent,
                                             engine::Ref<engine::Text> pseudo);

}  // namespace social
