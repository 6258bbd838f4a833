#pragma once
// Request addresses for the game server. An address is the base address (the
// whole text of the resource "paramettre", read afresh each time an address is
// built), the path literal, then the parts in the order the request adds them:
// values are percent-encoded, literals ("&nom=", flags such as "&creer") are
// written as they stand.
//
//   RequeteServeur r(*this, "/membres?id=");
//   r.valeur(pseudo).litteral("&page=").valeur(2);
//   engine::HttpRequest requete = r.post();
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/services/http_transport.hpp"

namespace engine {
class Component;
class Resources;
}  // namespace engine

namespace common {

// UTF-8 bytes; ASCII letters, digits, "-", ".", "_" and "~" stay, every other
// byte becomes "%" and two upper-case hexadecimal digits.
std::string encoder(std::string_view valeur);

// Decimal, "-" for a negative value, no grouping, whatever the locale.
std::string texteEntier(long long valeur);

// The general form of a single-precision float with at most 7 significant
// digits and "." whatever the locale: 1500 -> "1500", 1234.5 -> "1234.5",
// 0.0001 -> "0.0001", 12345678 -> "1.234568E+07", 0.00001 -> "1E-05".
std::string texteFlottant(float valeur);

// Whole numbers, not truth values.
template <class T>
concept Entier = std::integral<T> && !std::same_as<T, bool>;

class RequeteServeur {
  public:
    // The base address comes from the component's resources.
    RequeteServeur(const engine::Component& composant, std::string_view chemin);
    RequeteServeur(const engine::Resources* ressources, std::string_view chemin);
    // An address handed complete (a popup's first-request address, with the
    // base address in it), which the routine lengthens with its own parts.
    static RequeteServeur prolonger(std::string_view adresse) {
        return RequeteServeur(static_cast<const engine::Resources*>(nullptr), adresse);
    }

    // A value inserted by the client: typed text, the pseudo, a reply value.
    // A value written after a secret key ("&password=", common/cles_secretes.hpp)
    // is kept out of the log as valeurSecrete keeps it.
    RequeteServeur& valeur(std::string_view texte);
    RequeteServeur& valeur(const char* texte) {
        return valeur(std::string_view(texte ? texte : ""));
    }
    RequeteServeur& valeur(const std::string& texte) { return valeur(std::string_view(texte)); }
    // Numbers are written as text (texteEntier, texteFlottant), then encoded
    // like any value: "1.234568E+07" goes out as "1.234568E%2B07".
    template <Entier T>
    RequeteServeur& valeur(T nombre) {
        if constexpr (std::is_signed_v<T>)
            return valeur(std::string_view(texteEntier(static_cast<long long>(nombre))));
        else
            return valeur(std::string_view(std::to_string(nombre)));
    }
    template <std::floating_point T>
    RequeteServeur& valeur(T nombre) {
        return valeur(std::string_view(texteFlottant(static_cast<float>(nombre))));
    }
    // A password or any value that must never reach the log: encoded like any
    // value, but the request's address is then kept out of the log.
    RequeteServeur& valeurSecrete(std::string_view texte);
    // Written as it stands: "&nom=", a flag, "/".
    RequeteServeur& litteral(std::string_view texte);

    // The full address, with the base address as the resource holds it now.
    std::string adresse() const;
    // True once a secret value was added.
    bool contientMotDePasse() const { return secret_; }
    bool peutJournaliser() const { return !secret_; }
    // What a screen that logs its address writes: the address itself, or, for
    // a request that carries a secret, the address with each secret value
    // replaced by "***".
    std::string adresseJournal() const;

    // A screen request: POST with an empty form, every parameter in the query.
    engine::HttpRequest post() const;
    // A list fetch or a list-row action.
    engine::HttpRequest get() const;
    // The one POST that carries form fields (in order, encoded by the transport).
    engine::HttpRequest postFormulaire(
        std::vector<std::pair<std::string, std::string>> champs) const;

  private:
    struct Partie {
        std::string texte;  // already encoded when it is a value
        bool secrete = false;
    };
    RequeteServeur& ajouter(std::string texte, bool secrete);
    // The key whose value comes next ("password" after "...&password="); ""
    // when the address does not end with "key=".
    std::string cleEnCours() const;
    std::string base() const;

    const engine::Resources* ressources_ = nullptr;
    std::string chemin_;
    std::vector<Partie> parties_;
    bool secret_ = false;
};

}  // namespace common
