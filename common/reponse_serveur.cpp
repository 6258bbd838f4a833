// Sections: the document's memory; the tree; the ways into it; reads; setting members;
// printing; reading the reply text; packing the text.
#include "common/reponse_serveur.hpp"

#include "engine/core/json_text.hpp"

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/internal/itoa.h>

#include <malloc.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <forward_list>
#include <limits>
#include <new>
#include <unordered_map>
#include <vector>

extern "C" {
// Present in a build with the leak sanitizer only, which reads no mapped
// memory for pointers unless it is told of it.
void __lsan_register_root_region(const void* debut, size_t taille) __attribute__((weak));
void __lsan_unregister_root_region(const void* debut, size_t taille) __attribute__((weak));
}

namespace common {

namespace detail {

// ---- the document's memory ----

// Memory for the documents' trees, in blocks of one size: the blocks of a
// document that goes are kept for the next reply the thread parses, whose
// tree then takes memory already touched rather than memory the system must
// hand over and fault in afresh (the heap gives a freed top back to the
// system, so a reply of some size would otherwise start from nothing every
// time). A few blocks are kept, the rest freed.
class Reserve {
  public:
    // What a tree takes at a time, and the blocks kept: about what the town
    // snapshot's tree takes.
    static constexpr size_t kBloc = 64 * 1024;
    static constexpr size_t kGardes = 8;

