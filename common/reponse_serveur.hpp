#pragma once
// The reply document: one JSON reply of the game server, parsed whole, with
// lenient reads. A missing member, an index past the end, a lookup in a value
// that is no object or array, and a value of another type all read as empty
// text, 0 or false, and lookups through a missing value go on reading so:
//
//   ReponseServeur reponse(std::move(resultat.text));
//   std::string pseudo = reponse["login"]["pseudo"].texte();
//   long long niveau = reponse["12"]["emplacementniveau"].entier();
//
// Members keep their document order and duplicates; a lookup by key finds the
// first member of that name. Integers are told apart from other numbers: only
// a JSON number written without a decimal point or exponent reads as an
// integer ("12" and 3.0 read 0), while any number reads as a float.
// Every number has a finite reading: zeros (-0 and 0e38 among them) read 0,
// a number beyond the float range reads as the largest finite float of its
// sign (1e400 and 1.8e308 read 3.4028235e38), one too small for a float reads
// 0, and an integer literal beyond 64 bits reads 0 as an integer and as that
// large float. No read gives NaN or infinity.
// Text that is not valid JSON gives an empty document, where every read is
// empty.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace common {

class ReponseServeur;

namespace detail {
struct Etape;

// What a view reads of its document without the parser: how many holders it
// has (its copies and its views) and how many changes it went through. A
// document and its views belong to the thread that parsed it, so both are
// plain integers. The document itself (reponse_serveur.cpp) derives from it.
struct Compte {
    std::size_t porteurs = 0;
    // Counts the changes made through definir*: a view found before the last
    // one finds its value again by its way from the root (a member added to
    // an object can move that object's other members).
    std::uint64_t forme = 0;
    // The start of the reply's text, where the words of its texts and names
    // count their places from (see Mot).
    const char* debutTexte = nullptr;
};

// The tree's words, as the views read them (reponse_serveur.cpp builds
// them). A value is one word: what it is in its top four bits, the rest its
// content. Scalars stand in the word (a short text as its place in the
// reply's text and its length, an integer of 60 bits, a double whose last
// four bits are 0); the others in a few words of the tree, which the word
// points at.
//
// An array points at its count and its values; an object at its form and
// its values, the form being the count and the names of its members, shared
// by every object of the reply with the same names in the same order (the
// rows of a list), with the first of them as its origin. An empty
// container points at nothing.
using Mot = std::uint64_t;
enum Etiquette : Mot {
    eNul,
    eFaux,
    eVrai,
    eObjet,
    eTableau,
    eTexte,       // in the reply's text: its place (32 bits) and length (28 bits)
    eTexteLoin,   // anywhere: a pointer to its start and length
    eEntier,      // 60 bits, signed
    eEntierLoin,  // a pointer to an int64
    eNaturel,     // a pointer to a uint64 above the int64 range
    eReel,        // a pointer to a double
    eReelCourt,   // a double's bits, less the last four (which are 0)
};
constexpr Mot kContenu = (Mot{1} << 60) - 1;
// Form: count, origin, names.
constexpr std::size_t kFormeNoms = 2;

inline Etiquette etiquette(Mot m) {
    return static_cast<Etiquette>(m >> 60);
}
inline Mot contenu(Mot m) {
    return m & kContenu;
}
template <typename T>
inline T* pointeur(Mot m) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(contenu(m)));
}
inline bool conteneur(Mot m) {
    return etiquette(m) == eObjet || etiquette(m) == eTableau;
}
// The members or elements of a container.
inline std::size_t compte(Mot m) {
    const Mot* bloc = pointeur<Mot>(m);
    if (!bloc) return 0;
    if (etiquette(m) == eTableau) return static_cast<std::size_t>(bloc[0]);
    return static_cast<std::size_t>(pointeur<Mot>(bloc[0])[0]);
}
// The values of a container, from its first.
inline Mot* valeurs(Mot m) {
    Mot* bloc = pointeur<Mot>(m);
    return bloc ? bloc + 1 : nullptr;
}
// The names of an object's members, from its first.
inline Mot* noms(Mot m) {
    Mot* bloc = pointeur<Mot>(m);
    return bloc ? reinterpret_cast<Mot*>(bloc[0]) + kFormeNoms : nullptr;
}
inline bool unObjet(Mot m) {
    return etiquette(m) == eObjet;
}
inline bool unTexte(Mot m) {
    return etiquette(m) == eTexte || etiquette(m) == eTexteLoin;
}
// A number written as an integer that fits 64 bits signed.
inline bool unEntier(Mot m) {
    return etiquette(m) == eEntier || etiquette(m) == eEntierLoin;
}
// That integer (unEntier).
inline std::int64_t lireEntier(Mot m) {
    if (etiquette(m) == eEntierLoin) return static_cast<std::int64_t>(pointeur<Mot>(m)[0]);
    // The 60 bits, their sign spread over the top four.
    return static_cast<std::int64_t>(m << 4) >> 4;
}
// A text's or a name's bytes.
inline std::string_view vue(const Compte& document, Mot m) {
    if (etiquette(m) == eTexte) {
        const Mot c = contenu(m);
        return {document.debutTexte + (c >> 28),
                static_cast<std::size_t>(c & ((Mot{1} << 28) - 1))};
    }
    const Mot* r = pointeur<Mot>(m);
    return {reinterpret_cast<const char*>(r[0]), static_cast<std::size_t>(r[1])};
}
// The element of an array or the value of an object's member at that
// position; nullptr past the end or in a scalar.
inline Mot* aPosition(Mot* n, std::size_t position) {
    if (!n || !conteneur(*n)) return nullptr;
    return position < compte(*n) ? valeurs(*n) + position : nullptr;
}
// Deletes the document whose count this is; called when its last holder goes.
void liberer(Compte* compte) noexcept;

