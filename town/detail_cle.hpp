#pragma once
// DetailCle: what the service panel (town/settings_services.hpp) and the
// army's unit detail (warfare/setting_detail_armee.hpp) share. Each shows
// one key's figures, asked of the opener's address with "&nom=" and the key
// last; counts down a running upgrade or recruitment from the reply's
// arrival; has a message panel its OK hides; destroys its copy when closed,
// and while the construction gift is shown.
#include <string>
#include <vector>

#include "common/fermeture_cadeau.hpp"
#include "common/reponse_serveur.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/services/http_transport.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace shell {
class Header;
}

namespace town {

class DetailCle : public engine::Component {
  public:
    // Its close button destroys its copy (common/fermeture_cadeau.hpp).
    static constexpr common::Fermeture kFermeture = common::Fermeture::Detruire;
    static constexpr common::Fermeture kFermetureCadeau = common::Fermeture::Detruire;

    common::ReponseServeur Tableau;
    double temps = 0;  // engine seconds of the countdown's start
    engine::Ref<engine::Object> Chargement, MessageSuccessPanel;
    engine::Ref<engine::Text> MessageSuccessTexts;
    engine::Ref<shell::Header> header;  // handed by its row (Contexte::entete)
    engine::Ref<engine::Object> FinirConctruction1;

    void FermerZimor();
    void DestroyScriptInstance();

  protected:
    // `url` (base address, path, pseudo and the request's own pairs) with
    // "&nom=" and `cle` last, as a POST.
    static engine::HttpRequest requeteCle(const std::string& url, const std::string& cle);
    // The whole seconds left of `duree` since `temps`, written into `texte`
    // in the clock form while any are left: at zero the text stops changing,
    // the last one written being 00:00:01.
    long long compteRebours(const engine::Ref<engine::Text>& texte, long long duree) const;
    // Shows picture `index` of `images` in `cible`; nothing for an index
    // outside the list.
    static void image(const engine::Ref<engine::Image>& cible,
                      const std::vector<std::string>& images, int index);
};

}  // namespace town
