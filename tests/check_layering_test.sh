#!/usr/bin/env bash
# The layering check (scripts/check-layering.sh) on a copy of the source
# tree: the copy as it is passes; the same copy with one include planted in
# each of several files against the layering fails, and names every planted
# line; the includes the layering allows, planted the same way, are not named.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
check="$source_dir/scripts/check-layering.sh"
copie=$(mktemp -d)
trap 'rm -rf "$copie"' EXIT

for d in engine common shell town warfare market social guidance tests; do
  cp -r "$source_dir/$d" "$copie/$d"
done

echec=0
if ! sortie=$(bash "$check" "$copie"); then
  echo "FAIL: the unchanged copy is refused:"
  echo "$sortie"
  exit 1
fi

# Appends `include` to `file` of the copy and prints "file:line" of it.
planter() {
  local fichier=$1 ligne=$2
  printf '%s\n' "$ligne" >>"$copie/$fichier"
  echo "$fichier:$(wc -l <"$copie/$fichier")"
}

refuses=()
acceptes=()
# An area including an area it does not build on, directly or by a relative path.
refuses+=("$(planter town/chantier.cpp '#include "market/marche.hpp"')")
refuses+=("$(planter town/extended_flycam.cpp '#include "warfare/combat.hpp"')")
refuses+=("$(planter social/pacte.cpp '#include "town/chantier.hpp"')")
refuses+=("$(planter market/marche.cpp '#include "../warfare/combat.hpp"')")
refuses+=("$(planter guidance/tutoriel.cpp '#include "social/pacte.hpp"')")
# engine/ including what lies above it, or a backend.
refuses+=("$(planter engine/core/scene.cpp '#include "common/requete.hpp"')")
refuses+=("$(planter engine/ui/text.hpp '#include "shell/header.hpp"')")
refuses+=("$(planter engine/world/physics_world.cpp '#include "engine/backends/curl/curl_transport.hpp"')")
# common/ including shell/ or an area; shell/ including an area.
refuses+=("$(planter common/requete.cpp '#include "shell/header.hpp"')")
refuses+=("$(planter common/champs.hpp '#include "town/chantier.hpp"')")
refuses+=("$(planter shell/header.cpp '#include "town/chantier.hpp"')")
refuses+=("$(planter shell/list_view/table_view.cpp '#include "../../social/pacte.hpp"')")
# The same in angle brackets, which the compiler finds from the source root.
refuses+=("$(planter town/chantier.cpp '#include <market/marche.hpp>')")
refuses+=("$(planter engine/core/scene.cpp '#include <common/requete.hpp>')")
refuses+=("$(planter common/requete.cpp '#include <shell/header.hpp>')")
refuses+=("$(planter engine/ui/text.hpp '#include <engine/backends/curl/curl_transport.hpp>')")
# The libraries, outside the files they belong to, in either form.
refuses+=("$(planter common/requete.cpp '#include <rapidjson/document.h>')")
refuses+=("$(planter shell/header.cpp '#include <httplib.h>')")
refuses+=("$(planter engine/world/physics_world.hpp '#include <btBulletDynamicsCommon.h>')")
refuses+=("$(planter town/chantier.cpp '#include <DetourCrowd.h>')")
refuses+=("$(planter engine/ui/text.cpp '#include <SDL.h>')")
refuses+=("$(planter warfare/combat.cpp '#include <curl/curl.h>')")
refuses+=("$(planter social/pacte.cpp '#include "httplib.h"')")
# What the layering allows.
acceptes+=("$(planter warfare/combat.cpp '#include "town/chantier.hpp"')")
acceptes+=("$(planter guidance/tutoriel.cpp '#include "town/chantier.hpp"')")
acceptes+=("$(planter social/pacte.cpp '#include "shell/list_view/ligne_texte.hpp"')")
acceptes+=("$(planter shell/header.cpp '#include "common/requete.hpp"')")
acceptes+=("$(planter engine/backends/curl/curl_transport.cpp '#include "engine/core/scene.hpp"')")
acceptes+=("$(planter tests/loopback/standin_test.cpp '#include <httplib.h>')")
acceptes+=("$(planter market/marche.cpp '#include <town/chantier.hpp>')")
acceptes+=("$(planter common/requete.cpp '#include <engine/core/scene.hpp>')")
acceptes+=("$(planter engine/core/scene.cpp '#include <string>')")
acceptes+=("$(planter town/chantier.cpp '#include <glm/glm.hpp>')")

set +e
sortie=$(bash "$check" "$copie")
rc=$?
set -e
if ((rc != 1)); then
  echo "FAIL: the planted copy gave exit code $rc, not 1"
  echec=1
fi
for place in "${refuses[@]}"; do
  if ! grep -q "^$place: " <<<"$sortie"; then
    echo "FAIL: $place is not refused"
    echec=1
  fi
done
for place in "${acceptes[@]}"; do
  if grep -q "^$place: " <<<"$sortie"; then
    echo "FAIL: $place is refused, though the layering allows it"
    echec=1
  fi
done
if ((echec)); then
  echo "--- the check said:"
  echo "$sortie"
  exit 1
fi
echo "the layering check refuses each of ${#refuses[@]} planted includes and allows ${#acceptes[@]}"