// What a document holds, by its own accounting, for the tests that bound it:
// its text's size and buffer, the bytes at the text's front that its strings
// take once parsed and those of the buffer given back past them, the words
// of its tree and the chunks they came in, and the object forms it keeps.
struct Bilan {
    const char* tampon = nullptr;
    size_t texte = 0;
    size_t capacite = 0;
    size_t tasses = 0;
    size_t rendus = 0;
    size_t motsArbre = 0;
    size_t octetsArbre = 0;
    size_t formes = 0;
};
Bilan bilan(const ReponseServeur& reponse);

// A holder of a document, counted.
class Porteur {
  public:
    Porteur() noexcept = default;
    explicit Porteur(Compte* compte) noexcept : compte_(compte) { ++compte_->porteurs; }
    Porteur(const Porteur& autre) noexcept : compte_(autre.compte_) {
        if (compte_) ++compte_->porteurs;
    }
    Porteur(Porteur&& autre) noexcept : compte_(std::exchange(autre.compte_, nullptr)) {}
    Porteur& operator=(Porteur autre) noexcept {
        std::swap(compte_, autre.compte_);
        return *this;
    }
    ~Porteur() {
        if (compte_ && --compte_->porteurs == 0) liberer(compte_);
    }
    Compte* compte() const noexcept { return compte_; }
    explicit operator bool() const noexcept { return compte_ != nullptr; }

  private:
    Compte* compte_ = nullptr;
};

// What a value is, as a view last found it: kManquant for a missing value;
// kEntier for a number written as an integer that fits 64 bits signed, kNombre
// for any other number.
enum Sorte : std::uint8_t {
    kManquant,
    kNul,
    kFaux,
    kVrai,
    kObjet,
    kTableau,
    kTexte,
    kEntier,
    kNombre
};

inline Sorte sorteDe(const Mot* n) {
    if (!n) return kManquant;
    switch (etiquette(*n)) {
        case eNul:
            return kNul;
        case eFaux:
            return kFaux;
        case eVrai:
            return kVrai;
        case eObjet:
            return kObjet;
        case eTableau:
            return kTableau;
        case eTexte:
        case eTexteLoin:
            return kTexte;
        case eEntier:
        case eEntierLoin:
            return kEntier;
        default:
            return kNombre;
    }
}

// Where a view points: the value and what it is, the document's shape count
// when it was last found, and the way to find it again, as positions from the
// root (a document's members are never removed nor reordered, so a member
// found by its name keeps its position): its first steps held in the view
// itself, so that reading a reply allocates nothing per step, and the steps
// of a deeper way in a shared chain. Only the steps in use are written; a
// copy takes the few bytes of the whole array at once, which costs less than
// counting them. Only reponse_serveur.cpp and the views' inline reads below
// read it.
struct Lien {
    static constexpr std::uint8_t kEnLigne = 8;
    void* valeur = nullptr;
    std::uint64_t forme = 0;
    std::uint8_t profondeur = 0;  // steps held in `pas`
    Sorte sorte = kManquant;      // what `valeur` is
    std::uint32_t pas[kEnLigne];
    std::shared_ptr<const Etape> suite;  // the steps past kEnLigne, the last one first

