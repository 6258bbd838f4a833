#!/usr/bin/env bash
# Checks every #include of the source tree against the layering of
# docs/design/ARCHITECTURE.md ("Layers and folders"), and fails on the first
# run that finds a breach, listing each one as file:line. The rules:
#   - engine/ includes only engine/, and only engine/backends/ includes
#     engine/backends/;
#   - common/ includes engine/ and common/; shell/ those and shell/;
#   - an area folder (town, warfare, market, social, guidance) includes
#     engine/, common/, shell/, itself, and of the other areas only those it
#     builds on: warfare, the market and guidance the town;
#   - RapidJSON only in the reply document's .cpp (common/reponse_serveur.cpp);
#     cpp-httplib only in standin/ and the loopback tests (tests/loopback/);
#     Bullet and Recast/Detour only in engine/world/*.cpp; libcurl, SDL,
#     OpenGL and Dear ImGui only in engine/backends/ and its tests
#     (tests/backends/).
# app/, standin/, tests/, fuzz/ and bench/ assemble or exercise the layers and
# may include any of them. A header of the tree counts in either form,
# "town/chantier.hpp" or <town/chantier.hpp>.
#
# Usage: scripts/check-layering.sh [ROOT]   (ROOT: the source tree, by default
# the one this script is in). Exit 0 when clean, 1 on a breach.
set -euo pipefail

racine=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$racine"

dossiers=()
for d in engine common shell town warfare market social guidance app standin tests fuzz bench; do
  [[ -d $d ]] && dossiers+=("$d")
done
if ((${#dossiers[@]} == 0)); then
  echo "check-layering: no source folder under $racine" >&2
  exit 2
fi

# The layer a path belongs to, in $couche: engine/backends apart from the
# rest of engine/. (Functions set a variable rather than print, so that the
# loop below starts no process per include.)
couche_de() {
  case $1 in
    engine/backends/*) couche=backends ;;
    engine/*) couche=engine ;;
    */*) couche=${1%%/*} ;;
    *) couche=racine ;;
  esac
}

# What a layer may include of the project's own folders, in $permis.
permis_de() {
  case $1 in
    engine) permis=" engine " ;;
    backends) permis=" engine backends " ;;
    common) permis=" engine common " ;;
    shell) permis=" engine common shell " ;;
    town | social) permis=" engine common shell $1 " ;;
    warfare | market | guidance) permis=" engine common shell $1 town " ;;
    *) permis="*" ;;
  esac
}

# A path made plain, in $chemin: "a/./b/../c" is "a/c".
normaliser() {
  local IFS=/ part
  local -a sortie=()
  for part in $1; do
    case $part in
      "" | .) ;;
      ..) ((${#sortie[@]})) && unset 'sortie[${#sortie[@]}-1]' ;;
      *) sortie+=("$part") ;;
    esac
  done
  chemin="${sortie[*]}"
}

motif='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
fautes=0
faute() {
  echo "$1:$2: includes $3: $4"
  fautes=$((fautes + 1))
}

mapfile -d '' fichiers < <(find "${dossiers[@]}" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.inl' \) -print0 | sort -z)

while IFS= read -r ligne; do
  [[ $ligne =~ $motif ]] || continue
  fichier=${BASH_REMATCH[1]}
  n=${BASH_REMATCH[2]}
  forme=${BASH_REMATCH[3]}
  inclus=${BASH_REMATCH[4]}
  # The project's own header, in either form: as the compiler looks, a
  # quoted one beside the including file first, then (both forms) from the
  # source root, which every library has on its include path. An include
  # found nowhere in the tree is a system or library header.
  chemin=
  if [[ $forme == '"' ]]; then
    normaliser "${fichier%/*}/$inclus"
    [[ -e $chemin ]] || normaliser "$inclus"
  else
    normaliser "$inclus"
  fi
  [[ $inclus != /* && -e $chemin ]] || chemin=
  if [[ -n $chemin ]]; then
    couche_de "$fichier"
    source_couche=$couche
    permis_de "$source_couche"
    [[ $permis == "*" ]] && continue
    couche_de "$chemin"
    [[ $couche == racine ]] && continue
    if [[ $permis != *" $couche "* ]]; then
      faute "$fichier" "$n" "$chemin" "$source_couche/ may not include $couche/"
    fi
    continue
  fi
  # A library's header, as it was written.
  [[ $forme == '"' ]] && vu="\"$inclus\"" || vu="<$inclus>"
  case $inclus in
    rapidjson/*)
      [[ $fichier == common/reponse_serveur.cpp ]] ||
        faute "$fichier" "$n" "$vu" "RapidJSON belongs to common/reponse_serveur.cpp alone" ;;
    httplib.h)
      [[ $fichier == standin/* || $fichier == tests/loopback/* ]] ||
        faute "$fichier" "$n" "$vu" "cpp-httplib belongs to standin/ and tests/loopback/" ;;
    btBulletDynamicsCommon.h | btBulletCollisionCommon.h | Bullet*/* | LinearMath/* | bullet/* | \
      Recast*.h | Detour*.h | DetourCrowd/* | recastnavigation/*)
      [[ $fichier == engine/world/*.cpp && $fichier != engine/world/*/* ]] ||
        faute "$fichier" "$n" "$vu" "Bullet and Recast/Detour belong to engine/world/*.cpp" ;;
    curl/* | SDL*.h | SDL2/* | GL/* | GLES*/* | EGL/* | imgui*.h | imgui/*)
      [[ $fichier == engine/backends/* || $fichier == tests/backends/* ]] ||
        faute "$fichier" "$n" "$vu" "libcurl, SDL, OpenGL and Dear ImGui belong to engine/backends/" ;;
  esac
done < <(grep -nHE '^[[:space:]]*#[[:space:]]*include' "${fichiers[@]}")

if ((fautes)); then
  echo "check-layering: $fautes include(s) against the layering (docs/design/ARCHITECTURE.md, \"Layers and folders\")"
  exit 1
fi
echo "check-layering: ${#fichiers[@]} files, every include within the layering"
