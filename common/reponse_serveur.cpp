// Sections: the document and the ways into it; reads; setting members; printing;
// reading the reply text.
#include "common/reponse_serveur.hpp"

#include "engine/core/json_text.hpp"

#include <rapidjson/document.h>
#include <rapidjson/internal/dtoa.h>
#include <rapidjson/internal/itoa.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <forward_list>
#include <limits>
#include <vector>

namespace common {

namespace detail {

// ---- the document and the ways into it ----

// Memory for the documents' trees, in blocks of one size: the blocks of a
// document that goes are kept for the next reply the thread parses, whose
// tree then takes memory already touched rather than memory the system must
// hand over and fault in afresh (the heap gives a freed top back to the
// system, so a reply of some size would otherwise start from nothing every
// time). A few blocks are kept, the rest freed.
class Reserve {
  public:
    static constexpr bool kNeedFree = true;
    // What a document's pool asks at a time (its chunk and the chunk's
    // header), and the blocks kept: about what the town snapshot's tree takes.
    static constexpr size_t kBloc = 64 * 1024;
    static constexpr size_t kGardes = 8;

    void* Malloc(size_t taille) {
        if (taille == 0) return nullptr;
        if (taille <= kBloc && !tFermee) {
            Magasin& m = magasin();
            if (m.n > 0) return m.blocs[--m.n];
            return std::malloc(kBloc);
        }
        return std::malloc(taille);
    }
    // The pool never grows a chunk; given for the allocator's concept.
    void* Realloc(void*, size_t, size_t) { return nullptr; }
    // The pool frees its chunks without their size: a block is told by its
    // size as the heap knows it.
    static void Free(void* bloc) {
        if (!bloc) return;
        if (!tFermee && malloc_usable_size(bloc) >= kBloc && malloc_usable_size(bloc) < 2 * kBloc) {
            Magasin& m = magasin();
            if (m.n < kGardes) {
                m.blocs[m.n++] = bloc;
                return;
            }
        }
        std::free(bloc);
    }