    Lien() noexcept {}
    Lien(const Lien& autre) noexcept : suite(autre.suite) { copier(autre); }
    Lien(Lien&& autre) noexcept : suite(std::move(autre.suite)) {
        copier(autre);
        autre.sorte = kManquant;
    }
    Lien& operator=(const Lien& autre) noexcept {
        if (this != &autre) {
            copier(autre);
            suite = autre.suite;
        }
        return *this;
    }
    Lien& operator=(Lien&& autre) noexcept {
        if (this != &autre) {
            copier(autre);
            suite = std::move(autre.suite);
            autre.sorte = kManquant;
        }
        return *this;
    }
    ~Lien() = default;

  private:
    // Everything but the chain of further steps. The steps past
    // `profondeur` are never read: copying them as they are is harmless.
    void copier(const Lien& autre) noexcept {
        valeur = autre.valeur;
        forme = autre.forme;
        profondeur = autre.profondeur;
        sorte = autre.sorte;
        std::memcpy(pas, autre.pas, sizeof pas);
    }
};
// Adds a step past those a view holds, on its shared chain.
void prolonger(Lien& lien, std::uint32_t pas);

inline void ajouter(Lien& lien, std::uint32_t pas) {
    if (lien.profondeur < Lien::kEnLigne) [[likely]]
        lien.pas[lien.profondeur++] = pas;
    else
        prolonger(lien, pas);
}
}  // namespace detail

// A view of one value of a reply document. It shares the document, so it stays
// valid while held, even when the screen replaces its stored reply. It also
// stays true to the document as it changes: a view remembers the way it was
// reached (the positions from the root) and, once a member was set
// anywhere in the document, finds its value again that way, so that a view of
// a member read after its object grew gives the member's current value, and a
// view inside a value that was replaced by one of another shape reads as
// missing.
class Valeur {
  public:
    // A missing value. (Written out, so that a missing value is not zeroed
    // whole first: only the fields in use are set.)
    Valeur() noexcept {}

    // The first member of that name; missing when this is no object.
    Valeur operator[](std::string_view cle) const&;
    Valeur operator[](std::string_view cle) &&;
    Valeur operator[](const char* cle) const& { return (*this)[std::string_view(cle ? cle : "")]; }
    Valeur operator[](const char* cle) && {
        return std::move(*this)[std::string_view(cle ? cle : "")];
    }
    // The element of an array, or the value of an object's member, at that
    // position (document order); missing when negative or past the end.
    template <std::integral T>
    Valeur operator[](T position) const& {
        return enDehors(position) ? Valeur() : element(static_cast<size_t>(position));
    }
    template <std::integral T>
    Valeur operator[](T position) && {
        return enDehors(position) ? Valeur()
                                  : std::move(*this).element(static_cast<size_t>(position));
    }
    // The value of an object's member at that position; missing for an array.
    Valeur membre(size_t position) const {
        detail::Mot* n = ici();
        if (!n || !detail::unObjet(*n)) return Valeur();
        detail::Mot* trouve = detail::aPosition(n, position);
        if (!trouve) return Valeur();
        return enfant(trouve, static_cast<std::uint32_t>(position));
    }
    // The key of an object's member at that position; empty when there is none.
    std::string cle(size_t position) const;
    // The same key as it stands in the document, without a copy: valid while
    // the document lives (a view of it, or a copy of the reply, holds it).
    std::string_view vueCle(size_t position) const {
        const detail::Mot* n = ici();
        if (!n || !detail::unObjet(*n) || position >= detail::compte(*n)) return {};
        return detail::vue(*document_.compte(), detail::noms(*n)[position]);
    }

    // Elements of an array or members of an object; -1 for anything else
    // (a scalar, null, a missing value).
    long long taille() const {
        const detail::Mot* n = ici();
        if (!n || !detail::conteneur(*n)) return -1;
        return static_cast<long long>(detail::compte(*n));
    }

    // The text of a JSON string, escapes decoded; empty for anything else: a
    // value a screen shows as text reads a JSON number as the empty text, as
    // the server sends its texts as strings (the one rule for every caption).
    std::string texte() const;
    // The same text as it stands in the document, without a copy: valid while
    // the document lives. A member set later gives a new text; one read
    // before stays as it was.
    std::string_view vueTexte() const {
        const detail::Mot* n = ici();
        if (!n || !detail::unTexte(*n)) return {};
        return detail::vue(*document_.compte(), *n);
    }
    // A JSON number written without a decimal point or exponent that fits a
    // signed 64-bit integer; 0 for anything else.
    long long entier() const {
        const detail::Mot* n = ici();
        return n && detail::unEntier(*n) ? static_cast<long long>(detail::lireEntier(*n)) : 0;
    }
    // Any JSON number, as a single-precision float, finite (see above); 0 for
    // anything else.
    float flottant() const;
    // JSON true; false for anything else.
    bool booleen() const { return sorte() == detail::kVrai; }