    static void* Malloc() {
        if (!tFermee) {
            Magasin& m = magasin();
            if (m.n > 0) return m.blocs[--m.n];
        }
        return std::malloc(kBloc);
    }
    static void Free(void* bloc) {
        if (!bloc) return;
        if (!tFermee) {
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

// The large chunks of the trees, mapped from the system: those of a document
// that goes are kept for the next reply the thread parses, up to a bound, so
// that consecutive large replies do not map, fault in and unmap their trees
// afresh each time; past the bound, and at the thread's end, they are
// unmapped. Only a chunk of the size asked is taken again: the trees take
// chunks of the same sizes in the same order.
class Cartes {
  public:
    static constexpr size_t kGardees = 8;
    static constexpr size_t kPlafond = size_t{8} << 20;  // bytes kept at most

    static void* Prendre(size_t octets) {
        if (!tFermee) {
            Magasin& m = magasin();
            for (size_t i = 0; i < m.n; ++i)
                if (m.tailles[i] == octets) {
                    void* p = m.cartes[i];
                    m.total -= octets;
                    --m.n;
                    m.cartes[i] = m.cartes[m.n];
                    m.tailles[i] = m.tailles[m.n];
                    return p;
                }
        }
        void* p = mmap(nullptr, octets, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
    static void Rendre(void* p, size_t octets) {
        if (!tFermee) {
            Magasin& m = magasin();
            if (m.n < kGardees && m.total + octets <= kPlafond) {
                m.cartes[m.n] = p;
                m.tailles[m.n++] = octets;
                m.total += octets;
                return;
            }
        }
        munmap(p, octets);
    }

  private:
    struct Magasin {
        void* cartes[kGardees];
        size_t tailles[kGardees];
        size_t n = 0;
        size_t total = 0;
        ~Magasin() {
            while (n > 0) {
                --n;
                munmap(cartes[n], tailles[n]);
            }
            tFermee = true;
        }
    };
    static Magasin& magasin() {
        thread_local Magasin m;
        return m;
    }
    static thread_local bool tFermee;
};
thread_local bool Cartes::tFermee = false;

// A tree's memory: words handed out in order from chunks, never given back
// one by one; all of it goes with the document. The first chunks are the
// thread's reserve blocks; a tree that outgrows them takes chunks twice as
// large each time (up to 16 MB), and anything larger than a chunk gets one of
// its own, mapped straight from the system so that it goes back to it whole
// when the document goes, whatever the heap does with its own free space.
class Arene {
  public:
    Arene() = default;
    Arene(const Arene&) = delete;
    Arene& operator=(const Arene&) = delete;
    ~Arene() { vider(); }

    Mot* allouer(size_t mots) {
        mots_ += mots;
        if (mots <= reste_) {
            Mot* p = libre_;
            libre_ += mots;
            reste_ -= mots;
            return p;
        }
        const size_t octets = (mots + kEntete) * sizeof(Mot);
        if (octets > prochain_) return morceau(octets) + kEntete;
        const size_t taille = prochain_;
        Mot* m = morceau(taille);
        if (taille > Reserve::kBloc || ++petits_ >= Reserve::kGardes)
            prochain_ = std::min(taille * 2, kPlusGrand);
        libre_ = m + kEntete + mots;
        reste_ = taille / sizeof(Mot) - kEntete - mots;
        return m + kEntete;
    }

    void vider() {
        while (morceaux_) {
            Mot* m = morceaux_;
            morceaux_ = reinterpret_cast<Mot*>(m[0]);
            if (m[1] == Reserve::kBloc) {
                Reserve::Free(m);
            } else {
                if (__lsan_unregister_root_region) __lsan_unregister_root_region(m, m[1]);
                Cartes::Rendre(m, m[1]);
            }
        }
        libre_ = nullptr;
        reste_ = 0;
        prochain_ = Reserve::kBloc;
        petits_ = 0;
        mots_ = octets_ = 0;
    }

    // The words handed out, and the bytes of the chunks they came from.
    size_t mots() const { return mots_; }
    size_t octets() const { return octets_; }

  private:
    // A chunk starts with the next chunk and its own size.
    static constexpr size_t kEntete = 2;
    static constexpr size_t kPlusGrand = size_t{16} << 20;

    // A chunk of `octets`: a reserve block at that size, mapped memory above.
    Mot* morceau(size_t octets) {
        void* p = nullptr;
        if (octets == Reserve::kBloc) {
            p = Reserve::Malloc();
        } else {
            const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
            octets = (octets + page - 1) / page * page;
            p = Cartes::Prendre(octets);
            // A mapped chunk holds the way to the chunks taken before it,
            // from the heap among them: the leak check must read it.
            if (p && __lsan_register_root_region) __lsan_register_root_region(p, octets);
        }
        if (!p) throw std::bad_alloc();
        Mot* m = static_cast<Mot*>(p);
        m[0] = reinterpret_cast<Mot>(morceaux_);
        m[1] = octets;
        morceaux_ = m;
        octets_ += octets;
        return m;
    }

    Mot* morceaux_ = nullptr;
    Mot* libre_ = nullptr;
    size_t reste_ = 0;  // words left after libre_
    size_t prochain_ = Reserve::kBloc;
    size_t petits_ = 0;  // reserve-sized chunks taken
    size_t mots_ = 0, octets_ = 0;
};

// Gives the whole pages between `debut` and `fin` back to the system when
// they span at least `auMoins` bytes; they read as zeros if touched again.
// The bytes given back (0 when none).
size_t rendrePages(const void* debut, const void* fin, size_t auMoins = 1) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t haut = (reinterpret_cast<std::uintptr_t>(debut) + page - 1) / page * page;
    const std::uintptr_t bas = reinterpret_cast<std::uintptr_t>(fin) / page * page;
    if (bas < haut + auMoins) return 0;
    return madvise(reinterpret_cast<void*>(haut), bas - haut, MADV_DONTNEED) == 0 ? bas - haut : 0;
}

// What the parser's stacks take: a large one is mapped straight from the
// system, so that the copies it leaves behind as it grows, and the stack
// itself once the reply is read, go back to it at once rather than staying
// with the heap, which keeps a freed block of a few megabytes for itself.
template <typename T>
struct AllocateurCarte {
    using value_type = T;
    static constexpr size_t kCarte = 256 * 1024;

    AllocateurCarte() = default;
    template <typename U>
    AllocateurCarte(const AllocateurCarte<U>&) noexcept {}

    T* allocate(size_t n) {
        const size_t octets = n * sizeof(T);
        void* p = nullptr;
        if (octets < kCarte) {
            p = std::malloc(octets);
        } else {
            p = mmap(nullptr, octets, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) p = nullptr;
        }
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t octets = n * sizeof(T);
        if (octets < kCarte)
            std::free(p);
        else
            munmap(p, octets);
    }
    template <typename U>
    bool operator==(const AllocateurCarte<U>&) const noexcept {
        return true;
    }
};

// ---- the tree ----

// The words' layout is in the header (detail::Mot); here are their makers.
inline Mot mot(Etiquette e, Mot c) {
    return (static_cast<Mot>(e) << 60) | c;
}
template <typename T>
inline Mot mot(Etiquette e, T* p) {
    // The process's addresses take less than 60 bits on the systems the
    // client runs on; one that did not (a tag in its top bits) would be
    // misread, so it stops the client instead.
    const auto adresse = static_cast<Mot>(reinterpret_cast<std::uintptr_t>(p));
    if (adresse > kContenu) std::abort();
    return mot(e, adresse);
}

struct Document : Compte {
    // The reply's text, parsed in place: once read, its strings stand at its
    // front, up to `tasses`, and are read from there. Past them the buffer
    // may have gone back to the system (`rendus`, see tasser): the string
    // keeps its size, but those bytes read as zeros, so nothing reads the
    // text past its front, nor as a whole, once it is parsed.
    std::string tampon;
    Arene arene;
    Mot racine = eNul;
    bool valide = false;
    // The names of the members and the texts added by definir*: the views'
    // texts point into the text above or here, for the document's whole life.
    std::forward_list<std::string> ajouts;
    // The bytes at the text's front that its strings take, and those of its
    // buffer given back to the system past them.
    size_t tasses = 0;
    size_t rendus = 0;
    size_t formes = 0;  // object forms made while parsing

    std::string_view vue(Mot m) const { return detail::vue(*this, m); }
    // A text of the reply: `debut` must point into `tampon` (the reader's
    // strings), as its place is its distance from the buffer's start
    // (`debutTexte`, which detail::vue reads it from); a text held anywhere
    // else takes texteLoin.
    Mot texte(const char* debut, size_t longueur) {
        const auto place = static_cast<Mot>(debut - debutTexte);
        if (place < (Mot{1} << 32) && longueur < (Mot{1} << 28))
            return mot(eTexte, (place << 28) | longueur);
        return texteLoin(debut, longueur);
    }
    Mot texteLoin(const char* debut, size_t longueur) {
        Mot* r = arene.allouer(2);
        r[0] = reinterpret_cast<Mot>(debut);
        r[1] = longueur;
        return mot(eTexteLoin, r);
    }
    Mot entier(std::int64_t v) {
        constexpr std::int64_t kBorne = std::int64_t{1} << 59;
        if (v >= -kBorne && v < kBorne) return mot(eEntier, static_cast<Mot>(v) & kContenu);
        Mot* r = arene.allouer(1);
        r[0] = static_cast<Mot>(v);
        return mot(eEntierLoin, r);
    }
    Mot naturel(std::uint64_t v) {
        Mot* r = arene.allouer(1);
        r[0] = v;
        return mot(eNaturel, r);
    }
    Mot reel(double d) {
        const auto bits = std::bit_cast<Mot>(d);
        if ((bits & 0xF) == 0) return mot(eReelCourt, bits >> 4);
        Mot* r = arene.allouer(1);
        r[0] = bits;
        return mot(eReel, r);
    }
};

Document* document(const Porteur& porteur) {
    return static_cast<Document*>(porteur.compte());
}

void liberer(Compte* compte) noexcept {
    delete static_cast<Document*>(compte);
}

// ---- the ways into it ----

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

using detail::Mot;
using Noeud = Mot;

bool unObjet(const Noeud* n) {
    return n && detail::unObjet(*n);
}

// The position of the first member of that name (a linear walk from the
// first member: the first of a duplicated name wins); -1 when there is none.
long long membreNomme(const detail::Document& doc, const Noeud* n, std::string_view cle) {
    if (!unObjet(n)) return -1;
    const size_t total = detail::compte(*n);
    const Mot* noms = detail::noms(*n);
    for (size_t i = 0; i < total; ++i) {
        const std::string_view nom = doc.vue(noms[i]);
        if (nom.size() == cle.size() && std::memcmp(nom.data(), cle.data(), cle.size()) == 0)
            return static_cast<long long>(i);
    }
    return -1;
}

// A member keeps its position (detail::aPosition): members are only ever
// added at the end, and a value is only ever replaced by a scalar, so that an
// object stays an object or becomes a scalar, never an array, and the other
// way round; one step kind serves for a key, a member and an element.
Noeud* parSonChemin(detail::Document& document, const detail::Lien& lien) {
    Noeud* n = document.valide ? &document.racine : nullptr;
    for (std::uint8_t i = 0; i < lien.profondeur && n; ++i) n = detail::aPosition(n, lien.pas[i]);
    if (!lien.suite || !n) return n;
    std::vector<const detail::Etape*> etapes;
    for (const detail::Etape* e = lien.suite.get(); e; e = e->parent.get()) etapes.push_back(e);
    for (auto it = etapes.rbegin(); it != etapes.rend() && n; ++it)
        n = detail::aPosition(n, (*it)->pas);
    return n;
}

bool unTexte(const Noeud* n) {
    return n && detail::unTexte(*n);
}

bool unNombre(const Noeud* n) {
    return n && detail::etiquette(*n) >= detail::eEntier;
}

double lireDouble(Mot m) {
    switch (detail::etiquette(m)) {
        case detail::eEntier:
        case detail::eEntierLoin:
            return static_cast<double>(detail::lireEntier(m));
        case detail::eNaturel: return static_cast<double>(detail::pointeur<Mot>(m)[0]);
        case detail::eReel: return std::bit_cast<double>(detail::pointeur<Mot>(m)[0]);
        case detail::eReelCourt: return std::bit_cast<double>(detail::contenu(m) << 4);
        default: return 0.0;
    }
}

}  // namespace

Valeur::Valeur(const detail::Porteur& document, void* racine) : document_(document) {
    noeud_.valeur = racine;
    noeud_.forme = document.compte()->forme;
    noeud_.sorte = detail::sorteDe(static_cast<Noeud*>(racine));
}

// The way walked again after a change to the document (ici()).
void Valeur::retrouver() const {
    detail::Document& document = *detail::document(document_);
    noeud_.valeur = parSonChemin(document, noeud_);
    noeud_.forme = document.forme;
    noeud_.sorte = detail::sorteDe(static_cast<Noeud*>(noeud_.valeur));
}

void detail::prolonger(Lien& lien, std::uint32_t pas) {
    auto e = std::make_shared<Etape>();
    e->parent = std::move(lien.suite);
    e->pas = pas;
    lien.suite = std::move(e);
}

// ---- reads ----

Valeur Valeur::operator[](std::string_view cle) const& {
    Noeud* n = ici();
    if (!n) return Valeur();
    const long long i = membreNomme(*detail::document(document_), n, cle);
    if (i < 0) return Valeur();
    return enfant(detail::valeurs(*n) + i, static_cast<std::uint32_t>(i));
}

Valeur Valeur::operator[](std::string_view cle) && {
    Noeud* n = ici();
    if (!n) return Valeur();
    const long long i = membreNomme(*detail::document(document_), n, cle);
    if (i < 0) return Valeur();
    return std::move(*this).enfant(detail::valeurs(*n) + i, static_cast<std::uint32_t>(i));
}

std::string Valeur::cle(size_t position) const {
    return std::string(vueCle(position));
}

std::string Valeur::texte() const {
    return std::string(vueTexte());
}

float Valeur::flottant() const {
    Noeud* n = ici();
    if (!unNombre(n)) return 0.0f;
    const double d = lireDouble(*n);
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
    Noeud* n = ici();
    return !n || (unTexte(n) && detail::document(document_)->vue(*n).empty());
}

// ---- setting members ----

namespace {

// Text kept beside the tree for the document's whole life, rather than in
// the reply's text, where it would overwrite what views read in place.
Mot garder(detail::Document& doc, std::string_view texte) {
    const std::string& garde = doc.ajouts.emplace_front(texte);
    return doc.texteLoin(garde.data(), garde.size());
}

void definir(detail::Document* doc, Noeud* objet, std::string_view cle, Mot valeur) {
    if (!doc || !unObjet(objet)) return;
    ++doc->forme;
    const long long present = membreNomme(*doc, objet, cle);
    if (present >= 0) {
        detail::valeurs(*objet)[present] = valeur;
        return;
    }
    // A member more: the object gets a form of its own, and its values a
    // block one word larger, in place of the old ones (which the tree keeps
    // until it goes).
    const size_t n = detail::compte(*objet);
    Mot* forme = doc->arene.allouer(detail::kFormeNoms + n + 1);
    Mot* bloc = doc->arene.allouer(1 + n + 1);
    forme[0] = n + 1;
    forme[1] = reinterpret_cast<Mot>(bloc);
    if (n > 0) {
        std::memcpy(forme + detail::kFormeNoms, detail::noms(*objet), n * sizeof(Mot));
        std::memcpy(bloc + 1, detail::valeurs(*objet), n * sizeof(Mot));
    }
    forme[detail::kFormeNoms + n] = garder(*doc, cle);
    bloc[0] = reinterpret_cast<Mot>(forme);
    bloc[1 + n] = valeur;
    *objet = detail::mot(detail::eObjet, bloc);
}

}  // namespace

void Valeur::definirEntier(std::string_view cle, long long valeur) const {
    detail::Document* doc = detail::document(document_);
    Noeud* objet = ici();
    if (!doc || !unObjet(objet)) return;
    definir(doc, objet, cle, doc->entier(valeur));
}

void Valeur::definirFlottant(std::string_view cle, double valeur) const {
    detail::Document* doc = detail::document(document_);
    Noeud* objet = ici();
    if (!doc || !unObjet(objet)) return;
    definir(doc, objet, cle, doc->reel(valeur));
}

void Valeur::definirTexte(std::string_view cle, std::string_view valeur) const {
    detail::Document* doc = detail::document(document_);
    Noeud* objet = ici();
    if (!doc || !unObjet(objet)) return;
    definir(doc, objet, cle, garder(*doc, valeur));
}

void Valeur::definirBooleen(std::string_view cle, bool valeur) const {
    definir(detail::document(document_), ici(), cle,
            detail::mot(valeur ? detail::eVrai : detail::eFaux, Mot{0}));
}

// ---- printing ----

namespace {

void ecrireTexte(std::string& sortie, std::string_view texte) {
    engine::appendJsonString(sortie, texte);
}

void ecrireNombre(std::string& sortie, Mot n) {
    char chiffres[32];
    char* fin = chiffres;
    if (detail::unEntier(n)) {
        fin = rapidjson::internal::i64toa(detail::lireEntier(n), chiffres);
    } else if (detail::etiquette(n) == detail::eNaturel) {
        fin = rapidjson::internal::u64toa(detail::pointeur<Mot>(n)[0], chiffres);
    } else {
        double d = lireDouble(n);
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
    const Noeud* racine = ici();
    if (!racine) return {};
    const detail::Document& doc = *detail::document(document_);
    // An explicit stack instead of recursion: a reply nested 100,000 deep
    // prints as well as a flat one.
    struct Niveau {
        Mot conteneur;
        size_t suivant;
    };
    std::string sortie;
    std::vector<Niveau> pile;
    const Noeud* courant = racine;
    for (;;) {
        if (courant) {
            const Mot m = *courant;
            switch (detail::etiquette(m)) {
                case detail::eObjet:
                case detail::eTableau:
                    sortie.push_back(detail::etiquette(m) == detail::eObjet ? '{' : '[');
                    pile.push_back({m, 0});
                    break;
                case detail::eTexte:
                case detail::eTexteLoin: ecrireTexte(sortie, doc.vue(m)); break;
                case detail::eVrai: sortie += "true"; break;
                case detail::eFaux: sortie += "false"; break;
                case detail::eNul: sortie += "null"; break;
                default: ecrireNombre(sortie, m); break;
            }
            courant = nullptr;
        }
        if (pile.empty()) break;
        Niveau& haut = pile.back();
        const Mot c = haut.conteneur;
        const bool objet = detail::etiquette(c) == detail::eObjet;
        if (haut.suivant == detail::compte(c)) {
            sortie.push_back(objet ? '}' : ']');
            pile.pop_back();
            continue;
        }
        if (haut.suivant > 0) sortie.push_back(',');
        if (objet) {
            ecrireTexte(sortie, doc.vue(detail::noms(c)[haut.suivant]));
            sortie.push_back(':');
        }
        courant = detail::valeurs(c) + haut.suivant;
        ++haut.suivant;
    }
    return sortie;
}

// ---- reading the reply text ----

ReponseServeur::ReponseServeur() : document_(new detail::Document()) {}

namespace {

// A stack of words for the parser, its memory from AllocateurCarte.
class Pile {
  public:
    Pile() = default;
    Pile(const Pile&) = delete;
    Pile& operator=(const Pile&) = delete;
    ~Pile() { liberer(); }

    void push_back(Mot m) {
        if (taille_ == capacite_) grandir();
        debut_[taille_++] = m;
    }
    size_t size() const { return taille_; }
    size_t capacity() const { return capacite_; }
    Mot* data() { return debut_; }
    Mot back() const { return debut_[taille_ - 1]; }
    void clear() { taille_ = 0; }
    // Drops the words above the first `n`.
    void resize(size_t n) { taille_ = n; }
    // Gives the pages of a mapped stack above its top back to the system,
    // once a large container has left it for a block of its own: they would
    // otherwise stay resident beside that block until the parse ends (the
    // root of a large snapshot, its members' values and names).
    void rendre() {
        if (capacite_ * sizeof(Mot) < detail::AllocateurCarte<Mot>::kCarte) return;
        detail::rendrePages(debut_ + taille_ + 1, debut_ + capacite_);
    }
    void liberer() {
        if (debut_) detail::AllocateurCarte<Mot>().deallocate(debut_, capacite_);
        debut_ = nullptr;
        taille_ = capacite_ = 0;
    }

  private:
    void grandir() {
        const size_t n = capacite_ ? capacite_ * 2 : 1024;
        Mot* p = detail::AllocateurCarte<Mot>().allocate(n);
        if (taille_) std::memcpy(p, debut_, taille_ * sizeof(Mot));
        const size_t taille = taille_;
        liberer();
        debut_ = p;
        taille_ = taille;
        capacite_ = n;
    }

    Mot* debut_ = nullptr;
    size_t taille_ = 0, capacite_ = 0;
};

// Builds the tree as the reader meets the values: the values of the open
// containers and the names of the open objects wait on two stacks, and a
// container takes its own block when it closes, an object's form found among
// the forms already met (the last ones first, as a list's rows repeat
// theirs). A member's name that the reply met before is not kept twice: the
// reader has just written it at the end of the text's packed front, and the
// constructor takes the earlier one instead, so that the reader drops it
// there. So the names of the rows of a list stand once in the text, equal
// names are equal words, and forms compare word by word.
class Constructeur {
  public:
    explicit Constructeur(detail::Document& doc)
        : doc_(doc),
          valeurs_(pile<0>()),
          noms_(pile<1>()),
          ouverts_(garde<Ouvert>()),
          dernieres_(garde<Mot*>()) {
        valeurs_.clear();
        noms_.clear();
        ouverts_.clear();
        dernieres_.clear();
    }
    ~Constructeur() {
        // Kept from one parse to the next in the thread, unless a large reply
        // made them large.
        if (valeurs_.capacity() > kGarde) valeurs_.liberer();
        if (noms_.capacity() > kGarde) noms_.liberer();
        if (ouverts_.capacity() > kGarde) std::vector<Ouvert>().swap(ouverts_);
        if (dernieres_.capacity() > kGarde) std::vector<Mot*>().swap(dernieres_);
    }
    Constructeur(const Constructeur&) = delete;
    Constructeur& operator=(const Constructeur&) = delete;

    void StartObject() {
        // The object's names are guessed from the last object that closed at
        // its depth: a list's rows, a row's inner objects. The object it is
        // in waits with its own guess.
        ouverts_.push_back(ouvert_);
        Mot* attendue = profondeur_ < dernieres_.size() ? dernieres_[profondeur_] : nullptr;
        ouvert_ = {attendue, nullptr, nullptr, attendue != nullptr};
        if (attendue) {
            ouvert_.suivant = attendue + detail::kFormeNoms;
            ouvert_.fin = ouvert_.suivant + attendue[0];
        }
        ++profondeur_;
    }
    void StartArray() { ++profondeur_; }
    // The name the open object's next member is guessed to have (see
    // StartObject), as it stands in the text's packed front; nullptr when
    // there is no guess. The reader compares it with the text ahead and,
    // when they agree, takes it with KeyAttendue without reading the name.
    const Mot* attendue() const {
        return ouvert_.suivant < ouvert_.fin ? ouvert_.suivant : nullptr;
    }
    std::string_view vue(Mot m) const { return doc_.vue(m); }
    void KeyAttendue(const Mot* nom) {
        noms_.push_back(*nom);
        ++ouvert_.suivant;
    }
    // True when the name's bytes, just written at the end of the text's
    // packed front, are kept; false when a name met before stands for it.
    bool Key(const char* debut, size_t longueur) {
        const std::string_view nom(debut, longueur);
        const Mot* devine = attendue();
        // The guess goes on by position: the next name is compared with the
        // guess's next one, whatever this one was.
        if (devine) ++ouvert_.suivant;
        if (devine && egaux(doc_.vue(*devine), nom)) {
            noms_.push_back(*devine);
            return false;
        }
        ouvert_.devinee = false;
        Mot& connu = noms_connus_[hacher(nom) % noms_connus_.size()];
        if (connu != 0 && egaux(doc_.vue(connu), nom)) {
            noms_.push_back(connu);
            return false;
        }
        const Mot m = doc_.texte(debut, longueur);
        connu = m;
        noms_.push_back(m);
        return true;
    }
    void String(const char* debut, size_t longueur) {
        valeurs_.push_back(doc_.texte(debut, longueur));
    }
    bool Null() { return pousser(detail::mot(detail::eNul, Mot{0})); }
    bool Bool(bool b) { return pousser(detail::mot(b ? detail::eVrai : detail::eFaux, Mot{0})); }
    bool Int64(std::int64_t v) { return pousser(doc_.entier(v)); }
    bool Uint64(std::uint64_t v) { return pousser(doc_.naturel(v)); }
    bool Double(double d) { return pousser(doc_.reel(d)); }

    void EndArray(size_t n) {
        --profondeur_;
        if (n == 0) {
            valeurs_.push_back(detail::mot(detail::eTableau, Mot{0}));
            return;
        }
        Mot* bloc = doc_.arene.allouer(1 + n);
        bloc[0] = n;
        const size_t debut = valeurs_.size() - n;
        std::memcpy(bloc + 1, valeurs_.data() + debut, n * sizeof(Mot));
        valeurs_.resize(debut);
        if (n >= kGrand) valeurs_.rendre();
        valeurs_.push_back(detail::mot(detail::eTableau, bloc));
    }

    void EndObject(size_t n) {
        // An object whose names were all its guess's, as many, has its form.
        Mot* f = ouvert_.devinee && ouvert_.suivant == ouvert_.fin ? ouvert_.attendue : nullptr;
        ouvert_ = ouverts_.back();
        ouverts_.pop_back();
        --profondeur_;
        if (n == 0) {
            valeurs_.push_back(detail::mot(detail::eObjet, Mot{0}));
            return;
        }
        Mot* bloc = doc_.arene.allouer(1 + n);
        const size_t debut = valeurs_.size() - n;
        std::memcpy(bloc + 1, valeurs_.data() + debut, n * sizeof(Mot));
        valeurs_.resize(debut);
        if (n >= kGrand) valeurs_.rendre();
        const size_t premier = noms_.size() - n;
        if (!f) f = forme(noms_.data() + premier, n, bloc);
        bloc[0] = reinterpret_cast<Mot>(f);
        noms_.resize(premier);
        if (n >= kGrand) noms_.rendre();
        if (profondeur_ >= dernieres_.size()) dernieres_.resize(profondeur_ + 1, nullptr);
        dernieres_[profondeur_] = f;
        valeurs_.push_back(detail::mot(detail::eObjet, bloc));
    }

    Mot racine() const { return valeurs_.back(); }

  private:
    static constexpr size_t kGarde = 16 * 1024;  // words
    // A container of this many values or more gives its stacks' pages back.
    static constexpr size_t kGrand = 64 * 1024;

    // An open object's guess: the form, its next name and its end.
    struct Ouvert {
        Mot* attendue;
        const Mot* suivant;
        const Mot* fin;
        bool devinee;  // every name so far the guess's
    };

    bool pousser(Mot m) {
        valeurs_.push_back(m);
        return true;
    }

    // Names are short: compared a word at a time, inline. Both stand in the
    // reply's text, whose NUL ends its buffer: a word is read past a name
    // only while it stays before that end.
    bool egaux(std::string_view a, std::string_view b) const {
        const size_t n = a.size();
        if (n != b.size()) return false;
        if (n == 0) return true;
        if (n > 16) return std::memcmp(a.data(), b.data(), n) == 0;
        auto mot = [](const char* p) {
            std::uint64_t m;
            std::memcpy(&m, p, sizeof m);
            return m;
        };
        if (n > 8)
            return mot(a.data()) == mot(b.data()) &&
                   mot(a.data() + n - 8) == mot(b.data() + n - 8);
        const char* fin = doc_.tampon.data() + doc_.tampon.size() + 1;
        // The name's bytes are the word's low ones on a little-endian system.
        if (std::endian::native == std::endian::little && a.data() + 8 <= fin &&
            b.data() + 8 <= fin)
            return ((mot(a.data()) ^ mot(b.data())) << (64 - 8 * n)) == 0;
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // A name's length and first eight bytes.
    static std::uint64_t hacher(std::string_view nom) {
        std::uint64_t debut = 0;
        std::memcpy(&debut, nom.data(), std::min<size_t>(nom.size(), sizeof debut));
        const std::uint64_t h = debut ^ (static_cast<std::uint64_t>(nom.size()) << 56);
        return (h * 0x9E3779B97F4A7C15ull) >> 40;
    }

    static bool memes(const Mot* forme, const Mot* noms, size_t n) {
        return forme[0] == n &&
               std::memcmp(forme + detail::kFormeNoms, noms, n * sizeof(Mot)) == 0;
    }

    // The form of an object with these names, met before or new (kept with
    // `bloc`, its first object). Equal names are mostly equal words (see
    // Key); two objects whose equal names are not get two forms, which costs
    // memory only.
    Mot* forme(const Mot* noms, size_t n, Mot* bloc) {
        for (Mot* f : recentes_)
            if (f && memes(f, noms, n)) return f;
        std::uint64_t h = n;
        for (size_t i = 0; i < n; ++i) h = (h ^ noms[i]) * 0x100000001B3ull;
        auto [it, nouveau] = formes_.try_emplace(h, nullptr);
        Mot* f = nullptr;
        if (!nouveau && memes(it->second, noms, n)) {
            f = it->second;
        } else {
            f = doc_.arene.allouer(detail::kFormeNoms + n);
            f[0] = n;
            f[1] = reinterpret_cast<Mot>(bloc);
            std::memcpy(f + detail::kFormeNoms, noms, n * sizeof(Mot));
            if (nouveau) it->second = f;
            ++doc_.formes;
        }
        recentes_[prochaine_++ % recentes_.size()] = f;
        return f;
    }

    // The thread's two stacks, kept from one parse to the next (reached once
    // per parse: a thread_local is found again at each use).
    template <int>
    static Pile& pile() {
        thread_local Pile p;
        return p;
    }
    // The open objects and the last form of each depth, kept so too.
    template <typename T>
    static std::vector<T>& garde() {
        thread_local std::vector<T> v;
        return v;
    }

    detail::Document& doc_;
    Pile& valeurs_;
    Pile& noms_;
    std::unordered_map<std::uint64_t, Mot*> formes_;
    std::array<Mot*, 4> recentes_{};
    size_t prochaine_ = 0;
    size_t profondeur_ = 0;
    Ouvert ouvert_{};               // the innermost open object's
    std::vector<Ouvert>& ouverts_;  // those of the objects it is in
    std::vector<Mot*>& dernieres_;  // the last form closed at each depth
    std::array<Mot, 256> noms_connus_{};
};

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
    Lecteur(char* texte, size_t taille) : p_(texte), fin_(texte + taille), ecrit_(texte) {}

    // The bytes at the text's front that its strings take once it is read.
    size_t tasses(const char* texte) const { return static_cast<size_t>(ecrit_ - texte); }

    bool lire(Constructeur& d) {
        struct Niveau {
            size_t compte;  // values before the last comma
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
                const size_t compte = n.compte + 1;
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
    bool cle(Constructeur& d) {
        if (*p_ != '"') return false;
        if (const Mot* m = d.attendue(); m && nomAttendu(d.vue(*m))) {
            d.KeyAttendue(m);
        } else {
            const char* debut = nullptr;
            size_t longueur = 0;
            if (!chaine(debut, longueur)) return false;
            if (!d.Key(debut, longueur)) ecrit_ = const_cast<char*>(debut);
        }
        blancs();
        if (*p_ != ':') return false;
        ++p_;
        return true;
    }

    // True, past the name's closing quote, when the text ahead is the
    // opening quote, the bytes of `nom`, none of them a quote, a backslash or
    // a control character, and the closing quote: a name written plainly,
    // which reads as `nom`. The text is left as it was otherwise.
    bool nomAttendu(std::string_view nom) {
        const char* r = p_ + 1;
        const size_t n = nom.size();
        if (static_cast<size_t>(fin_ - r) < n + 1 || r[n] != '"') return false;
        auto charger = [](const char* q) {
            std::uint64_t m;
            std::memcpy(&m, q, sizeof m);
            return m;
        };
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            const std::uint64_t a = charger(r + i);
            if (a != charger(nom.data() + i) || speciaux(a)) return false;
        }
        if (i < n) {
            // The last few bytes: a whole word when both stay before the
            // text's NUL (the name's bytes being the word's low ones), else
            // one by one.
            const size_t k = n - i;
            if (std::endian::native == std::endian::little && r + i + 8 <= fin_ + 1 &&
                nom.data() + i + 8 <= fin_ + 1) {
                const std::uint64_t a = charger(r + i);
                const std::uint64_t garder = ~std::uint64_t{0} >> (64 - 8 * k);
                if (((a ^ charger(nom.data() + i)) & garder) != 0 || (speciaux(a) & garder))
                    return false;
            } else {
                for (; i < n; ++i)
                    if (r[i] != nom[i] || special(r[i])) return false;
            }
        }
        p_ = const_cast<char*>(r + n + 1);
        return true;
    }

    bool scalaire(Constructeur& d) {
        switch (*p_) {
            case '"': {
                const char* debut = nullptr;
                size_t longueur = 0;
                if (!chaine(debut, longueur)) return false;
                d.String(debut, longueur);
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

    // A string from its opening quote, decoded at the end of the text's
    // packed front (`ecrit_`), which the strings before it took: each string
    // lands where the last one ended, never past where it stood, as every
    // string drops at least its quotes and the decoded text is never longer
    // than what it was written with; so writing stays behind reading, and
    // once the text is read its strings stand at its front, in their order,
    // without what the tree now says (punctuation, numbers, white space).
    bool chaine(const char*& debut, size_t& longueur) {
        // Read and written through locals: a store through a char pointer
        // could change any member, which would then be read again each time.
        char* p = p_ + 1;
        char* ecrit = ecrit_;
        const char* const fin = fin_;
        debut = ecrit;
        for (;;) {
            for (;;) {
#if defined(__SSE2__)
                // Sixteen bytes at a time while sixteen are left before the
                // NUL, as below for eight.
                if (fin - p >= 16) {
                    const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                    const __m128i controle = _mm_cmpeq_epi8(_mm_max_epu8(bloc, _mm_set1_epi8(0x1F)),
                                                            _mm_set1_epi8(0x1F));
                    const __m128i marques =
                        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bloc, _mm_set1_epi8('"')),
                                                  _mm_cmpeq_epi8(bloc, _mm_set1_epi8('\\'))),
                                     controle);
                    if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(marques))) {
                        const size_t k = static_cast<size_t>(__builtin_ctz(m));
                        if (p - ecrit >= 16)
                            _mm_storeu_si128(reinterpret_cast<__m128i*>(ecrit), bloc);
                        else
                            for (size_t i = 0; i < k; ++i) ecrit[i] = p[i];
                        ecrit += k;
                        p += k;
                        break;
                    }
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(ecrit), bloc);
                    ecrit += 16;
                    p += 16;
                    continue;
                }
#endif
                // Eight bytes at a time while eight are left before the NUL;
                // the last few one at a time, up to the NUL at the latest.
                if (fin - p < 8) {
                    while (!special(*p)) *ecrit++ = *p++;
                    break;
                }
                std::uint64_t mot;
                std::memcpy(&mot, p, sizeof mot);
                if (const std::uint64_t m = speciaux(mot)) {
                    const size_t k = static_cast<size_t>(__builtin_ctzll(m)) / 8;
                    // The bytes before the quote or backslash: the whole word
                    // when the front is far enough behind not to write over
                    // it, else one by one.
                    if (p - ecrit >= 8)
                        std::memcpy(ecrit, &mot, sizeof mot);
                    else
                        for (size_t i = 0; i < k; ++i) ecrit[i] = p[i];
                    ecrit += k;
                    p += k;
                    break;
                }
                // The eight bytes were read: writing them over themselves,
                // when the front is that close, loses nothing.
                std::memcpy(ecrit, &mot, sizeof mot);
                ecrit += 8;
                p += 8;
            }
            if (*p == '"') {
                p_ = p + 1;
                ecrit_ = ecrit;
                longueur = static_cast<size_t>(ecrit - debut);
                return true;
            }
            p_ = p;
            if (*p != '\\' || !echappement(ecrit)) return false;
            p = p_;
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
    bool nombre(Constructeur& d) {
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
    char* ecrit_;
    std::array<Retenu, 4> retenus_{};
    size_t prochainRetenu_ = 0;
};

// ---- packing the text ----

// Once read, a reply's strings stand at the front of its text (see
// Lecteur::chaine), and the rest of the buffer holds nothing the document
// reads: when that rest spans enough pages, they go back to the system
// (madvise), the string keeping its size and its buffer. Those pages read as
// zeros if anything touches them again (the heap, when the string goes), so
// nothing may read the text past its front: only the views' texts and names
// do, and they all stand there. Below that size the tail stays, as a small
// reply's text is soon let go of, and giving back its pages would only make
// the next reply's buffer fault them in again.
constexpr size_t kRendre = size_t{256} << 10;

void tasser(detail::Document& doc, size_t tasses) {
    doc.tasses = tasses;
    char* const base = doc.tampon.data();
    if (const size_t rendus =
            detail::rendrePages(base + tasses, base + doc.tampon.capacity(), kRendre))
        doc.rendus = rendus;
}

}  // namespace

ReponseServeur::ReponseServeur(std::string_view texte) : ReponseServeur(std::string(texte)) {}

ReponseServeur::ReponseServeur(std::string&& texte) : ReponseServeur() {
    detail::Document& document = *detail::document(document_);
    document.tampon = std::move(texte);
    std::string& tampon = document.tampon;
    // The buffer stays where it is for the document's life.
    document.debutTexte = tampon.data();
    // A NUL byte in the text is never valid JSON: the reader stops at it.
    Lecteur lecteur(tampon.data(), tampon.size());
    bool lu = false;
    {
        Constructeur constructeur(document);
        lu = lecteur.lire(constructeur);
        if (lu) document.racine = constructeur.racine();
    }
    if (!lu) {
        // Drop whatever the failed parse left in the tree.
        document.arene.vider();
        std::string().swap(tampon);
        document.debutTexte = tampon.data();
        return;
    }
    document.valide = true;
    tasser(document, lecteur.tasses(tampon.data()));
}

detail::Bilan detail::bilan(const ReponseServeur& reponse) {
    const Document& d = *document(reponse.document_);
    Bilan b;
    b.tampon = d.tampon.data();
    b.texte = d.tampon.size();
    b.capacite = d.tampon.capacity();
    b.tasses = d.tasses;
    b.rendus = d.rendus;
    b.motsArbre = d.arene.mots();
    b.octetsArbre = d.arene.octets();
    b.formes = d.formes;
    return b;
}

bool ReponseServeur::valide() const {
    return detail::document(document_)->valide;
}

Valeur ReponseServeur::racine() const {
    detail::Document* document = detail::document(document_);
    if (!document->valide) return Valeur();
    return Valeur(document_, &document->racine);
}

}  // namespace common