  private:
    struct Magasin {
        void* blocs[kGardes];
        size_t n = 0;
        ~Magasin() {
            while (n > 0) std::free(blocs[--n]);
            tFermee = true;  // a document freed later in the thread's exit frees its own
        }
    };
    static Magasin& magasin() {
        thread_local Magasin m;
        return m;
    }
    static thread_local bool tFermee;
};
thread_local bool Reserve::tFermee = false;

Reserve gReserve;  // no state: every document's pool shares it

using Pool = rapidjson::MemoryPoolAllocator<Reserve>;
using Arbre = rapidjson::GenericDocument<rapidjson::UTF8<>, Pool, rapidjson::CrtAllocator>;

struct Document : Compte {
    // The reply's text, parsed in place: its strings stay there and are read
    // from there.
    std::string tampon;
    // The tree's pool: chunks of one block, from the thread's reserve.
    Pool pool{Reserve::kBloc - 64, &gReserve};
    // The parser's stack starts at 16 KB (a town snapshot's deepest need)
    // rather than growing there from 1 KB; it is taken only by a parse.
    Arbre arbre{&pool, 16 * 1024};
    bool valide = false;
    // The names of the members and the texts added by definir*: the views'
    // texts point into the text above or here, for the document's whole life.
    std::forward_list<std::string> ajouts;
};

Document* document(const Porteur& porteur) {
    return static_cast<Document*>(porteur.compte());
}

void liberer(Compte* compte) noexcept {
    delete static_cast<Document*>(compte);
}

// A step of a way deeper than a view holds. A way is as deep as the
// document, so it is walked and let go of without recursion.
struct Etape {
    std::shared_ptr<const Etape> parent;
    std::uint32_t pas = 0;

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

using Noeud = detail::Arbre::ValueType;
using Membre = Noeud::Member;

// The first member of that name (a linear walk from the first member: the
// first of a duplicated name wins); nullptr when there is none.
Membre* membreNomme(Noeud* n, std::string_view cle) {
    // An empty object may have no member storage at all.
    if (!n || !n->IsObject() || n->MemberCount() == 0) return nullptr;
    Membre* const premier = &*n->MemberBegin();
    Membre* const fin = premier + n->MemberCount();
    for (Membre* m = premier; m != fin; ++m) {
        if (m->name.GetStringLength() == cle.size() &&
            std::memcmp(m->name.GetString(), cle.data(), cle.size()) == 0)
            return m;
    }
    return nullptr;
}

Noeud* chercher(Noeud* n, std::string_view cle) {
    auto* m = membreNomme(n, cle);
    return m ? &m->value : nullptr;
}

// The element of an array or the value of an object's member at that
// position. A member keeps its position: members are only ever added at the
// end, and a value is only ever replaced by a scalar, so that an object stays
// an object or becomes a scalar, never an array, and the other way round;
// one step kind serves for a key, a member and an element.
Noeud* aPosition(Noeud* n, size_t position) {
    if (!n) return nullptr;
    if (n->IsArray())
        return position < n->Size() ? &(*n)[static_cast<rapidjson::SizeType>(position)] : nullptr;
    if (n->IsObject())
        return position < n->MemberCount() ? &(&*n->MemberBegin() + position)->value : nullptr;
    return nullptr;
}

Noeud* retrouver(detail::Document& document, const detail::Lien& lien) {
    Noeud* n = document.valide ? static_cast<Noeud*>(&document.arbre) : nullptr;
    for (std::uint8_t i = 0; i < lien.profondeur && n; ++i) n = aPosition(n, lien.pas[i]);
    if (!lien.suite || !n) return n;
    std::vector<const detail::Etape*> etapes;
    for (const detail::Etape* e = lien.suite.get(); e; e = e->parent.get()) etapes.push_back(e);
    for (auto it = etapes.rbegin(); it != etapes.rend() && n; ++it) n = aPosition(n, (*it)->pas);
    return n;
}

detail::Sorte sorteDe(const Noeud* n) {
    if (!n) return detail::kManquant;
    switch (n->GetType()) {
        case rapidjson::kNullType: return detail::kNul;
        case rapidjson::kFalseType: return detail::kFaux;
        case rapidjson::kTrueType: return detail::kVrai;
        case rapidjson::kObjectType: return detail::kObjet;
        case rapidjson::kArrayType: return detail::kTableau;
        case rapidjson::kStringType: return detail::kTexte;
        default:
            // The parser keeps a number written with a decimal point or an
            // exponent as a double, so IsInt64 is exactly "an integer literal
            // that fits".
            return n->IsInt64() ? detail::kEntier : detail::kNombre;
    }
}

// The view's value as the document is now; nullptr for a missing one.
Noeud* noeud(const detail::Porteur& porteur, detail::Lien& lien) {
    detail::Document* document = detail::document(porteur);
    if (!document) return nullptr;
    if (lien.forme != document->forme) {
        lien.valeur = retrouver(*document, lien);
        lien.forme = document->forme;
        lien.sorte = sorteDe(static_cast<Noeud*>(lien.valeur));
    }
    return static_cast<Noeud*>(lien.valeur);
}

// Adds a step to a view's way: in the view while there is room, on the
// shared chain past that.
void ajouter(detail::Lien& lien, std::uint32_t pas) {
    if (lien.profondeur < detail::Lien::kEnLigne) {
        lien.pas[lien.profondeur++] = pas;
        return;
    }
    auto e = std::make_shared<detail::Etape>();
    e->parent = std::move(lien.suite);
    e->pas = pas;
    lien.suite = std::move(e);
}

std::uint32_t positionDe(const Noeud& objet, const Membre& m) {
    return static_cast<std::uint32_t>(&m - &*objet.MemberBegin());
}

}  // namespace

Valeur::Valeur(const detail::Porteur& document, void* racine) : document_(document) {
    noeud_.valeur = racine;
    noeud_.forme = document.compte()->forme;
    noeud_.sorte = sorteDe(static_cast<Noeud*>(racine));
}

void Valeur::retrouver() const {
    noeud(document_, noeud_);
}

// ---- reads ----

// The view's own value was just found: the child's way is the view's and
// one step.
Valeur Valeur::enfant(void* trouve, std::uint32_t pas) const& {
    Valeur v(*this);
    v.noeud_.valeur = trouve;
    v.noeud_.sorte = sorteDe(static_cast<Noeud*>(trouve));
    ajouter(v.noeud_, pas);
    return v;
}

Valeur Valeur::enfant(void* trouve, std::uint32_t pas) && {
    noeud_.valeur = trouve;
    noeud_.sorte = sorteDe(static_cast<Noeud*>(trouve));
    ajouter(noeud_, pas);
    return std::move(*this);
}

Valeur Valeur::operator[](std::string_view cle) const& {
    Noeud* n = noeud(document_, noeud_);
    Membre* m = membreNomme(n, cle);
    if (!m) return Valeur();
    return enfant(&m->value, positionDe(*n, *m));
}

Valeur Valeur::operator[](std::string_view cle) && {
    Noeud* n = noeud(document_, noeud_);
    Membre* m = membreNomme(n, cle);
    if (!m) return Valeur();
    return std::move(*this).enfant(&m->value, positionDe(*n, *m));
}

Valeur Valeur::element(size_t position) const& {
    Noeud* trouve = aPosition(noeud(document_, noeud_), position);
    if (!trouve) return Valeur();
    return enfant(trouve, static_cast<std::uint32_t>(position));
}

Valeur Valeur::element(size_t position) && {
    Noeud* trouve = aPosition(noeud(document_, noeud_), position);
    if (!trouve) return Valeur();
    return std::move(*this).enfant(trouve, static_cast<std::uint32_t>(position));
}

Valeur Valeur::membre(size_t position) const {
    Noeud* n = noeud(document_, noeud_);
    if (!n || !n->IsObject()) return Valeur();
    Noeud* trouve = aPosition(n, position);
    if (!trouve) return Valeur();
    return enfant(trouve, static_cast<std::uint32_t>(position));
}

std::string_view Valeur::vueCle(size_t position) const {
    Noeud* n = noeud(document_, noeud_);
    if (!n || !n->IsObject() || position >= n->MemberCount()) return {};
    const Noeud& nom = (&*n->MemberBegin() + position)->name;
    return {nom.GetString(), nom.GetStringLength()};
}

std::string Valeur::cle(size_t position) const {
    return std::string(vueCle(position));
}

long long Valeur::taille() const {
    Noeud* n = noeud(document_, noeud_);
    if (!n) return -1;
    if (n->IsArray()) return n->Size();
    if (n->IsObject()) return n->MemberCount();
    return -1;
}

std::string_view Valeur::vueTexte() const {
    Noeud* n = noeud(document_, noeud_);
    if (!n || !n->IsString()) return {};
    return {n->GetString(), n->GetStringLength()};
}

std::string Valeur::texte() const {
    return std::string(vueTexte());
}

long long Valeur::entier() const {
    Noeud* n = noeud(document_, noeud_);
    if (!n || !n->IsInt64()) return 0;
    return n->GetInt64();
}

float Valeur::flottant() const {
    Noeud* n = noeud(document_, noeud_);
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

bool Valeur::estTexteVide() const {
    Noeud* n = noeud(document_, noeud_);
    return !n || (n->IsString() && n->GetStringLength() == 0);
}

// ---- setting members ----

namespace {

// Text kept beside the tree for the document's whole life, rather than
// copied into it, where a short one would stand inside its value and move
// with its object's members, or be overwritten with the value.
Noeud garder(detail::Document& doc, std::string_view texte) {
    const std::string& garde = doc.ajouts.emplace_front(texte);
    return Noeud(
        rapidjson::StringRef(garde.data(), static_cast<rapidjson::SizeType>(garde.size())));
}

void definir(detail::Document* doc, Noeud* objet, std::string_view cle, Noeud&& valeur) {
    if (!doc || !objet || !objet->IsObject()) return;
    ++doc->forme;
    if (Noeud* present = chercher(objet, cle)) {
        *present = std::move(valeur);
        return;
    }
    Noeud nom = garder(*doc, cle);
    objet->AddMember(nom, valeur, doc->arbre.GetAllocator());
}

}  // namespace

void Valeur::definirEntier(std::string_view cle, long long valeur) const {
    Noeud v(static_cast<int64_t>(valeur));
    definir(detail::document(document_), noeud(document_, noeud_), cle, std::move(v));
}

void Valeur::definirFlottant(std::string_view cle, double valeur) const {
    Noeud v(valeur);
    definir(detail::document(document_), noeud(document_, noeud_), cle, std::move(v));
}

void Valeur::definirTexte(std::string_view cle, std::string_view valeur) const {
    detail::Document* doc = detail::document(document_);
    Noeud* objet = noeud(document_, noeud_);
    if (!doc || !objet || !objet->IsObject()) return;
    definir(doc, objet, cle, garder(*doc, valeur));
}

void Valeur::definirBooleen(std::string_view cle, bool valeur) const {
    Noeud v(valeur);
    definir(detail::document(document_), noeud(document_, noeud_), cle, std::move(v));
}

// ---- printing ----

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
    Noeud* racine = noeud(document_, noeud_);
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

// ---- reading the reply text ----

ReponseServeur::ReponseServeur() : document_(new detail::Document()) {}

namespace {

// Bytes of a word, each one 0x80 where the byte of `mot` is a quote, a
// backslash or a control character (NUL among them) and 0 elsewhere, except
// that bytes above the first such byte may be marked too: the lowest mark is
// exact.
inline std::uint64_t speciaux(std::uint64_t mot) {
    constexpr std::uint64_t kUns = 0x0101010101010101ull;
    constexpr std::uint64_t kHauts = 0x8080808080808080ull;
    const std::uint64_t guillemet = mot ^ (kUns * '"');
    const std::uint64_t barre = mot ^ (kUns * '\\');
    return ((guillemet - kUns) & ~guillemet & kHauts) | ((barre - kUns) & ~barre & kHauts) |
           ((mot - kUns * 0x20) & ~mot & kHauts);
}

// One byte of the same test.
inline bool special(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

inline bool chiffre(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

inline int hexa(char c) {
    if (chiffre(c)) return c - '0';
    const char m = static_cast<char>(c | 0x20);
    if (m >= 'a' && m <= 'f') return m - 'a' + 10;
    return -1;
}

// A number token that the double cannot hold: beyond its range (the largest
// double of its sign) or below its smallest step (0), told apart by where its
// first significant digit stands.
double horsLimites(const char* debut, const char* fin) {
    const bool negatif = *debut == '-';
    const char* p = debut + (negatif ? 1 : 0);
    long long rang = 0;  // the first significant digit's place: 1 for units
    while (p < fin && *p == '0') ++p;
    const char* entiers = p;
    while (p < fin && chiffre(*p)) ++p;
    rang = p - entiers;
    if (p < fin && *p == '.') {
        ++p;
        if (rang == 0) {
            while (p < fin && *p == '0') {
                ++p;
                --rang;
            }
        }
        while (p < fin && chiffre(*p)) ++p;
    }
    long long exposant = 0;
    if (p < fin && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool moins = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        for (; p < fin && chiffre(*p); ++p)
            if (exposant < 1'000'000'000) exposant = exposant * 10 + (*p - '0');
        if (moins) exposant = -exposant;
    }
    const double borne = rang + exposant > 0 ? std::numeric_limits<double>::max() : 0.0;
    return negatif ? -borne : borne;
}

// Reads the reply text in place into a document: strings are decoded where
// they stand and the document points at them. Iterative, so a reply of any
// depth parses without growing the stack. The grammar is JSON's: one value,
// white space around it, nothing after it.
class Lecteur {
  public:
    // `texte` ends with a NUL (a std::string's own), and nothing past it is
    // read.
    Lecteur(char* texte, size_t taille) : p_(texte), fin_(texte + taille) {}

    bool lire(detail::Arbre& d) {
        struct Niveau {
            std::uint32_t compte;  // values before the last comma
            bool objet;
        };
        // The open containers; kept from one parse to the next in the thread,
        // unless a deep reply made it large.
        static thread_local std::vector<Niveau> pile;
        pile.clear();
        if (pile.capacity() > 4096) std::vector<Niveau>().swap(pile);
        bool valeurAttendue = true;
        for (;;) {
            if (valeurAttendue) {
                blancs();
                const char c = *p_;
                if (c == '{' || c == '[') {
                    const bool objet = c == '{';
                    ++p_;
                    objet ? d.StartObject() : d.StartArray();
                    blancs();
                    if (*p_ == (objet ? '}' : ']')) {
                        ++p_;
                        objet ? d.EndObject(0) : d.EndArray(0);
                        valeurAttendue = false;
                    } else {
                        pile.push_back({0, objet});
                        if (objet && !cle(d)) return false;
                    }
                    continue;
                }
                if (!scalaire(d)) return false;
                valeurAttendue = false;
            }
            if (pile.empty()) break;
            blancs();
            Niveau& n = pile.back();
            if (*p_ == ',') {
                ++p_;
                ++n.compte;
                if (n.objet) {
                    blancs();
                    if (!cle(d)) return false;
                }
                valeurAttendue = true;
            } else if (*p_ == (n.objet ? '}' : ']')) {
                ++p_;
                const auto compte = static_cast<rapidjson::SizeType>(n.compte + 1);
                n.objet ? d.EndObject(compte) : d.EndArray(compte);
                pile.pop_back();
            } else {
                return false;
            }
        }
        blancs();
        return p_ == fin_;
    }

  private:
    // Replies are mostly written without white space: one test in that case.
    void blancs() {
        while (static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // A member's name and its colon.
    bool cle(detail::Arbre& d) {
        const char* debut = nullptr;
        std::uint32_t longueur = 0;
        if (*p_ != '"' || !chaine(debut, longueur)) return false;
        d.Key(debut, longueur, false);
        blancs();
        if (*p_ != ':') return false;
        ++p_;
        return true;
    }

    bool scalaire(detail::Arbre& d) {
        switch (*p_) {
            case '"': {
                const char* debut = nullptr;
                std::uint32_t longueur = 0;
                if (!chaine(debut, longueur)) return false;
                d.String(debut, longueur, false);
                return true;
            }
            case 't':
                return mot("true") && d.Bool(true);
            case 'f':
                return mot("false") && d.Bool(false);
            case 'n':
                return mot("null") && d.Null();
            default:
                return nombre(d);
        }
    }

    bool mot(const char* attendu) {
        for (; *attendu; ++attendu, ++p_)
            if (*p_ != *attendu) return false;
        return true;
    }

    // A string from its opening quote, decoded in place: the decoded text
    // starts where the string did and is never longer than what it was written
    // with, so writing stays behind reading.
    bool chaine(const char*& debut, std::uint32_t& longueur) {
        ++p_;
        char* ecrit = p_;
        debut = p_;
        for (;;) {
            size_t k = 0;
            for (;;) {
                // Eight bytes at a time while eight are left before the NUL;
                // the last few one at a time, up to the NUL at the latest.
                if (fin_ - (p_ + k) < 8) {
                    while (!special(p_[k])) ++k;
                    break;
                }
                std::uint64_t mot;
                std::memcpy(&mot, p_ + k, sizeof mot);
                if (const std::uint64_t m = speciaux(mot)) {
                    k += static_cast<size_t>(__builtin_ctzll(m)) / 8;
                    break;
                }
                k += 8;
            }
            if (ecrit != p_) std::memmove(ecrit, p_, k);
            ecrit += k;
            p_ += k;
            if (*p_ == '"') {
                ++p_;
                const size_t n = static_cast<size_t>(ecrit - debut);
                if (n > std::numeric_limits<rapidjson::SizeType>::max()) return false;
                longueur = static_cast<std::uint32_t>(n);
                return true;
            }
            if (*p_ != '\\' || !echappement(ecrit)) return false;
        }
    }

    bool echappement(char*& ecrit) {
        const char c = p_[1];
        char simple = 0;
        switch (c) {
            case '"': simple = '"'; break;
            case '\\': simple = '\\'; break;
            case '/': simple = '/'; break;
            case 'b': simple = '\b'; break;
            case 'f': simple = '\f'; break;
            case 'n': simple = '\n'; break;
            case 'r': simple = '\r'; break;
            case 't': simple = '\t'; break;
            case 'u': break;
            default: return false;
        }
        if (simple) {
            *ecrit++ = simple;
            p_ += 2;
            return true;
        }
        p_ += 2;
        long point = quatreHexa();
        if (point < 0) return false;
        // A high surrogate takes the low one that must follow it.
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            const long bas = quatreHexa();
            if (bas < 0xDC00 || bas > 0xDFFF) return false;
            point = (((point - 0xD800) << 10) | (bas - 0xDC00)) + 0x10000;
        }
        auto octet = [&ecrit](long v) { *ecrit++ = static_cast<char>(v); };
        if (point < 0x80) {
            octet(point);
        } else if (point < 0x800) {
            octet(0xC0 | (point >> 6));
            octet(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            octet(0xE0 | (point >> 12));
            octet(0x80 | ((point >> 6) & 0x3F));
            octet(0x80 | (point & 0x3F));
        } else {
            octet(0xF0 | (point >> 18));
            octet(0x80 | ((point >> 12) & 0x3F));
            octet(0x80 | ((point >> 6) & 0x3F));
            octet(0x80 | (point & 0x3F));
        }
        return true;
    }

    // Four hexadecimal digits; -1 when they are not (the text's NUL stops it).
    long quatreHexa() {
        long v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexa(p_[i]);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        p_ += 4;
        return v;
    }

    // An integer literal that fits 64 bits is kept as an integer (signed when
    // it fits, as the document tells them apart); any other number as a
    // double, correctly rounded, or at the double's bounds when it lies
    // outside them.
    bool nombre(detail::Arbre& d) {
        const char* debut = p_;
        const bool negatif = *p_ == '-';
        if (negatif) ++p_;
        // The digits are summed as they come, wrapping past 64 bits: how many
        // there were tells whether the sum holds them.
        const char* entiers = p_;
        std::uint64_t grandeur = 0;
        if (*p_ == '0') {
            ++p_;
        } else if (chiffre(*p_)) {
            for (; chiffre(*p_); ++p_) grandeur = grandeur * 10 + static_cast<unsigned>(*p_ - '0');
        } else {
            return false;
        }
        const auto nEntiers = static_cast<size_t>(p_ - entiers);
        // Twenty digits fit only from 10^19 up to 2^64 - 1; a sum of twenty
        // that wrapped lies below 10^19.
        constexpr std::uint64_t kDixPuissance19 = 10'000'000'000'000'000'000ull;
        const bool tropLong =
            nEntiers > 20 || (nEntiers == 20 && (*entiers != '1' || grandeur < kDixPuissance19));
        bool reel = false;
        std::uint64_t mantisse = grandeur;  // every digit, the fraction's too
        size_t nFraction = 0;
        if (*p_ == '.') {
            ++p_;
            if (!chiffre(*p_)) return false;
            const char* fraction = p_;
            for (; chiffre(*p_); ++p_) mantisse = mantisse * 10 + static_cast<unsigned>(*p_ - '0');
            nFraction = static_cast<size_t>(p_ - fraction);
            reel = true;
        }
        long exposant = 0;  // held below 10^5: past that only the slow path reads it
        if (*p_ == 'e' || *p_ == 'E') {
            ++p_;
            const bool moins = *p_ == '-';
            if (*p_ == '+' || *p_ == '-') ++p_;
            if (!chiffre(*p_)) return false;
            for (; chiffre(*p_); ++p_)
                if (exposant < 10'000) exposant = exposant * 10 + (*p_ - '0');
            if (moins) exposant = -exposant;
            reel = true;
        }
        if (!reel && !tropLong) {
            constexpr std::uint64_t kMoinsMin = std::uint64_t{1} << 63;
            if (!negatif) {
                if (grandeur <= static_cast<std::uint64_t>(std::numeric_limits<int64_t>::max()))
                    return d.Int64(static_cast<int64_t>(grandeur));
                return d.Uint64(grandeur);
            }
            if (grandeur <= kMoinsMin) return d.Int64(static_cast<int64_t>(~grandeur + 1));
        }
        // The common short decimal: its digits and its power of ten are both
        // exact doubles, so one multiplication or division rounds it
        // correctly.
        static constexpr double kPuissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr std::uint64_t kExacts = std::uint64_t{1} << 53;  // integers a double holds
        const long puissance = exposant - static_cast<long>(nFraction);
        if (nEntiers + nFraction <= 19 && mantisse <= kExacts) {
            // Zero stays zero (of its sign) whatever its exponent.
            if (mantisse == 0) return d.Double(negatif ? -0.0 : 0.0);
            double x = static_cast<double>(mantisse);
            bool exact = puissance >= -22 && puissance <= 22;
            if (exact) {
                x = puissance < 0 ? x / kPuissances[-puissance] : x * kPuissances[puissance];
            } else if (puissance > 22 && puissance <= 22 + 15) {
                // Few digits and a larger power: the digits take the power's
                // surplus while they stay an exact integer, so one
                // multiplication by 10^22 still rounds only once.
                const std::uint64_t surplus =
                    static_cast<std::uint64_t>(kPuissances[puissance - 22]);
                if (mantisse <= kExacts / surplus) {
                    x = static_cast<double>(mantisse * surplus) * kPuissances[22];
                    exact = true;
                }
            }
            if (exact) return d.Double(negatif ? -x : x);
        }
        // The rest take the full conversion, once per text in a reply: the
        // rows of a list often repeat the same value.
        const auto taille = static_cast<size_t>(p_ - debut);
        const bool retenu = taille <= Retenu::kTaille;
        if (retenu) {
            for (const Retenu& r : retenus_)
                if (r.taille == taille && std::memcmp(r.texte, debut, taille) == 0)
                    return d.Double(r.valeur);
        }
        double x = 0;
        const auto [fin, erreur] = std::from_chars(debut, p_, x);
        if (erreur == std::errc::result_out_of_range)
            x = horsLimites(debut, p_);
        else if (erreur != std::errc() || fin != p_)
            return false;
        if (retenu) {
            Retenu& r = retenus_[prochainRetenu_++ % retenus_.size()];
            std::memcpy(r.texte, debut, taille);
            r.taille = taille;
            r.valeur = x;
        }
        return d.Double(x);
    }

    // The last numbers that took the full conversion, with their reading.
    struct Retenu {
        static constexpr size_t kTaille = 32;
        char texte[kTaille];
        size_t taille = 0;  // 0: empty, as no number is written in no byte
        double valeur = 0;
    };

    char* p_;
    const char* fin_;
    std::array<Retenu, 4> retenus_{};
    size_t prochainRetenu_ = 0;
};

}  // namespace

ReponseServeur::ReponseServeur(std::string_view texte) : ReponseServeur(std::string(texte)) {}

ReponseServeur::ReponseServeur(std::string&& texte) : ReponseServeur() {
    detail::Document& document = *detail::document(document_);
    document.tampon = std::move(texte);
    std::string& tampon = document.tampon;
    // A NUL byte in the text is never valid JSON: the reader stops at it.
    Lecteur lecteur(tampon.data(), tampon.size());
    bool lu = false;
    auto produire = [&](detail::Arbre& d) { return lu = lecteur.lire(d); };
    document.arbre.Populate(produire);
    if (!lu) {
        // Drop whatever the failed parse left in the pool.
        document.arbre.SetNull();
        document.pool.Clear();
        std::string().swap(tampon);
        return;
    }
    document.valide = true;
}

bool ReponseServeur::valide() const {
    return detail::document(document_)->valide;
}

Valeur ReponseServeur::racine() const {
    detail::Document* document = detail::document(document_);
    if (!document->valide) return Valeur();
    return Valeur(document_, static_cast<Noeud*>(&document->arbre));
}

}  // namespace common
