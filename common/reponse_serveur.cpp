#include "common/reponse_serveur.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace common {

namespace detail {

struct Document {
    // The reply's own copy of the text: parsed in place, its strings stay
    // there and are read from there.
    std::string tampon;
    rapidjson::Document arbre;
    bool valide = false;
};

}  // namespace detail

namespace {

using Noeud = rapidjson::Value;

Noeud* noeud(void* p) {
    return static_cast<Noeud*>(p);
}

Noeud* chercher(Noeud* n, std::string_view cle) {
    if (!n || !n->IsObject()) return nullptr;
    // A linear walk from the first member: the first of a duplicated name wins.
    for (auto it = n->MemberBegin(); it != n->MemberEnd(); ++it) {
        const auto& nom = it->name;
        if (nom.GetStringLength() == cle.size() &&
            std::string_view(nom.GetString(), nom.GetStringLength()) == cle)
            return &it->value;
    }
    return nullptr;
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

}  // namespace

Valeur Valeur::operator[](std::string_view cle) const& {
    Noeud* trouve = chercher(noeud(noeud_), cle);
    return trouve ? Valeur(document_, trouve) : Valeur();
}

Valeur Valeur::operator[](std::string_view cle) && {
    Noeud* trouve = chercher(noeud(noeud_), cle);
    return trouve ? Valeur(std::move(document_), trouve) : Valeur();
}

Valeur Valeur::element(size_t position) const& {
    Noeud* trouve = aPosition(noeud(noeud_), position);
    return trouve ? Valeur(document_, trouve) : Valeur();
}

Valeur Valeur::element(size_t position) && {
    Noeud* trouve = aPosition(noeud(noeud_), position);
    return trouve ? Valeur(std::move(document_), trouve) : Valeur();
}

Valeur Valeur::membre(size_t position) const {
    Noeud* n = noeud(noeud_);
    if (!n || !n->IsObject()) return Valeur();
    Noeud* trouve = aPosition(n, position);
    return trouve ? Valeur(document_, trouve) : Valeur();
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
    return static_cast<float>(n->GetDouble());
}

bool Valeur::booleen() const {
    Noeud* n = noeud(noeud_);
    return n && n->IsTrue();
}

bool Valeur::estObjet() const {
    return noeud_ && noeud(noeud_)->IsObject();
}
bool Valeur::estTableau() const {
    return noeud_ && noeud(noeud_)->IsArray();
}
bool Valeur::estTexte() const {
    return noeud_ && noeud(noeud_)->IsString();
}
bool Valeur::estNombre() const {
    return noeud_ && noeud(noeud_)->IsNumber();
}
bool Valeur::estNul() const {
    return noeud_ && noeud(noeud_)->IsNull();
}

namespace {

void definir(detail::Document* doc, Noeud* objet, std::string_view cle, Noeud&& valeur) {
    if (!doc || !objet || !objet->IsObject()) return;
    if (Noeud* present = chercher(objet, cle)) {
        *present = std::move(valeur);
        return;
    }
    auto& alloc = doc->arbre.GetAllocator();
    Noeud nom(cle.data(), static_cast<rapidjson::SizeType>(cle.size()), alloc);
    objet->AddMember(nom, valeur, alloc);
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

std::string Valeur::json() const {
    Noeud* n = noeud(noeud_);
    if (!n) return {};
    rapidjson::StringBuffer tampon;
    rapidjson::Writer<rapidjson::StringBuffer> ecrivain(tampon);
    n->Accept(ecrivain);
    return std::string(tampon.GetString(), tampon.GetSize());
}

ReponseServeur::ReponseServeur() : document_(std::make_shared<detail::Document>()) {}

ReponseServeur::ReponseServeur(std::string_view texte) : ReponseServeur() {
    // A NUL byte is never valid JSON, and the in-place parser would take it
    // for the end of the text.
    if (texte.find('\0') != std::string_view::npos) return;
    // Iterative parsing: a deeply nested reply cannot exhaust the stack.
    constexpr unsigned kOptions = rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag |
                                  rapidjson::kParseFullPrecisionFlag;
    document_->tampon.assign(texte);
    auto& arbre = document_->arbre;
    arbre.ParseInsitu<kOptions>(document_->tampon.data());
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
