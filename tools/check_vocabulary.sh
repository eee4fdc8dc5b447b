#!/usr/bin/env bash
# Numbers that cross subsystems have one name each, in one header: story states in
# game/story/StoryStates.h, sound groups in game/sound/SoundGroups.h, effect ids in
# engine/include/V7R/RenderValues.h, catch outcomes in game/entities/CatchOutcomes.h, game-over
# kinds in game/world/GameOverKinds.h, hostile filters in game/floor/Scenario.h, zone bits in
# game/floor/Tile.h, gaits and walk modes in game/entities/Gaits.h. This fails on a new local
# constant for one of them elsewhere in game/, tools/ or tests/, naming the rule, and on a floor
# file name ("floor3.ssd") written out in game/ or tools/ instead of FloorFileName()
# (game/floor/FloorFiles.h). A constant that only looks like one (a prop's own state, a count)
# says so with "// not shared" on its line.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"

HOMES='^(game/story/StoryStates\.h|game/sound/SoundGroups\.h|engine/include/V7R/RenderValues\.h|'\
'game/entities/CatchOutcomes\.h|game/world/GameOverKinds\.h|game/floor/Scenario\.h|game/floor/Tile\.h|'\
'game/entities/Gaits\.h):'
INT='(static[[:space:]]+)?(constexpr|const)[[:space:]]+(int|u?int(8|16|32)_t|unsigned|short)'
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
check "a catch outcome" '(([A-Z_]*_)?(ESCAPES|ESCAPED|CAUGHT|LOST)|(CATCH|STRUGGLE)_(ESCAPE|FAIL|WIN|LOSE|LOST)[A-Z_]*|k[A-Za-z]*(Escape|Caught)[A-Za-z]*)' \
  "game/entities/CatchOutcomes.h (CATCH_ESCAPED, CATCH_LOST)"
check "a game-over kind" '([A-Z_]*GAME_OVER[A-Z_]*|KIND_(FIRED|DEAD|GAME_OVER|FAIL[A-Z_]*)|k[A-Za-z]*GameOver[A-Za-z]*)' \
  "game/world/GameOverKinds.h (GAME_OVER_...)"
check "a hostile filter" '([A-Z_]*(FILTER|FACTION)[A-Z_]*|k[A-Za-z]*(Filter|Faction)[A-Za-z]*)' \
  "game/floor/Scenario.h (CScenario::FILTER_...)"
check "a zone bit" '([A-Z_]*(ZONE_BIT|TILE_BIT|BLOCKER|_MASK)[A-Z_]*|k[A-Za-z]*(Zone|Blocker)[A-Za-z]*)' \
  "game/floor/Tile.h (CTile::..._ZONE_BIT, CTile::..._MASK)"
check "a gait or walk mode" '([A-Z_]*(GAIT|WALK_MODE|MOVE_MODE|MOVEMENT_MODE|FLEE_MODE|FLEE_FASTEST)[A-Z_]*|k[A-Za-z]*(Gait|WalkMode|MoveMode)[A-Za-z]*)' \
  "game/entities/Gaits.h (GAIT_WALK, GAIT_RUN, GAIT_SPRINT)"

floors=$(grep -rnE '"(scenarios/)?floor[0-9]\.ssd"' --include='*.h' --include='*.cpp' game tools 2>/dev/null |
         grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*)' | grep -vE '//.*"(scenarios/)?floor[0-9]')
if [ -n "$floors" ]; then
  echo "check_vocabulary: a floor file name is made by FloorFileName() or FloorFilePath() in" \
       "game/floor/FloorFiles.h; use it instead of the literal:" >&2
  echo "$floors" >&2
  fail=1
fi
exit $fail
