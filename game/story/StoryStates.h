/*
 * The story states, in the order the story passes them: the one list of the numbers that
 * CGameStateManager stores and that gates throughout the game compare against. A gate names the
 * states it spans (STORY_STATE_BUILDING_SEALED .. STORY_STATE_ROOF_BATTLE), never a bare number
 * or a local constant of its own.
 */
#pragma once

constexpr int STORY_STATE_NOTHING_LOADED = -1;       // before the first game starts
constexpr int STORY_STATE_OFFICE_DAY = 0;            // the day begins on floor 2
constexpr int STORY_STATE_SENT_TO_DICK = 1;          // sent to Mr. Dick's office on floor 3
constexpr int STORY_STATE_AT_DICKS_OFFICE = 2;       // reached his office
constexpr int STORY_STATE_TALK_WITH_DICK = 3;        // the talk; Dick walks to the lift
constexpr int STORY_STATE_DICK_WENT_DOWN = 4;        // Dick went down in the lift
constexpr int STORY_STATE_OUTBREAK = 5;              // the outbreak: warn Mr. Dick
constexpr int STORY_STATE_WARNING_DICK = 6;          // on the way to warn him
constexpr int STORY_STATE_BUILDING_SEALED = 7;       // sealed; reach the basement
constexpr int STORY_STATE_BRAD_MET = 8;              // Brad the janitor met
constexpr int STORY_STATE_BRAD_ZOMBIE = 9;           // Brad became a zombie
constexpr int STORY_STATE_BRAD_ZOMBIE_DEAD = 10;     // enter the main computer room
constexpr int STORY_STATE_SERVER_LOCKED = 11;        // the server will not open; team tutorial
constexpr int STORY_STATE_LOCATE_ZOMBIE_DICK = 12;   // find Mr. Zombie Dick
constexpr int STORY_STATE_ZOMBIE_DICK_LOCATED = 13;  // seen on floor 4; capture him
constexpr int STORY_STATE_DICKS_HEAD_OFF = 14;       // capture Mr. Dickhead
constexpr int STORY_STATE_DICKHEAD_ESCAPED = 15;     // Mr. Dickhead escaped
constexpr int STORY_STATE_HACK_SERVER = 16;          // hack the main computer
constexpr int STORY_STATE_AGENTS_ARRIVE = 17;        // the agents arrive; get out
constexpr int STORY_STATE_FIRST_AGENT = 18;          // the stealth tutorial
constexpr int STORY_STATE_CAUGHT_BY_AGENT = 19;      // caught once; escape
constexpr int STORY_STATE_UP_FROM_GROUND_FLOOR = 20; // up the stairs from floor 1
constexpr int STORY_STATE_WHISKY_FIRE = 21;          // the fire on floor 2
constexpr int STORY_STATE_FIRE_OUT = 22;             // the fire is out
constexpr int STORY_STATE_POWER_OFF = 23;            // find the emergency light switch
constexpr int STORY_STATE_EMERGENCY_LIGHTING = 24;   // emergency lighting on
constexpr int STORY_STATE_FIND_ROOFTOP = 25;         // find a way to the rooftop
constexpr int STORY_STATE_AMBUSH = 26;               // agents and zombies ambush
constexpr int STORY_STATE_ON_THE_WAY_UP = 27;        // first stair change after the ambush
constexpr int STORY_STATE_FLOOR6_BY_STAIRS = 28;     // reached floor 6 by the stairs
constexpr int STORY_STATE_WINDOW_LOCKDOWN = 29;      // the window lock-down on floor 6
constexpr int STORY_STATE_WINDOW_BLOCKED = 30;       // the window is blocked
constexpr int STORY_STATE_ON_THE_ROOF = 31;          // hide from the agents on the roof
constexpr int STORY_STATE_ZOMBIES_ON_ROOF = 32;      // zombies come up to the roof
constexpr int STORY_STATE_UNUSED = 33;               // nothing sets it
constexpr int STORY_STATE_ROOF_BATTLE = 34;          // the roof battle; the building falls
constexpr int STORY_STATE_BUILDING_EXPLODES = 35;    // entering floor 2 plays the finale
constexpr int STORY_STATE_AFTER_FINALE = 36;         // the last state

constexpr int STORY_STATE_COUNT = 37; // the states 0 .. 36
