#!/usr/bin/env bash
# The game's layers, checked on its includes. The story sits on top: nothing below it (the AI,
# the props, the entities, the player, the floor, the world, the factory) includes a sequence
# or a story character; bodies raise story signals and read story settings instead. The AI core serves
# every AI room, so it includes none of them. The entities know of the AI only its controller
# base. This fails naming the rule and the includes that break it.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"

fail=0
check() { # <rule> <files (ERE on the path)> <forbidden includes (ERE)> [<allowed among them (ERE)>]
  local hits
  hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' game 2>/dev/null |
         grep -E "^($2)[^:]*:" |
         grep -E "#[[:space:]]*include[[:space:]]*\"($3)\"" |
         grep -vE "#[[:space:]]*include[[:space:]]*\"(${4:-^$})\"")
  if [ -n "$hits" ]; then
    echo "check_layers: $1:" >&2
    echo "$hits" >&2
    fail=1
  fi
}

check "the AI core includes no other AI room (workers, zombies, agents) nor the story's cast" \
  'game/ai/core/' 'ai/(workers|zombies|agents)/[^"]*|story/cast/[^"]*'
check "nothing below the story (ai, props, entities, player, floor, world, supply) includes a sequence or a story character; raise a story signal or read a story setting instead" \
  'game/(ai|props|entities|player|floor|world|supply)/' 'story/(sequences|cast)/[^"]*'
check "the entities include of the AI only its controller base (ai/core/AIBase.h)" \
  'game/entities/' 'ai/[^"]*' 'ai/core/AIBase\.h'
exit $fail
