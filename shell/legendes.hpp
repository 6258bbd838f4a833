#pragma once
// Légendes: the captions of the buttons that nothing else captions, and the
// placeholders of the pictures that have no image file, read from the
// resource "legendes" and applied by object name to the assembled scene.
//
// One entry a line; '#' starts a comment line; words are separated by spaces:
//   bouton <object> <caption...>        a button's caption
//   image  <object> <kind> <label...>   an image's placeholder; on an object
//                                       that holds a text instead, an icon
//                                       beside the text
//   sprite <sprite> <kind> <label...>   the placeholder of a named sprite,
//                                       whichever image shows it
// Kinds: croix (a red cross), portrait (a framed initial), verrou, palier,
// bois, terre, pierre, nourriture (a disc in the colour of the kind).
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/placeholder.hpp"

namespace engine {
class Log;
class Object;
class Scene;
}  // namespace engine

namespace shell {

struct Legendes {
    std::map<std::string, std::string> boutons;          // object name -> caption
    std::map<std::string, engine::Placeholder> images;   // object name -> placeholder
    std::map<std::string, engine::Placeholder> sprites;  // sprite name -> placeholder
};

// Reads the entries of the text. A line that is not an entry is skipped with
// a warning naming its line number; a later entry for the same name wins.
Legendes lireLegendes(std::string_view texte, engine::Log* log);

// Applies the entries to every object under `racine`, active or not: a button
// whose caption is empty or its own object name gets the caption (a caption
// that something else wrote stays); an image gets its placeholder. The sprite
// entries go to the scene's SpritePlaceholders. Returns how many objects
// changed.
int appliquerLegendes(engine::Scene& scene, engine::Object& racine, const Legendes& legendes);

// The main scene's call: reads the resource "legendes" through the scene's
// resources and applies it to the whole scene; without the resource, a
// warning and nothing else.
void appliquerLegendes(engine::Scene& scene);

}  // namespace shell
