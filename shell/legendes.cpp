/*
 * Parses a line-based text of captions and placeholder pictures, then writes them into a tree of
 * scene objects. lireLegendes() cuts the lines into words with mots() and fills three maps;
 * Application walks the tree from the top and looks each object's name up in two of them, while
 * the third goes to a system of the scene. The overload that takes only the scene chains these
 * steps. Objects must exist before the walk, and captions written by other code should too, since
 * the text already on a button decides whether it is changed.
 */
#include "shell/legendes.hpp"

#include <array>
#include <sstream>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/services/resources.hpp"
#include "engine/ui/builder.hpp"
#include "engine/ui/sprite_placeholders.hpp"

namespace shell {

namespace {

using Forme = engine::Placeholder::Shape;

// What the kind word of an entry selects: a shape and a colour. The label drawn with them comes
// from the entry itself.
struct Genre {
    std::string_view nom;
    Forme forme;
    glm::vec4 couleur;
};

// The colours are those the players know the resources by.
constexpr std::array<Genre, 8> kGenres{{
    {"croix", Forme::Cross, {0.86f, 0.16f, 0.13f, 1.0f}},
    {"portrait", Forme::Initial, {0.90f, 0.74f, 0.38f, 1.0f}},
    {"verrou", Forme::Round, {0.55f, 0.55f, 0.58f, 1.0f}},
    {"palier", Forme::Round, {0.93f, 0.72f, 0.20f, 1.0f}},
    {"bois", Forme::Round, {0.62f, 0.40f, 0.20f, 1.0f}},
    {"terre", Forme::Round, {0.80f, 0.45f, 0.25f, 1.0f}},
    {"pierre", Forme::Round, {0.66f, 0.68f, 0.72f, 1.0f}},
    {"nourriture", Forme::Round, {0.45f, 0.72f, 0.25f, 1.0f}},
}};

// The pointer leads into the constant table, so it stays valid after the call. Case counts in the
// comparison, and an unlisted kind gives null, which lireLegendes() turns into a warning.
const Genre* genre(std::string_view nom) {
    for (const Genre& g : kGenres)
        if (g.nom == nom) return &g;
    return nullptr;
}

// The line's words; the last one keeps the rest of the line, its inner
// spaces as they are.
std::vector<std::string> mots(std::string_view ligne, size_t combien) {
    std::vector<std::string> out;
    size_t i = 0;
    // For "bouton Fermer Tout  effacer " and a limit of 3, this gives "bouton", "Fermer" and "Tout
    // effacer". A line with fewer words gives a shorter vector, so callers check the size before
    // indexing.
    while (out.size() < combien) {
        while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t')) ++i;
        if (i == ligne.size()) break;
        size_t fin = i;
        if (out.size() + 1 == combien) {
            fin = ligne.size();
            while (fin > i && (ligne[fin - 1] == ' ' || ligne[fin - 1] == '\t')) --fin;
        } else {
            while (fin < ligne.size() && ligne[fin] != ' ' && ligne[fin] != '\t') ++fin;
        }
        out.emplace_back(ligne.substr(i, fin - i));
        i = fin;
    }
    return out;
}

void avertir(engine::Log* log, int numero, const std::string& raison) {
    if (log) log->warning("legendes line " + std::to_string(numero) + ": " + raison + "; skipped");
}

// Roughly the width of a label at the size the header uses, in canvas pixels.
float largeurLibelle(const std::string& texte) {
    // UTF-8 continuation bytes are left out so that an accented letter counts once: "blé" has four
    // bytes but three letters, hence 22.5 pixels.
    size_t lettres = 0;
    for (unsigned char c : texte)
        if ((c & 0xC0) != 0x80) ++lettres;
    return 7.5f * static_cast<float>(lettres);
}

// An upper or lower anchor at the left or centre keeps its height and only changes side.
engine::TextAnchor aDroite(engine::TextAnchor a) {
    switch (a) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::UpperCenter:
            return engine::TextAnchor::UpperRight;
        case engine::TextAnchor::LowerLeft:
        case engine::TextAnchor::LowerCenter:
            return engine::TextAnchor::LowerRight;
        default:
            return engine::TextAnchor::MiddleRight;
    }
}

// The state of one walk. `changes` adds up over the whole tree, and an object with an entry in
// both maps can add two.
struct Application {
    engine::Scene& scene;
    const Legendes& legendes;
    int changes = 0;