    bool existe() const { return sorte() != detail::kManquant; }
    bool estObjet() const { return sorte() == detail::kObjet; }
    bool estTableau() const { return sorte() == detail::kTableau; }
    bool estTexte() const { return sorte() == detail::kTexte; }
    bool estNombre() const {
        const detail::Sorte s = sorte();
        return s == detail::kEntier || s == detail::kNombre;
    }
    // Missing, or the JSON string "": what a panel shown for "any value but
    // the empty text" hides for. Apart from texte(), which reads a number as
    // "": 0 and "0" are not the empty text.
    bool estTexteVide() const;
    bool estNul() const { return sorte() == detail::kNul; }

    // Sets the member of that name (the first one, when there are several) on
    // an object, adding it at the end when it is absent. Nothing happens on a
    // value that is no object.
    void definirEntier(std::string_view cle, long long valeur) const;
    void definirFlottant(std::string_view cle, double valeur) const;
    void definirTexte(std::string_view cle, std::string_view valeur) const;
    void definirBooleen(std::string_view cle, bool valeur) const;

    // The value as compact JSON text; empty for a missing value. Written
    // without recursion, so any depth prints.
    std::string json() const;

  private:
    friend class ReponseServeur;
    Valeur(const detail::Porteur& document, void* racine);
    // The view's own value was just found: the child's way is the view's and
    // one step.
    Valeur enfant(detail::Mot* trouve, std::uint32_t pas) const& {
        Valeur v(*this);
        v.noeud_.valeur = trouve;
        v.noeud_.sorte = detail::sorteDe(trouve);
        detail::ajouter(v.noeud_, pas);
        return v;
    }
    Valeur enfant(detail::Mot* trouve, std::uint32_t pas) && {
        noeud_.valeur = trouve;
        noeud_.sorte = detail::sorteDe(trouve);
        detail::ajouter(noeud_, pas);
        return std::move(*this);
    }
    template <std::integral T>
    static bool enDehors(T position) {
        if constexpr (std::is_signed_v<T>) return position < 0;
        return false;
    }
    Valeur element(size_t position) const& {
        detail::Mot* trouve = detail::aPosition(ici(), position);
        if (!trouve) return Valeur();
        return enfant(trouve, static_cast<std::uint32_t>(position));
    }
    Valeur element(size_t position) && {
        detail::Mot* trouve = detail::aPosition(ici(), position);
        if (!trouve) return Valeur();
        return std::move(*this).enfant(trouve, static_cast<std::uint32_t>(position));
    }
    // The value's word as the document is now (found again by its way when
    // the document changed since the view last looked); nullptr when missing.
    detail::Mot* ici() const {
        const detail::Compte* c = document_.compte();
        if (!c) return nullptr;
        if (c->forme != noeud_.forme) [[unlikely]]
            retrouver();
        return static_cast<detail::Mot*>(noeud_.valeur);
    }
    // What the value is as the document is now: found again by its way when
    // the document changed since the view last looked.
    detail::Sorte sorte() const {
        ici();
        return noeud_.sorte;
    }
    void retrouver() const;

    detail::Porteur document_;
    mutable detail::Lien noeud_;
};

// One parsed reply. Copies share the same document, as the screens share a
// reply they hand each other (a list's reply handed to its rows, the town
// snapshot that panels update): a member set through one copy is seen by all.
class ReponseServeur {
  public:
    // An empty document.
    ReponseServeur();
    // Parses a copy of the text.
    explicit ReponseServeur(std::string_view texte);
    explicit ReponseServeur(const char* texte)
        : ReponseServeur(std::string_view(texte ? texte : "")) {}
    // Parses the text where it stands, in the string's own buffer, which the
    // document keeps: a reply is held once, not as its text and a copy.
    explicit ReponseServeur(std::string&& texte);

    // False when the text was not valid JSON (the document is then empty).
    bool valide() const;
    Valeur racine() const;
    operator Valeur() const { return racine(); }

    Valeur operator[](std::string_view cle) const { return racine()[cle]; }
    Valeur operator[](const char* cle) const { return racine()[cle]; }
    template <std::integral T>
    Valeur operator[](T position) const {
        return racine()[position];
    }
    long long taille() const { return racine().taille(); }
    std::string json() const { return racine().json(); }

  private:
    friend detail::Bilan detail::bilan(const ReponseServeur& reponse);
    detail::Porteur document_;
};

}  // namespace common
