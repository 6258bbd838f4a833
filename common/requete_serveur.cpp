/*
 * Turns values into URL text and assembles request addresses from a base, a path and ordered
 * parts. Parts are stored through ajouter with their secrecy mark and joined only when an address
 * is asked for. The order of calls matters: valeur reads the text gathered so far to decide
 * whether its value is secret, so the key must already be there. Building a request leaves the
 * parts unchanged, so more can be added afterwards.
 */
#include "common/requete_serveur.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/cles_secretes.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/resources.hpp"

namespace common {

std::string encoder(std::string_view valeur) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(valeur.size() * 3);
    for (char ch : valeur) {
        // Plain char may be signed, and a negative byte would make the shift below index outside
        // kHex. As unsigned, 0xC3 splits into 12 and 3 and gives "%C3".
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string texteEntier(long long valeur) {
    char buffer[24];
    // The longest long long takes 20 characters with its sign, so the conversion cannot run out of
    // room. No terminator is written, hence the string built up to end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, valeur);
    return std::string(buffer, end);
}

std::string texteFlottant(float valeur) {
    if (std::isnan(valeur)) return "NaN";
    if (std::isinf(valeur)) return valeur < 0 ? "-Infinity" : "Infinity";
    // Negative zero also compares equal to 0 and stops here; further down it would come out as
    // "-0".
    if (valeur == 0) return "0";

    // Seven significant digits, correctly rounded from the float's exact
    // value: "d.dddddde±x". The exponent is the one after rounding, so
    // 9999999.5 already counts as 1E+07.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(valeur),
                                   std::chars_format::scientific, 6);
    std::string_view sci(buffer, static_cast<size_t>(end - buffer));
    bool negatif = sci.front() == '-';
    if (negatif) sci.remove_prefix(1);
    size_t e = sci.find('e');
    std::string chiffres;
    for (char c : sci.substr(0, e))
        if (c != '.') chiffres += c;
    while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();
    // The exponent text keeps its sign, as in "+07", which atoi accepts.
    int exposant = std::atoi(std::string(sci.substr(e + 1)).c_str());

    std::string out = negatif ? "-" : "";
    if (exposant >= 7 || exposant < -4) {
        out += chiffres[0];
        if (chiffres.size() > 1) {
            out += '.';
            out.append(chiffres, 1);
        }
        out += 'E';
        out += exposant < 0 ? '-' : '+';
        int absolu = std::abs(exposant);
        if (absolu < 10) out += '0';
        out += std::to_string(absolu);
    } else if (exposant < 0) {
        out += "0.";
        // 0.00012 has digits "12" and exponent -4, so three zeros go in after the point.
        out.append(static_cast<size_t>(-exposant - 1), '0');
        out += chiffres;
    } else {
        size_t entiers = static_cast<size_t>(exposant) + 1;
        if (chiffres.size() <= entiers) {
            out += chiffres;
            // Puts back the trailing zeros stripped above: 1500 is left with "15" but needs four
            // whole digits.
            out.append(entiers - chiffres.size(), '0');
        } else {
            out.append(chiffres, 0, entiers);
            out += '.';
            out.append(chiffres, entiers);
        }
    }
    return out;
}

RequeteServeur::RequeteServeur(const engine::Component& composant, std::string_view chemin)
    : RequeteServeur(composant.services().resources, chemin) {}

// The resources are held by raw pointer and must outlive any address building; the path is copied.
RequeteServeur::RequeteServeur(const engine::Resources* ressources, std::string_view chemin)
    : ressources_(ressources), chemin_(chemin) {}

RequeteServeur& RequeteServeur::ajouter(std::string texte, bool secrete) {
    parties_.push_back({std::move(texte), secrete});
    // Never lowered again, so one secret part marks the whole request whatever follows.
    if (secrete) secret_ = true;
    return *this;
}

RequeteServeur& RequeteServeur::valeur(std::string_view texte) {
    return ajouter(encoder(texte), cleSecrete(cleEnCours()));
}

// Encoded values cannot contain "=", "&" or "?", so the separators found here come from the path
// or from literals.
std::string RequeteServeur::cleEnCours() const {
    std::string avant = chemin_;
    for (const auto& p : parties_) avant += p.texte;
    if (avant.empty() || avant.back() != '=') return {};
    const size_t debut = avant.find_last_of("?&", avant.size() - 1);
    // For "/x?id=7&password=" the "&" is at 7 and the size is 17, so 8 characters from position 8
    // give "password".
    return debut == std::string::npos ? std::string() : avant.substr(debut + 1, avant.size() - debut - 2);
}

RequeteServeur& RequeteServeur::valeurSecrete(std::string_view texte) {
    return ajouter(encoder(texte), true);
}

RequeteServeur& RequeteServeur::litteral(std::string_view texte) {
    return ajouter(std::string(texte), false);
}

std::string RequeteServeur::base() const {
    if (!ressources_) return {};
    return ressources_->text("paramettre").value_or(std::string());
}

std::string RequeteServeur::adresse() const {
    std::string out = base();
    out += chemin_;
    for (const auto& p : parties_) out += p.texte;
    return out;
}

std::string RequeteServeur::adresseJournal() const {
    std::string out = base();
    out += chemin_;
    for (const auto& p : parties_) out += p.secrete ? std::string("***") : p.texte;
    return out;
}

engine::HttpRequest RequeteServeur::post() const {
    engine::HttpRequest requete;
    requete.method = engine::HttpMethod::Post;
    requete.url = adresse();
    return requete;
}

engine::HttpRequest RequeteServeur::get() const {
    engine::HttpRequest requete;
    requete.method = engine::HttpMethod::Get;
    requete.url = adresse();
    return requete;
}

engine::HttpRequest RequeteServeur::postFormulaire(
    std::vector<std::pair<std::string, std::string>> champs) const {
    engine::HttpRequest requete = post();
    requete.form = std::move(champs);
    return requete;
}

}  // namespace common
