#pragma once
// A popup template for the openers' tests: its first request is its own member
// routine, which writes into the popup when the reply comes. Started by an
// opener and resumed after the copy was destroyed, it would write into freed
// memory, which the sanitizer build reports; `reprises` counts the replies
// applied by every copy, for the normal build.
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/scene.hpp"
#include "shell/popup_requete.hpp"

namespace testing_support {

struct PopupSonde : engine::Component, shell::PopupRequete {
    static inline int reprises = 0;
    std::string recu;
    engine::Routine premiereRequete(std::string url) override {
        engine::HttpRequest requete = common::requetePost(std::move(url));
        engine::HttpResult resultat = co_await engine::send(requete);
        ++reprises;
        recu = resultat.text;
    }
};

inline engine::Prefab popupSonde(const char* nom = "PopupSonde") {
    return engine::Prefab{nom, [nom](engine::Scene& s, engine::Object& parent) -> engine::Object& {
                              engine::Object& root = s.create(nom, &parent);
                              root.addComponent<PopupSonde>();
                              return root;
                          }};
}

}  // namespace testing_support
