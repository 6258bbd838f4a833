#include "common/reponse_serveur.hpp"

#include "common/requete_serveur.hpp"
#include "engine/core/json_text.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/internal/dtoa.h>
#include <rapidjson/internal/itoa.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

namespace common {

namespace detail {

struct Document {
    // The reply's own copy of the text: parsed in place, its strings stay
    // there and are read from there.
    std::string tampon;
    rapidjson::Document arbre;
    bool valide = false;
    // Counts the changes made through definir*: a view found before the last
    // one finds its value again by its way from the root (a member added to
    // an object can move that object's other members).
    std::uint64_t forme = 0;
    // The names of the members added by definir*: the views' ways point at
    // the keys they followed, in the text above or here, for the document's
    // whole life.
    std::deque<std::string> cles;
};

enum Genre : std::uint8_t { kCle, kPosition, kMembre };

// A step of a way deeper than a view holds. A way is as deep as the
// document, so it is walked and let go of without recursion.
struct Etape {
    std::shared_ptr<const Etape> parent;
    Pas pas;

    Etape() = default;
    Etape(const Etape&) = delete;
    Etape& operator=(const Etape&) = delete;
    ~Etape() {
        // Takes over each ancestor that only this way holds, so that it goes
        // here rather than inside its child's destructor.
        std::shared_ptr<const Etape> suite = std::move(parent);
        while (suite && suite.use_count() == 1) {
            auto& p = const_cast<Etape&>(*suite).parent;
            std::shared_ptr<const Etape> suivant = std::move(p);
            suite = std::move(suivant);
        }
    }
};

}  // namespace detail

namespace {

using Noeud = rapidjson::Value;

// The first member of that name (a linear walk from the first member: the
// first of a duplicated name wins); nullptr when there is none.
rapidjson::Value::Member* membreNomme(Noeud* n, std::string_view cle) {
    if (!n || !n->IsObject()) return nullptr;
    // By position: clang reads the library's iterator comparison as ambiguous.
    const auto premier = n->MemberBegin();
    for (rapidjson::SizeType i = 0; i < n->MemberCount(); ++i) {
        auto& membre = *(premier + static_cast<std::ptrdiff_t>(i));
        if (membre.name.GetStringLength() == cle.size() &&
            std::memcmp(membre.name.GetString(), cle.data(), cle.size()) == 0)
            return &membre;
    }
    return nullptr;
}

Noeud* chercher(Noeud* n, std::string_view cle) {
    auto* m = membreNomme(n, cle);
    return m ? &m->value : nullptr;
}

Noeud* aPosition(Noeud* n, size_t position) {
    if (!n) return nullptr;
    if (n->IsArray())
        return position < n->Size() ? &(*n)[static_cast<rapidjson::SizeType>(position)] : nullptr;
    if (n->IsObject())
        return position < n->MemberCount()
                   ? &(n->MemberBegin() + static_cast<std::ptrdiff_t>(position))->value
                   : nullptr;
    return nullptr;
}

Noeud* suivre(Noeud* n, const detail::Pas& pas) {
    switch (pas.genre) {
        case detail::kCle:
            return chercher(n, std::string_view(pas.cle, pas.nombre));
        case detail::kMembre:
            return n->IsObject() ? aPosition(n, pas.nombre) : nullptr;
        default:
            return aPosition(n, pas.nombre);
    }
}

Noeud* retrouver(detail::Document& document, const detail::Lien& lien) {
    Noeud* n = document.valide ? static_cast<Noeud*>(&document.arbre) : nullptr;
    for (std::uint8_t i = 0; i < lien.profondeur && n; ++i) n = suivre(n, lien.pas[i]);
    if (!lien.suite || !n) return n;
    std::vector<const detail::Etape*> etapes;
    for (const detail::Etape* e = lien.suite.get(); e; e = e->parent.get()) etapes.push_back(e);
    for (auto it = etapes.rbegin(); it != etapes.rend() && n; ++it) n = suivre(n, (*it)->pas);
    return n;
}

// The view's value as the document is now; nullptr for a missing one.
Noeud* noeud(detail::Lien& lien) {
    if (!lien.document) return nullptr;
    if (lien.forme != lien.document->forme) {
        lien.valeur = retrouver(*lien.document, lien);
        lien.forme = lien.document->forme;
    }
    return static_cast<Noeud*>(lien.valeur);
}

// Adds a step to a view's way: in the view while there is room, on the
// shared chain past that.
void ajouter(detail::Lien& lien, const detail::Pas& pas) {
    if (lien.profondeur < detail::Lien::kEnLigne) {
        lien.pas[lien.profondeur++] = pas;
        return;
    }
    auto e = std::make_shared<detail::Etape>();
    e->parent = std::move(lien.suite);
    e->pas = pas;
    lien.suite = std::move(e);
}

detail::Pas pasCle(const rapidjson::Value::Member& m) {
    return {m.name.GetString(), m.name.GetStringLength(), detail::kCle};
}
detail::Pas pasPosition(size_t position, detail::Genre genre) {
    return {nullptr, static_cast<std::uint32_t>(position), genre};
}

}  // namespace

Valeur::Valeur(std::shared_ptr<detail::Document> document, void* racine)
    : document_(std::move(document)) {
    noeud_.document = document_.get();
    noeud_.valeur = racine;
    noeud_.forme = document_->forme;
}

// The view's own value was just found: the child's way is the view's and
// one step.
Valeur Valeur::enfant(void* trouve, detail::Pas pas) const& {
    Valeur v;
    v.document_ = document_;
    detail::Lien& l = v.noeud_;
    l.document = noeud_.document;
    l.valeur = trouve;
    l.forme = noeud_.forme;
    // Only the steps in use.
    l.profondeur = noeud_.profondeur;
    std::copy_n(noeud_.pas, noeud_.profondeur, l.pas);
    l.suite = noeud_.suite;
    ajouter(l, pas);
    return v;
}

Valeur Valeur::enfant(void* trouve, detail::Pas pas) && {
    noeud_.valeur = trouve;
    ajouter(noeud_, pas);
    return std::move(*this);
}

bool Valeur::existe() const {
    return noeud(noeud_) != nullptr;
}

Valeur Valeur::operator[](std::string_view cle) const& {
    auto* m = membreNomme(noeud(noeud_), cle);
    if (!m) return Valeur();
    return enfant(&m->value, pasCle(*m));
}

Valeur Valeur::operator[](std::string_view cle) && {
    auto* m = membreNomme(noeud(noeud_), cle);
    if (!m) return Valeur();
    return std::move(*this).enfant(&m->value, pasCle(*m));
}

Valeur Valeur::element(size_t position) const& {
    Noeud* trouve = aPosition(noeud(noeud_), position);
    if (!trouve) return Valeur();
    return enfant(trouve, pasPosition(position, detail::kPosition));
}

Valeur Valeur::element(size_t position) && {
    Noeud* trouve = aPosition(noeud(noeud_), position);
    if (!trouve) return Valeur();
    return std::move(*this).enfant(trouve, pasPosition(position, detail::kPosition));
}

Valeur Valeur::membre(size_t position) const {
    Noeud* n = noeud(noeud_);
    if (!n || !n->IsObject()) return Valeur();
    Noeud* trouve = aPosition(n, position);
    if (!trouve) return Valeur();
    return enfant(trouve, pasPosition(position, detail::kMembre));
}

std::string Valeur::cle(size_t position) const {
    Noeud* n = noeud(noeud_);
    if (!n || !n->IsObject() || position >= n->MemberCount()) return {};
    const auto& nom = (n->MemberBegin() + static_cast<std::ptrdiff_t>(position))->name;
    return std::string(nom.GetString(), nom.GetStringLength());
}

long long Valeur::taille() const {
    Noeud* n = noeud(noeud_);
    if (!n) return -1;
    if (n->IsArray()) return n->Size();
    if (n->IsObject()) return n->MemberCount();
    return -1;
}

std::string Valeur::texte() const {
    Noeud* n = noeud(noeud_);
    if (!n || !n->IsString()) return {};
    return std::string(n->GetString(), n->GetStringLength());
}

std::string Valeur::texteOuNombre() const {
    Noeud* n = noeud(noeud_);
    if (!n || !n->IsNumber()) return texte();
    if (n->IsInt64()) return texteEntier(n->GetInt64());
    return texteFlottant(flottant());
}

long long Valeur::entier() const {
    Noeud* n = noeud(noeud_);
    // The parser keeps a number written with a decimal point or an exponent
    // as a double, so IsInt64 is exactly "an integer literal that fits".
    if (!n || !n->IsInt64()) return 0;
    return n->GetInt64();
}

float Valeur::flottant() const {
    Noeud* n = noeud(noeud_);
    if (!n || !n->IsNumber()) return 0.0f;
    const double d = n->GetDouble();
    constexpr double kPlusGrand = std::numeric_limits<float>::max();
    // Never NaN or infinity into a screen.
    if (std::isnan(d)) return 0.0f;
    if (d > kPlusGrand) return std::numeric_limits<float>::max();
    if (d < -kPlusGrand) return -std::numeric_limits<float>::max();
    // A number too small for a float rounds to a zero of its sign: -0 reads
    // as 0, so the zero test comes after the cast.
    const float f = static_cast<float>(d);
    return f == 0.0f ? 0.0f : f;
}

bool Valeur::booleen() const {
    Noeud* n = noeud(noeud_);
    return n && n->IsTrue();
}

bool Valeur::estObjet() const {
    Noeud* n = noeud(noeud_);
    return n && n->IsObject();
}
bool Valeur::estTableau() const {
    Noeud* n = noeud(noeud_);
    return n && n->IsArray();
}
bool Valeur::estTexte() const {
    Noeud* n = noeud(noeud_);
    return n && n->IsString();
}
bool Valeur::estTexteVide() const {
    Noeud* n = noeud(noeud_);
    return !n || (n->IsString() && n->GetStringLength() == 0);
}
bool Valeur::estNombre() const {
    Noeud* n = noeud(noeud_);
    return n && n->IsNumber();
}
bool Valeur::estNul() const {
    Noeud* n = noeud(noeud_);
    return n && n->IsNull();
}

namespace {

void definir(detail::Document* doc, Noeud* objet, std::string_view cle, Noeud&& valeur) {
    if (!doc || !objet || !objet->IsObject()) return;
    ++doc->forme;
    if (Noeud* present = chercher(objet, cle)) {
        *present = std::move(valeur);
        return;
    }
    // The name is kept beside the tree rather than copied into it, where a
    // short one would move with its object's members.
    const std::string& garde = doc->cles.emplace_back(cle);
    Noeud nom(rapidjson::StringRef(garde.data(), static_cast<rapidjson::SizeType>(garde.size())));
    objet->AddMember(nom, valeur, doc->arbre.GetAllocator());
}

}  // namespace

void Valeur::definirEntier(std::string_view cle, long long valeur) const {
    Noeud v(static_cast<int64_t>(valeur));
    definir(document_.get(), noeud(noeud_), cle, std::move(v));
}

void Valeur::definirFlottant(std::string_view cle, double valeur) const {
    Noeud v(valeur);
    definir(document_.get(), noeud(noeud_), cle, std::move(v));
}

void Valeur::definirTexte(std::string_view cle, std::string_view valeur) const {
    if (!document_) return;
    Noeud v(valeur.data(), static_cast<rapidjson::SizeType>(valeur.size()),
            document_->arbre.GetAllocator());
    definir(document_.get(), noeud(noeud_), cle, std::move(v));
}

void Valeur::definirBooleen(std::string_view cle, bool valeur) const {
    Noeud v(valeur);
    definir(document_.get(), noeud(noeud_), cle, std::move(v));
}

namespace {

void ecrireTexte(std::string& sortie, const char* texte, size_t longueur) {
    engine::appendJsonString(sortie, std::string_view(texte, longueur));
}

void ecrireNombre(std::string& sortie, const Noeud& n) {
    char chiffres[32];
    char* fin = chiffres;
    if (n.IsInt64()) {
        fin = rapidjson::internal::i64toa(n.GetInt64(), chiffres);
    } else if (n.IsUint64()) {
        fin = rapidjson::internal::u64toa(n.GetUint64(), chiffres);
    } else {
        double d = n.GetDouble();
        // JSON has no NaN nor infinity: a value set from code that is not
        // finite is written as 0 or as the largest finite double of its sign.
        if (std::isnan(d)) d = 0.0;
        if (std::isinf(d)) d = std::copysign(std::numeric_limits<double>::max(), d);
        fin = rapidjson::internal::dtoa(d, chiffres);
    }
    sortie.append(chiffres, fin);
}

}  // namespace

std::string Valeur::json() const {
    Noeud* racine = noeud(noeud_);
    if (!racine) return {};
    // An explicit stack instead of recursion: a reply nested 100,000 deep
    // prints as well as a flat one.
    struct Niveau {
        const Noeud* conteneur;
        size_t suivant;
    };
    std::string sortie;
    std::vector<Niveau> pile;
    const Noeud* courant = racine;
    for (;;) {
        if (courant) {
            if (courant->IsObject() || courant->IsArray()) {
                sortie.push_back(courant->IsObject() ? '{' : '[');
                pile.push_back({courant, 0});
            } else if (courant->IsString()) {
                ecrireTexte(sortie, courant->GetString(), courant->GetStringLength());
            } else if (courant->IsNumber()) {
                ecrireNombre(sortie, *courant);
            } else if (courant->IsTrue()) {
                sortie += "true";
            } else if (courant->IsFalse()) {
                sortie += "false";
            } else {
                sortie += "null";
            }
            courant = nullptr;
        }
        if (pile.empty()) break;
        Niveau& haut = pile.back();
        const Noeud& c = *haut.conteneur;
        const size_t total = c.IsObject() ? c.MemberCount() : c.Size();
        if (haut.suivant == total) {
            sortie.push_back(c.IsObject() ? '}' : ']');
            pile.pop_back();
            continue;
        }
        if (haut.suivant > 0) sortie.push_back(',');
        if (c.IsObject()) {
            const auto& membre = *(c.MemberBegin() + static_cast<std::ptrdiff_t>(haut.suivant));
            ecrireTexte(sortie, membre.name.GetString(), membre.name.GetStringLength());
            sortie.push_back(':');
            courant = &membre.value;
        } else {
            courant = &c[static_cast<rapidjson::SizeType>(haut.suivant)];
        }
        ++haut.suivant;
    }
    return sortie;
}

ReponseServeur::ReponseServeur() : document_(std::make_shared<detail::Document>()) {}

namespace {

// Iterative parsing: a deeply nested reply cannot exhaust the stack. Numbers
// are read by the parser's default conversion (the client keeps floats and
// 64-bit integers, so the full-precision one, which misreads some valid
// numbers, buys nothing).
constexpr unsigned kOptions = rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag;

bool debutNombre(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}
bool dansNombre(char c) {
    return debutNombre(c) || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The parser refuses a number whose exponent leaves the double range, and
// the whole reply with it. Such a number is written again, outside strings,
// as the largest double of its sign, which reads like any number beyond the
// float range.
std::string bornerNombres(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    bool dansTexte = false;
    for (size_t i = 0; i < texte.size();) {
        const char c = texte[i];
        if (dansTexte) {
            sortie.push_back(c);
            if (c == '\\' && i + 1 < texte.size()) {
                sortie.push_back(texte[i + 1]);
                i += 2;
                continue;
            }
            if (c == '"') dansTexte = false;
            ++i;
            continue;
        }
        if (c == '"') {
            dansTexte = true;
            sortie.push_back(c);
            ++i;
            continue;
        }
        if (!debutNombre(c)) {
            sortie.push_back(c);
            ++i;
            continue;
        }
        size_t fin = i;
        while (fin < texte.size() && dansNombre(texte[fin])) ++fin;
        const std::string nombre(texte.substr(i, fin - i));
        errno = 0;
        char* lu = nullptr;
        const double d = std::strtod(nombre.c_str(), &lu);
        if (errno == ERANGE && std::isinf(d) && lu == nombre.c_str() + nombre.size())
            sortie += d < 0 ? "-1.7976931348623157e308" : "1.7976931348623157e308";
        else
            sortie += nombre;
        i = fin;
    }
    return sortie;
}

}  // namespace

ReponseServeur::ReponseServeur(std::string_view texte) : ReponseServeur() {
    // A NUL byte is never valid JSON, and the in-place parser would take it
    // for the end of the text.
    if (texte.find('\0') != std::string_view::npos) return;
    document_->tampon.assign(texte);
    auto& arbre = document_->arbre;
    arbre.ParseInsitu<kOptions>(document_->tampon.data());
    if (arbre.HasParseError() && arbre.GetParseError() == rapidjson::kParseErrorNumberTooBig) {
        rapidjson::Document().Swap(arbre);
        document_->tampon = bornerNombres(texte);
        arbre.ParseInsitu<kOptions>(document_->tampon.data());
    }
    if (arbre.HasParseError()) {
        // Drop whatever the failed parse left in the pool.
        rapidjson::Document().Swap(arbre);
        std::string().swap(document_->tampon);
        return;
    }
    document_->valide = true;
}

bool ReponseServeur::valide() const {
    return document_->valide;
}

Valeur ReponseServeur::racine() const {
    if (!document_->valide) return Valeur();
    return Valeur(document_, static_cast<Noeud*>(&document_->arbre));
}

}  // namespace common