    void bouton(engine::Object& o, engine::Button& b, const std::string& legende) {
        engine::Text* texte = engine::ui::captionOf(b);
        if (!texte) {
            texte = &engine::ui::text(scene, o, "Text", engine::ui::fill(4), "", 13);
            texte->alignment = engine::TextAnchor::MiddleCenter;
        }
        // A text equal to the object's name counts as no caption yet. One created just above is
        // empty and passes as well.
        if (!texte->text.empty() && texte->text != o.name()) return;
        texte->text = legende;
        // A button that shows a figure of its own (a count) keeps it on the
        // left; the caption goes to the right.
        for (size_t i = 0; i < o.childCount(); ++i) {
            // The caption's own object is excluded; otherwise a caption held by a direct child
            // would pass for a figure and push itself to the right.
            engine::Object* enfant = o.child(i);
            if (enfant->getComponent<engine::Text>() && enfant != &texte->object())
                texte->alignment = engine::TextAnchor::MiddleRight;
        }
        ++changes;
    }

    void image(engine::Object& o, const engine::Placeholder& p) {
        if (auto* img = o.getComponent<engine::Image>()) {
            img->placeholder = p;
            ++changes;
            return;
        }
        // A figure with no picture of its own: an icon at its left, the
        // figure moved to the right of its rectangle.
        auto* texte = o.getComponent<engine::Text>();
        // An object with neither image nor text is left alone. An "Icone" already there marks an
        // earlier pass, so applying the entries again adds no second icon.
        if (!texte || o.find("Icone")) return;
        // The label's estimated width plus 26 pixels: "Bois" gives 26 + 4 x 7.5 = 56.
        const float largeur = 26.0f + largeurLibelle(p.label);
        engine::Image& icone = engine::ui::image(
            scene, o, "Icone",
            engine::ui::Placement{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {largeur, 0}});
        icone.raycastTarget = false;
        icone.placeholder = p;
        texte->alignment = aDroite(texte->alignment);
        ++changes;
    }

    // A caption entry needs both the name and a Button on the object; a picture entry goes by name
    // alone, and image() then decides what the object can take.
    void parcourir(engine::Object& o) {
        if (auto* b = o.getComponent<engine::Button>())
            if (auto it = legendes.boutons.find(o.name()); it != legendes.boutons.end())
                bouton(o, *b, it->second);
        if (auto it = legendes.images.find(o.name()); it != legendes.images.end())
            image(o, it->second);
        // Children added above (a caption, an icon) are walked too; they
        // match no entry.
        for (size_t i = 0; i < o.childCount(); ++i) parcourir(*o.child(i));
    }
};

}  // namespace

Legendes lireLegendes(std::string_view texte, engine::Log* log) {
    Legendes out;
    std::istringstream lignes{std::string(texte)};
    std::string ligne;
    int numero = 0;
    while (std::getline(lignes, ligne)) {
        ++numero;
        // getline cuts at the line feed only, so with CRLF endings the carriage return would stay
        // and end up in the caption or label.
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        // With a limit of 1 the whole trimmed line comes back as one word, enough to spot a blank
        // line or a '#', even an indented one.
        std::vector<std::string> premiers = mots(ligne, 1);
        if (premiers.empty() || premiers[0][0] == '#') continue;
        // A limit of 2 splits the first word from the rest. The test above has shown that there is
        // one, so index 0 exists.
        const std::string mot = mots(ligne, 2)[0];
        if (mot == "bouton") {
            std::vector<std::string> m = mots(ligne, 3);
            if (m.size() < 3) {
                avertir(log, numero, "a button needs an object name and a caption");
                continue;
            }
            out.boutons[m[1]] = m[2];
        } else if (mot == "image" || mot == "sprite") {
            std::vector<std::string> m = mots(ligne, 4);
            if (m.size() < 4) {
                avertir(log, numero, "a picture needs a name, a kind and a label");
                continue;
            }
            const Genre* g = genre(m[2]);
            if (!g) {
                avertir(log, numero, "unknown kind \"" + m[2] + "\"");
                continue;
            }
            (mot == "image" ? out.images : out.sprites)[m[1]] =
                engine::Placeholder{g->forme, g->couleur, m[3]};
        } else {
            avertir(log, numero, "unknown entry \"" + mot + "\"");
        }
    }
    return out;
}

int appliquerLegendes(engine::Scene& scene, engine::Object& racine, const Legendes& legendes) {
    if (!legendes.sprites.empty()) {
        auto* sprites = scene.system<engine::SpritePlaceholders>();
        // The system is added only when there are sprite entries and the scene has none yet; a
        // later call finds it again.
        if (!sprites) sprites = &scene.addSystem<engine::SpritePlaceholders>();
        for (const auto& [nom, p] : legendes.sprites) sprites->set(nom, p);
    }
    Application a{scene, legendes};
    a.parcourir(racine);
    return a.changes;
}

void appliquerLegendes(engine::Scene& scene) {
    const engine::Resources* resources = scene.services().resources;
    // A scene without a resource service and a service without this text both end as nullopt, and
    // so in the same warning.
    std::optional<std::string> texte = resources ? resources->text("legendes") : std::nullopt;
    if (!texte) {
        scene.log().warning("no captions: the resource legendes is missing");
        return;
    }
    appliquerLegendes(scene, scene.root(), lireLegendes(*texte, &scene.log()));
}

}  // namespace shell
