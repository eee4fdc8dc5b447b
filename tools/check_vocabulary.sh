#!/usr/bin/env bash
# Numbers that cross subsystems have one name each, in one header: story states in
# game/story/StoryStates.h, sound groups in game/sound/SoundGroups.h, effect ids in
# engine/include/V7R/RenderValues.h. This fails on a new local constant for one of them
# elsewhere in game/, tools/ or tests/, naming the rule. A constant that only looks like one
# (a prop's own state, a count) says so with "// not shared" on its line.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"

HOMES='^(game/story/StoryStates\.h|game/sound/SoundGroups\.h|engine/include/V7R/RenderValues\.h):'
INT='(static[[:space:]]+)?(constexpr|const)[[:space:]]+(int|int32_t|uint32_t|unsigned|short)'
NUM='[[:space:]]*=[[:space:]]*\{?[[:space:]]*-?[0-9]'

fail=0
check() { # <what, with its article> <name pattern> <home>
  local hits
  hits=$(grep -rnE "${INT}[[:space:]]+${2}(\[[0-9]*\])?${NUM}|#define[[:space:]]+${2}[[:space:]]+-?[0-9]" \
           --include='*.h' --include='*.cpp' game tools tests 2>/dev/null |
         grep -vE "$HOMES" | grep -v '// not shared')
  if [ -n "$hits" ]; then
    echo "check_vocabulary: $1 is named once, in $3; use that name instead of a local constant:" >&2
    echo "$hits" >&2
    fail=1
  fi
}

check "a story state" '([A-Z_]*STATES?[A-Z_]*|k[A-Za-z]*State)' "game/story/StoryStates.h (STORY_STATE_...)"
check "a sound group" '([A-Z_]*(SOUND_GROUP|GROUP_)[A-Z_]*|SOUND_[A-Z_]*|k[A-Za-z]*(SoundGroup|Group)[A-Za-z]*)' \
  "game/sound/SoundGroups.h (SOUND_GROUP_...)"
check "an effect id" '([A-Z_]*(EFFECT|_FX)[A-Z_]*|k[A-Za-z]*Effect[A-Za-z]*)' \
  "engine/include/V7R/RenderValues.h (EFFECT_...)"
exit $fail
