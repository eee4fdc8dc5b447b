/*
 * The story's vocabulary of the built content: every entity and trigger name that story code
 * looks up or creates, the factory types it makes, the fixed points it walks characters to or
 * places them at, the actions it plays or waits for on each model (with the frame a step waits
 * for and the chain it needs), and the named sounds, effects and music tracks it asks for.
 * Story code uses these constants, never a literal; the story lint (tools/content/StoryLint)
 * checks every row of the tables below against the built floors, models and archives, so a
 * missing door or a shortened animation fails a test instead of soft-locking the story.
 *
 * A row's floors are a set of bits (STORY_F0 .. STORY_F7). A file entity must stand in each of
 * its floors' files with its type; a trigger must be in each floor's file with a cell under its
 * box that the floor's stairs arrival reaches; a run-time name is made from its factory type,
 * which must make an entity with a model.
 */
#pragma once

#include "V7R/RenderValues.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

// --- Floors ------------------------------------------------------------------------------
constexpr uint8_t STORY_F0 = 1 << 0;
constexpr uint8_t STORY_F1 = 1 << 1;
constexpr uint8_t STORY_F2 = 1 << 2;
constexpr uint8_t STORY_F3 = 1 << 3;
constexpr uint8_t STORY_F4 = 1 << 4;
constexpr uint8_t STORY_F5 = 1 << 5;
constexpr uint8_t STORY_F6 = 1 << 6;
constexpr uint8_t STORY_F7 = 1 << 7;
constexpr uint8_t STORY_ANY_FLOOR = 0; // made wherever the story happens to be

// --- Factory types the story creates -----------------------------------------------------
namespace StoryType
{
inline constexpr const char* AGENT = "agent";
inline constexpr const char* ARNOLD_FINAL = "arnold_final";
inline constexpr const char* BLOCKER = "blocker";
inline constexpr const char* BRAD_FINAL = "brad_final";
inline constexpr const char* BRAD_ZOMBIE = "brad_zombie";
inline constexpr const char* BURNTFLOOR = "burntfloor";
inline constexpr const char* CHAIR2_CUSHION = "chair2_cushion";
inline constexpr const char* DETONATOR = "detonator";
inline constexpr const char* DICK_FINAL = "dick_final";
inline constexpr const char* DICK_ZOMBIE = "dick_zombie";
inline constexpr const char* DICKHEAD = "dickhead";
inline constexpr const char* DICKHEADDUMMY = "dickheaddummy";
inline constexpr const char* DOOR_PIECE = "door_piece";
inline constexpr const char* DOOR_PIECE2 = "door_piece2";
inline constexpr const char* DYNAMITE = "dynamite";
inline constexpr const char* EXPLODINGFLOOR1 = "explodingfloor1";
inline constexpr const char* EXPLODINGFLOOR6_2 = "explodingfloor6_2";
inline constexpr const char* EXPLODINGFLOOR7_1 = "explodingfloor7_1";
inline constexpr const char* EXPLODINGFLOOR7_2 = "explodingfloor7_2";
inline constexpr const char* FIREEXT = "fireext";
inline constexpr const char* FIREZONE = "firezone";
inline constexpr const char* FLOORSPLAT = "floorsplat";
inline constexpr const char* GUN = "gun";
inline constexpr const char* HELI_TAIL = "heli_tail";
inline constexpr const char* HELICOPTER = "helicopter";
inline constexpr const char* LIGHTER = "lighter";
inline constexpr const char* MIKE = "mike";
inline constexpr const char* PAWN2_FINAL = "pawn2_final";
inline constexpr const char* PAWN_FINAL = "pawn_final";
inline constexpr const char* VAN = "van";
inline constexpr const char* WHISKYSPLAT = "whiskysplat";
inline constexpr const char* WORKOUTBANK = "workoutbank";
inline constexpr const char* ZOMBIE_AGENT = "zombie_agent";
inline constexpr const char* ZOMBIE_FINAL = "zombie_final";
// Types of floor-file entities the story looks for.
inline constexpr const char* CABLES = "cables";
inline constexpr const char* CHAIR1 = "chair1";
inline constexpr const char* CHAIR2 = "chair2";
inline constexpr const char* CHAIR3 = "chair3";
inline constexpr const char* COMPUTER1 = "computer1";
inline constexpr const char* CRYSTALWALL = "crystalwall";
inline constexpr const char* CUPBOARD = "cupboard";
inline constexpr const char* DOOR = "door";
inline constexpr const char* DOORROOF = "doorroof";
inline constexpr const char* EMERGENCYSWITCH = "emergencyswitch";
inline constexpr const char* EXTERIORDOOR = "exteriordoor";
inline constexpr const char* EXTERIORWINDOW = "exteriorwindow";
inline constexpr const char* BLOCKABLEWINDOW = "blockablewindow";
inline constexpr const char* KVO = "kvo";
inline constexpr const char* LIFT = "lift";
inline constexpr const char* SERVER = "server";
inline constexpr const char* SERVERENTRANCE = "serverentrance";
inline constexpr const char* WHISKYTABLE = "whiskytable";
// The models actions are played on that no factory row names alone.
inline constexpr const char* ORRIN_FINAL = "orrin_final";
} // namespace StoryType

// --- Entity and trigger names ------------------------------------------------------------
namespace StoryName
{
// Floor 0, the basement.
inline constexpr const char* DOORFLOOR0 = "DOORFLOOR0";
inline constexpr const char* SERVER = "SERVER";
inline constexpr const char* SERVERENTRANCEF0 = "SERVERENTRANCEF0";
inline constexpr const char* TRG_BRAD = "trgBRAD";
inline constexpr const char* TRG_ZOMBIEBRAD = "trgZOMBIEBRAD";
inline constexpr const char* TRG_KILLZOMBIEBRAD = "trgKILLZOMBIEBRAD";
inline constexpr const char* TRG_SERVERROOMF0 = "trg_SERVERROOMF0";
inline constexpr const char* PAWNBLOCKERF0 = "PAWNBLOCKERF0";
inline constexpr const char* PAWNBLOCKER2F0 = "PAWNBLOCKER2F0";
inline constexpr const char* BRAD = "BRAD";
inline constexpr const char* BRAD_BENCH = "BRAD_BENCH";
inline constexpr const char* BRADZOMBIE = "BRADZOMBIE";
// The six corpses of Brad's fight.
inline constexpr const char* BRADZOMBIE_CORPSES[] = {"BRADZOMBIE0", "BRADZOMBIE1", "BRADZOMBIE2",
                                                     "BRADZOMBIE3", "BRADZOMBIE4", "BRADZOMBIE5"};
// The fifteen pieces of the furniture smashed in Brad's fight.
inline constexpr const char* BRADATREZZOPIECES[] = {
    "BRADATREZZOPIECE0",  "BRADATREZZOPIECE1",  "BRADATREZZOPIECE2",  "BRADATREZZOPIECE3",
    "BRADATREZZOPIECE4",  "BRADATREZZOPIECE5",  "BRADATREZZOPIECE6",  "BRADATREZZOPIECE7",
    "BRADATREZZOPIECE8",  "BRADATREZZOPIECE9",  "BRADATREZZOPIECE10", "BRADATREZZOPIECE11",
    "BRADATREZZOPIECE12", "BRADATREZZOPIECE13", "BRADATREZZOPIECE14"};
inline constexpr const char* PAWN_TUTORIAL_TEAMUP = "PAWN_TUTORIAL_TEAMUP";
inline constexpr const char* DUMMYDICKHEAD = "DUMMYDICKHEAD";
inline constexpr const char* DYNAMITE = "DYNAMITE";
// Floor 1, the ground floor.
inline constexpr const char* CABLESENTRANCE = "CABLESENTRANCE";
inline constexpr const char* ENTRANCEDOOR = "ENTRANCEDOOR";
inline constexpr const char* LIFTFLOOR1B = "LIFTFLOOR1B";
inline constexpr const char* TRG_FINDDICKHEAD = "trgFINDDICKHEAD";
inline constexpr const char* TRG_ENTRANCEDOOR = "trg_ENTRANCEDOOR";
inline constexpr const char* JOKE_BLOCKER = "JOKE_BLOCKER";
inline constexpr const char* DICKHEAD = "DICKHEAD";
inline constexpr const char* MRAGENTS[] = {"MRAGENT1", "MRAGENT2", "MRAGENT3", "MRAGENT4"};
inline constexpr const char* AGENTS_ARRIVE[] = {"AGENT1_ARRIVE", "AGENT2_ARRIVE", "AGENT3_ARRIVE",
                                                "AGENT4_ARRIVE"};
inline constexpr const char* AGENTS_VAN[] = {"AGENT_VAN_0", "AGENT_VAN_1", "AGENT_VAN_2",
                                             "AGENT_VAN_3"};
inline constexpr const char* AGENTS_TIMELINE[] = {"AGENTTIMELINE0", "AGENTTIMELINE1",
                                                  "AGENTTIMELINE2", "AGENTTIMELINE3"};
inline constexpr const char* VAN = "VAN";
inline constexpr const char* DICKHEADTIMELINEAGENT = "DICKHEADTIMELINEAGENT";
inline constexpr const char* DUMMYAGENTDICKHEAD = "DUMMYAGENTDICKHEAD";
inline constexpr const char* ATREZZO_AGENT1 = "ATREZZO_AGENT1";
inline constexpr const char* ATREZZO_ZOMBIE1 = "ATREZZO_ZOMBIE1";
inline constexpr const char* ATREZZO_ZOMBIE_CORPSES[] = {
    "ATREZZO_ZOMBIE_CORPSE0", "ATREZZO_ZOMBIE_CORPSE1", "ATREZZO_ZOMBIE_CORPSE2",
    "ATREZZO_ZOMBIE_CORPSE3", "ATREZZO_ZOMBIE_CORPSE4"};
// Floor 2, Orrin's office floor.
inline constexpr const char* CABLESFIRE = "CABLESFIRE";
inline constexpr const char* CHAIRORRIN = "CHAIRORRIN";
inline constexpr const char* COMPUTERORRIN = "COMPUTERORRIN";
inline constexpr const char* DOORFLOOR2 = "DOORFLOOR2";
inline constexpr const char* WHISKYTABLEFIRE = "WHISKYTABLEFIRE";
inline constexpr const char* TRG_ENDOFFIRE = "TRGENDOFFIRE";
inline constexpr const char* TRG_ZOMBIEFIRE1 = "TRGZOMBIEFIRE1";
inline constexpr const char* TRG_ZOMBIEFIRE2 = "TRGZOMBIEFIRE2";
inline constexpr const char* TRG_BLOCKERPAWNSINITIAL = "trgBLOCKERPAWNSINITIAL";
inline constexpr const char* FIRE_ZONES[] = {
    "FIRESTATE_FIRE1", "FIRESTATE_FIRE2", "FIRESTATE_FIRE3", "FIRESTATE_FIRE4", "FIRESTATE_FIRE5"};
inline constexpr const char* AGENTFIRE1 = "AGENTFIRE1";
inline constexpr const char* AGENTFIRE2 = "AGENTFIRE2";
inline constexpr const char* ZOMBIEFIREATTACK1 = "ZOMBIEFIREATTACK1";
inline constexpr const char* ZOMBIEFIREATTACK2 = "ZOMBIEFIREATTACK2";
inline constexpr const char* ZOMBIEFIRE = "ZOMBIEFIRE";
inline constexpr const char* BURNTFLOOR = "BURNTFLOOR";
inline constexpr const char* PAWNINTROTALK = "PAWNINTROTALK";
inline constexpr const char* DICKFINAL = "DICKFINAL";
// Floor 3, Mr. Dick's office.
inline constexpr const char* CHAIRDICK = "CHAIRDICK";
inline constexpr const char* DICKCOMPUTER = "DICKCOMPUTER";
inline constexpr const char* DICKCUPBOARD = "DICKCUPBOARD";
inline constexpr const char* DICKGLASS1 = "DICKGLASS1";
inline constexpr const char* DICKGLASS2 = "DICKGLASS2";
inline constexpr const char* DICKGLASS4 = "DICKGLASS4";
inline constexpr const char* DICKWINDOW = "DICKWINDOW";
inline constexpr const char* DOORDICK01 = "DOORDICK01";
inline constexpr const char* DOORDICK02 = "DOORDICK02";
inline constexpr const char* EMERGENCYSWITCH = "EMERGENCYSWITCH";
inline constexpr const char* FLOOR3DOOR = "FLOOR3DOOR";
inline constexpr const char* LIFTFLOOR3A = "LIFTFLOOR3A";
inline constexpr const char* TRG_ENDEMERGENCY = "TRGENDEMERGENCY";
inline constexpr const char* TRIGGERDICKROOM = "TRIGGERDICKROOM";
inline constexpr const char* TRG_CUPBOARD = "trgCUPBOARD";
inline constexpr const char* TRG_WARNDICKBLOCKER = "trgWARNDICKBLOCKER";
inline constexpr const char* TRG_WARNDICKBLOCKER2 = "trgWARNDICKBLOCKER2";
inline constexpr const char* TRG_WHEREISMIKE = "trgWHEREISMIKE";
inline constexpr const char* TRG_WHEREISMIKEBLOCKER = "trgWHEREISMIKEBLOCKER";
inline constexpr const char* TRG_BLOCKPAWNSF3 = "trg_BLOCKPAWNSF3";
inline constexpr const char* TRG_BLOCKPAWNSF32 = "trg_BLOCKPAWNSF32";
inline constexpr const char* TRG_POWEROFFSTART = "trg_POWEROFFSTART";
inline constexpr const char* DICK = "DICK";
inline constexpr const char* DICK_AFTER_FINAL = "DICK_AFTER_FINAL";
inline constexpr const char* DICKZOMBIETIMELINE = "DICKZOMBIETIMELINE";
inline constexpr const char* ZOMBIES_WARN_DICK[] = {"ZOMBIE_WARN_DICK_1", "ZOMBIE_WARN_DICK_2",
                                                    "ZOMBIE_WARN_DICK_3"};
inline constexpr const char* WHEREISMIKE_PAWN1 = "WHEREISMIKE_PAWN1";
inline constexpr const char* WHEREISMIKE_PAWN2 = "WHEREISMIKE_PAWN2";
// Floor 4, the zombie office.
inline constexpr const char* FREDCHAIR = "FREDCHAIR";
inline constexpr const char* FREDCOMPUTER = "FREDCOMPUTER";
inline constexpr const char* LIFTFLOOR4A = "LIFTFLOOR4A";
inline constexpr const char* SERVERENTRANCEF4 = "SERVERENTRANCEF4";
inline constexpr const char* TRG_WARNDICKF4 = "trgWARNDICKF4";
inline constexpr const char* FRED = "FRED";
inline constexpr const char* AGENT_AMBUSH1 = "AGENT_AMBUSH1";
inline constexpr const char* AGENT_AMBUSH2 = "AGENT_AMBUSH2";
inline constexpr const char* ZOMBIEAMBUSH = "ZOMBIEAMBUSH";
// Floor 5.
inline constexpr const char* TRG_FINDDICKZ = "trgFINDDICKZ";
inline constexpr const char* DICKZOMBIE = "DICKZOMBIE";
inline constexpr const char* AGENTFLOOR5_1 = "AGENTFLOOR5_1";
inline constexpr const char* AGENTFLOOR5_2 = "AGENTFLOOR5_2";
// Floor 6.
inline constexpr const char* KVOLOGO = "KVOLOGO";
inline constexpr const char* LEGWALL = "LEGWALL";
inline constexpr const char* TRG_LOCKWINDOW = "TRGLOCKWINDOW";
inline constexpr const char* TRG_DICKHEADBATTLE = "trg_DICKHEADBATTLE";
inline constexpr const char* FLOOR5_FIRE1 = "FLOOR5_FIRE1";
inline constexpr const char* FLOOR5_FIRE2 = "FLOOR5_FIRE2";
// Floor 7, the roof.
inline constexpr const char* ROOFDOOR = "ROOFDOOR";
inline constexpr const char* TRG_MIKE = "trgMIKE";
inline constexpr const char* ROOFZBBLOCKER = "ROOFZBBLOCKER";
inline constexpr const char* FLOOR7ZBBLOCKER = "FLOOR7ZBBLOCKER";
inline constexpr const char* TRG_ZOMBIESROOF = "TRGZOMBIESROOF";
inline constexpr const char* TRG_BLOCKERROOFBATTLE = "trgBLOCKERROOFBATTLE";
inline constexpr const char* TRG_ZBROOFHELIBLOCKER = "TRGZBROOFHELIBLOCKER";
inline constexpr const char* TRG_ZBROOFHELIBLOCKER2 = "TRGZBROOFHELIBLOCKER2";
inline constexpr const char* MIKE = "MIKE";
inline constexpr const char* DEADMIKE = "DEADMIKE";
inline constexpr const char* DEADMIKEZOMBIE = "DEADMIKEZOMBIE";
inline constexpr const char* ZOMBIEMIKEFALL = "ZOMBIEMIKEFALL";
inline constexpr const char* LIGHTER = "LIGHTER";
inline constexpr const char* HELICOPTER = "HELICOPTER";
inline constexpr const char* HELITAIL = "HELITAIL";
inline constexpr const char* DETONATOR = "DETONATOR";
inline constexpr const char* ARNOLD_RIZADI = "ARNOLD_RIZADI";
inline constexpr const char* AGENTSHELI[] = {"AGENTHELI1", "AGENTHELI2", "AGENTHELI3", "AGENTHELI4",
                                             "AGENTHELI5"};
inline constexpr const char* ZOMBIEHELI = "ZOMBIEHELI";
inline constexpr const char* STEALTH_AGENTS[] = {"STEALTH_AGENT_1", "STEALTH_AGENT_2",
                                                 "STEALTH_AGENT_3"};
inline constexpr const char* ROOFGUN2 = "ROOFGUN2";
inline constexpr const char* ZOMBIE_GENERATOR_ROOF = "ZOMBIE_GENERATOR_ROOF";
inline constexpr const char* ROOF_ZOMBIE_BLOCKER = "ROOF_ZOMBIE_BLOCKER";
inline constexpr const char* ROOF_ZOMBIE_GRAB_AGENT2 = "ROOF_ZOMBIE_GRAB_AGENT2";
inline constexpr const char* ROOF_ZOMBIE_GRAB_AGENT3 = "ROOF_ZOMBIE_GRAB_AGENT3";
} // namespace StoryName

// What a name is in the content.
enum class EStoryNameRole : uint8_t
{
    FileEntity, // placed in the floor file, with its type
    Trigger,    // a trigger of the floor file
    RunTime,    // made at run time from its factory type (none: made by the story itself)
};

struct STStoryName
{
    const char* name;
    EStoryNameRole role;
    uint8_t floors;   // the floor files of a file entity or trigger; where a run-time one is made
    const char* type; // the file entity's type, the factory type made; null for triggers
};

namespace StoryNameRows
{
using R = EStoryNameRole;
namespace N = StoryName;
namespace T = StoryType;
// clang-format off
inline constexpr STStoryName ROWS[] = {
    // Floor 0.
    {N::DOORFLOOR0, R::FileEntity, STORY_F0, T::DOOR},
    {N::SERVER, R::FileEntity, STORY_F0, T::SERVER},
    {N::SERVERENTRANCEF0, R::FileEntity, STORY_F0, T::SERVERENTRANCE},
    {N::TRG_BRAD, R::Trigger, STORY_F0, nullptr},
    {N::TRG_ZOMBIEBRAD, R::Trigger, STORY_F0, nullptr},
    {N::TRG_KILLZOMBIEBRAD, R::Trigger, STORY_F0, nullptr},
    {N::TRG_SERVERROOMF0, R::Trigger, STORY_F0, nullptr},
    {N::PAWNBLOCKERF0, R::Trigger, STORY_F0, nullptr},
    {N::PAWNBLOCKER2F0, R::Trigger, STORY_F0, nullptr},
    {N::BRAD, R::RunTime, STORY_F0, T::BRAD_FINAL},
    {N::BRAD_BENCH, R::RunTime, STORY_F0, T::WORKOUTBANK},
    {N::BRADZOMBIE, R::RunTime, STORY_F0, T::BRAD_ZOMBIE},
    {N::BRADZOMBIE_CORPSES[0], R::RunTime, STORY_F0, T::ZOMBIE_FINAL},
    {N::BRADZOMBIE_CORPSES[1], R::RunTime, STORY_F0, T::ZOMBIE_FINAL},
    {N::BRADZOMBIE_CORPSES[2], R::RunTime, STORY_F0, T::ZOMBIE_FINAL},
    {N::BRADZOMBIE_CORPSES[3], R::RunTime, STORY_F0, T::ZOMBIE_FINAL},
    {N::BRADZOMBIE_CORPSES[4], R::RunTime, STORY_F0, T::ZOMBIE_FINAL},
    {N::BRADZOMBIE_CORPSES[5], R::RunTime, STORY_F0, T::ZOMBIE_FINAL},
    {N::BRADATREZZOPIECES[0], R::RunTime, STORY_F0, T::DOOR_PIECE},
    {N::BRADATREZZOPIECES[1], R::RunTime, STORY_F0, T::DOOR_PIECE},
    {N::BRADATREZZOPIECES[2], R::RunTime, STORY_F0, T::DOOR_PIECE},
    {N::BRADATREZZOPIECES[3], R::RunTime, STORY_F0, T::DOOR_PIECE},
    {N::BRADATREZZOPIECES[4], R::RunTime, STORY_F0, T::DOOR_PIECE},
    {N::BRADATREZZOPIECES[5], R::RunTime, STORY_F0, T::DOOR_PIECE2},
    {N::BRADATREZZOPIECES[6], R::RunTime, STORY_F0, T::DOOR_PIECE2},
    {N::BRADATREZZOPIECES[7], R::RunTime, STORY_F0, T::DOOR_PIECE2},
    {N::BRADATREZZOPIECES[8], R::RunTime, STORY_F0, T::DOOR_PIECE2},
    {N::BRADATREZZOPIECES[9], R::RunTime, STORY_F0, T::DOOR_PIECE2},
    {N::BRADATREZZOPIECES[10], R::RunTime, STORY_F0, T::CHAIR2_CUSHION},
    {N::BRADATREZZOPIECES[11], R::RunTime, STORY_F0, T::CHAIR2_CUSHION},
    {N::BRADATREZZOPIECES[12], R::RunTime, STORY_F0, T::CHAIR2_CUSHION},
    {N::BRADATREZZOPIECES[13], R::RunTime, STORY_F0, T::CHAIR2_CUSHION},
    {N::BRADATREZZOPIECES[14], R::RunTime, STORY_F0, T::CHAIR2_CUSHION},
    {N::PAWN_TUTORIAL_TEAMUP, R::RunTime, STORY_F0, T::PAWN2_FINAL},
    {N::DUMMYDICKHEAD, R::RunTime, STORY_F0, T::DICKHEADDUMMY},
    {N::DYNAMITE, R::RunTime, STORY_F0, T::DYNAMITE},
    // Floor 1.
    {N::CABLESENTRANCE, R::FileEntity, STORY_F1, T::CABLES},
    {N::ENTRANCEDOOR, R::FileEntity, STORY_F1, T::EXTERIORDOOR},
    {N::LIFTFLOOR1B, R::FileEntity, STORY_F1, T::LIFT},
    {N::TRG_FINDDICKHEAD, R::Trigger, STORY_F1, nullptr},
    {N::TRG_ENTRANCEDOOR, R::Trigger, STORY_F1, nullptr},
    {N::JOKE_BLOCKER, R::RunTime, STORY_F1, T::BLOCKER},
    {N::DICKHEAD, R::RunTime, STORY_F1 | STORY_F6, T::DICKHEAD},
    {N::MRAGENTS[0], R::RunTime, STORY_F1, T::AGENT},
    {N::MRAGENTS[1], R::RunTime, STORY_F1, T::AGENT},
    {N::MRAGENTS[2], R::RunTime, STORY_F1, T::AGENT},
    {N::MRAGENTS[3], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_ARRIVE[0], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_ARRIVE[1], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_ARRIVE[2], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_ARRIVE[3], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_VAN[0], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_VAN[1], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_VAN[2], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_VAN[3], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_TIMELINE[0], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_TIMELINE[1], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_TIMELINE[2], R::RunTime, STORY_F1, T::AGENT},
    {N::AGENTS_TIMELINE[3], R::RunTime, STORY_F1, T::AGENT},
    {N::VAN, R::RunTime, STORY_F1, T::VAN},
    {N::DICKHEADTIMELINEAGENT, R::RunTime, STORY_F1, T::DICKHEAD},
    {N::DUMMYAGENTDICKHEAD, R::RunTime, STORY_F1, T::DICKHEADDUMMY},
    {N::ATREZZO_AGENT1, R::RunTime, STORY_F1, T::AGENT},
    {N::ATREZZO_ZOMBIE1, R::RunTime, STORY_F1, T::ZOMBIE_FINAL},
    {N::ATREZZO_ZOMBIE_CORPSES[0], R::RunTime, STORY_F1, T::ZOMBIE_FINAL},
    {N::ATREZZO_ZOMBIE_CORPSES[1], R::RunTime, STORY_F1, T::ZOMBIE_FINAL},
    {N::ATREZZO_ZOMBIE_CORPSES[2], R::RunTime, STORY_F1, T::ZOMBIE_FINAL},
    {N::ATREZZO_ZOMBIE_CORPSES[3], R::RunTime, STORY_F1, T::ZOMBIE_FINAL},
    {N::ATREZZO_ZOMBIE_CORPSES[4], R::RunTime, STORY_F1, T::ZOMBIE_FINAL},
    // Floor 2.
    {N::CABLESFIRE, R::FileEntity, STORY_F2, T::CABLES},
    {N::CHAIRORRIN, R::FileEntity, STORY_F2, T::CHAIR1},
    {N::COMPUTERORRIN, R::FileEntity, STORY_F2, T::COMPUTER1},
    {N::DOORFLOOR2, R::FileEntity, STORY_F2, T::DOOR},
    {N::WHISKYTABLEFIRE, R::FileEntity, STORY_F2, T::WHISKYTABLE},
    {N::TRG_ENDOFFIRE, R::Trigger, STORY_F2, nullptr},
    {N::TRG_ZOMBIEFIRE1, R::Trigger, STORY_F2, nullptr},
    {N::TRG_ZOMBIEFIRE2, R::Trigger, STORY_F2, nullptr},
    {N::TRG_BLOCKERPAWNSINITIAL, R::Trigger, STORY_F2, nullptr},
    {N::FIRE_ZONES[0], R::RunTime, STORY_F2, T::FIREZONE},
    {N::FIRE_ZONES[1], R::RunTime, STORY_F2, T::FIREZONE},
    {N::FIRE_ZONES[2], R::RunTime, STORY_F2, T::FIREZONE},
    {N::FIRE_ZONES[3], R::RunTime, STORY_F2, T::FIREZONE},
    {N::FIRE_ZONES[4], R::RunTime, STORY_F2, T::FIREZONE},
    {N::AGENTFIRE1, R::RunTime, STORY_F2, T::AGENT},
    {N::AGENTFIRE2, R::RunTime, STORY_F2, T::AGENT},
    {N::ZOMBIEFIREATTACK1, R::RunTime, STORY_F2, T::ZOMBIE_FINAL},
    {N::ZOMBIEFIREATTACK2, R::RunTime, STORY_F2, T::ZOMBIE_FINAL},
    {N::ZOMBIEFIRE, R::RunTime, STORY_F2, T::ZOMBIE_FINAL},
    {N::BURNTFLOOR, R::RunTime, STORY_F2, T::BURNTFLOOR},
    {N::PAWNINTROTALK, R::RunTime, STORY_F2, T::PAWN_FINAL},
    {N::DICKFINAL, R::RunTime, STORY_F2, T::DICK_FINAL},
    // Floor 3.
    {N::CHAIRDICK, R::FileEntity, STORY_F3, T::CHAIR3},
    {N::DICKCOMPUTER, R::FileEntity, STORY_F3, T::COMPUTER1},
    {N::DICKCUPBOARD, R::FileEntity, STORY_F3, T::CUPBOARD},
    {N::DICKGLASS1, R::FileEntity, STORY_F3, T::CRYSTALWALL},
    {N::DICKGLASS2, R::FileEntity, STORY_F3, T::CRYSTALWALL},
    {N::DICKGLASS4, R::FileEntity, STORY_F3, T::CRYSTALWALL},
    {N::DICKWINDOW, R::FileEntity, STORY_F3, T::EXTERIORWINDOW},
    {N::DOORDICK01, R::FileEntity, STORY_F3, T::DOOR},
    {N::DOORDICK02, R::FileEntity, STORY_F3, T::DOOR},
    {N::EMERGENCYSWITCH, R::FileEntity, STORY_F3, T::EMERGENCYSWITCH},
    {N::FLOOR3DOOR, R::FileEntity, STORY_F3, T::DOOR},
    {N::LIFTFLOOR3A, R::FileEntity, STORY_F3, T::LIFT},
    {N::TRG_ENDEMERGENCY, R::Trigger, STORY_F3, nullptr},
    {N::TRIGGERDICKROOM, R::Trigger, STORY_F3, nullptr},
    {N::TRG_CUPBOARD, R::Trigger, STORY_F3, nullptr},
    {N::TRG_WARNDICKBLOCKER, R::Trigger, STORY_F3, nullptr},
    {N::TRG_WARNDICKBLOCKER2, R::Trigger, STORY_F3, nullptr},
    {N::TRG_WHEREISMIKE, R::Trigger, STORY_F3, nullptr},
    {N::TRG_WHEREISMIKEBLOCKER, R::Trigger, STORY_F3, nullptr},
    {N::TRG_BLOCKPAWNSF3, R::Trigger, STORY_F3, nullptr},
    {N::TRG_BLOCKPAWNSF32, R::Trigger, STORY_F3, nullptr},
    {N::TRG_POWEROFFSTART, R::Trigger, STORY_F3, nullptr},
    {N::DICK, R::RunTime, STORY_F3, T::DICK_FINAL},
    {N::DICK_AFTER_FINAL, R::RunTime, STORY_F3, T::DICK_FINAL},
    {N::DICKZOMBIETIMELINE, R::RunTime, STORY_F3, T::DICK_ZOMBIE},
    {N::ZOMBIES_WARN_DICK[0], R::RunTime, STORY_F3, T::ZOMBIE_FINAL},
    {N::ZOMBIES_WARN_DICK[1], R::RunTime, STORY_F3, T::ZOMBIE_FINAL},
    {N::ZOMBIES_WARN_DICK[2], R::RunTime, STORY_F3, T::ZOMBIE_FINAL},
    {N::WHEREISMIKE_PAWN1, R::RunTime, STORY_F3, T::PAWN_FINAL},
    {N::WHEREISMIKE_PAWN2, R::RunTime, STORY_F3, T::PAWN_FINAL},
    // Floor 4.
    {N::FREDCHAIR, R::FileEntity, STORY_F4, T::CHAIR2},
    {N::FREDCOMPUTER, R::FileEntity, STORY_F4, T::COMPUTER1},
    {N::LIFTFLOOR4A, R::FileEntity, STORY_F4, T::LIFT},
    {N::SERVERENTRANCEF4, R::FileEntity, STORY_F4, T::SERVERENTRANCE},
    {N::TRG_WARNDICKF4, R::Trigger, STORY_F4, nullptr},
    {N::FRED, R::RunTime, STORY_F4, T::ZOMBIE_FINAL},
    {N::AGENT_AMBUSH1, R::RunTime, STORY_F4, T::AGENT},
    {N::AGENT_AMBUSH2, R::RunTime, STORY_F4, T::AGENT},
    {N::ZOMBIEAMBUSH, R::RunTime, STORY_F4, T::ZOMBIE_FINAL},
    // Floor 5.
    {N::TRG_FINDDICKZ, R::Trigger, STORY_F5, nullptr},
    {N::DICKZOMBIE, R::RunTime, STORY_F5, T::DICK_ZOMBIE},
    {N::AGENTFLOOR5_1, R::RunTime, STORY_F5, T::AGENT},
    {N::AGENTFLOOR5_2, R::RunTime, STORY_F5, T::AGENT},
    // Floor 6.
    {N::KVOLOGO, R::FileEntity, STORY_F6, T::KVO},
    {N::LEGWALL, R::FileEntity, STORY_F6, T::BLOCKABLEWINDOW},
    {N::TRG_LOCKWINDOW, R::Trigger, STORY_F6, nullptr},
    {N::TRG_DICKHEADBATTLE, R::Trigger, STORY_F6, nullptr},
    {N::FLOOR5_FIRE1, R::RunTime, STORY_F6, T::FIREZONE},
    {N::FLOOR5_FIRE2, R::RunTime, STORY_F6, T::FIREZONE},
    // Floor 7.
    {N::ROOFDOOR, R::FileEntity, STORY_F7, T::DOORROOF},
    {N::TRG_MIKE, R::Trigger, STORY_F7, nullptr},
    {N::ROOFZBBLOCKER, R::Trigger, STORY_F7, nullptr},
    {N::FLOOR7ZBBLOCKER, R::Trigger, STORY_F7, nullptr},
    {N::TRG_ZOMBIESROOF, R::Trigger, STORY_F7, nullptr},
    {N::TRG_BLOCKERROOFBATTLE, R::Trigger, STORY_F7, nullptr},
    {N::TRG_ZBROOFHELIBLOCKER, R::Trigger, STORY_F7, nullptr},
    {N::TRG_ZBROOFHELIBLOCKER2, R::Trigger, STORY_F7, nullptr},
    {N::MIKE, R::RunTime, STORY_F7, T::MIKE},
    {N::DEADMIKE, R::RunTime, STORY_ANY_FLOOR, T::MIKE},
    {N::DEADMIKEZOMBIE, R::RunTime, STORY_ANY_FLOOR, T::ZOMBIE_FINAL},
    {N::ZOMBIEMIKEFALL, R::RunTime, STORY_F7, T::ZOMBIE_FINAL},
    {N::LIGHTER, R::RunTime, STORY_F7, T::LIGHTER},
    {N::HELICOPTER, R::RunTime, STORY_F7, T::HELICOPTER},
    {N::HELITAIL, R::RunTime, STORY_F7, T::HELI_TAIL},
    {N::DETONATOR, R::RunTime, STORY_F7, T::DETONATOR},
    {N::ARNOLD_RIZADI, R::RunTime, STORY_F7, T::ARNOLD_FINAL},
    {N::AGENTSHELI[0], R::RunTime, STORY_F7, T::AGENT},
    {N::AGENTSHELI[1], R::RunTime, STORY_F7, T::AGENT},
    {N::AGENTSHELI[2], R::RunTime, STORY_F7, T::AGENT},
    {N::AGENTSHELI[3], R::RunTime, STORY_F7, T::AGENT},
    {N::AGENTSHELI[4], R::RunTime, STORY_F7, T::AGENT},
    {N::ZOMBIEHELI, R::RunTime, STORY_F7, T::ZOMBIE_FINAL},
    {N::STEALTH_AGENTS[0], R::RunTime, STORY_F7, T::AGENT},
    {N::STEALTH_AGENTS[1], R::RunTime, STORY_F7, T::AGENT},
    {N::STEALTH_AGENTS[2], R::RunTime, STORY_F7, T::AGENT},
    {N::ROOFGUN2, R::RunTime, STORY_F7, T::GUN},
    {N::ZOMBIE_GENERATOR_ROOF, R::RunTime, STORY_F7, nullptr},
    {N::ROOF_ZOMBIE_BLOCKER, R::RunTime, STORY_F7, T::ZOMBIE_FINAL},
    {N::ROOF_ZOMBIE_GRAB_AGENT2, R::RunTime, STORY_F7, T::ZOMBIE_FINAL},
    {N::ROOF_ZOMBIE_GRAB_AGENT3, R::RunTime, STORY_F7, T::ZOMBIE_FINAL},
};
// clang-format on
} // namespace StoryNameRows

// Run-time types the story makes without a name of their own (puddles, pieces, patrols).
inline constexpr const char* STORY_UNNAMED_TYPES[] = {
    StoryType::WHISKYSPLAT,       StoryType::ZOMBIE_AGENT,      StoryType::FLOORSPLAT,
    StoryType::EXPLODINGFLOOR1,   StoryType::EXPLODINGFLOOR6_2, StoryType::EXPLODINGFLOOR7_1,
    StoryType::EXPLODINGFLOOR7_2, StoryType::FIREEXT,
};

// --- Fixed points ------------------------------------------------------------------------
// A point the story walks a character to or places one at, on its floor (0 .. 7; -1 for a
// point that follows the floor it is used on). A point "in the air" is never stood on: a drop
// from above, a body outside the building, the start of a curve over the parapet. A point
// "beside a wall" lies a few units from a wall's face, in a cell the wall closes: a body laid
// against it, a patrol turning short of it; it is reached from the open cell next to it.
struct STStoryPoint
{
    const char* label;
    int floor;
    float x, y, z;
    bool inTheAir;
    bool besideWall = false;

    CVector3D At() const { return CVector3D(x, y, z); }
};

namespace StoryPoint
{
// Where the stairs let the player out: coming up on floors 1 to 6, coming down into the
// basement, coming up onto the roof. The lint walks to every point from here.
inline constexpr STStoryPoint STAIRS_UP_ARRIVAL = {"stairs arrival up", -1, 290, 0, -28, false};
inline constexpr STStoryPoint STAIRS_DOWN_ARRIVAL = {"stairs arrival down", 0, 290, 10, 16, false};
inline constexpr STStoryPoint ROOF_ARRIVAL = {"stairs arrival on the roof", 7, 260, 0, -28, false};
// The framework: where a game without a checkpoint drops the player in, and the checkpoints
// the story state manager and the dispatcher write.
inline constexpr STStoryPoint NEW_GAME_START = {"new game start", 2, -25, 100, 0, true};
inline constexpr STStoryPoint AGENT_CATCH_CHECKPOINT = {
    "caught by an agent", 1, 13, 0, -182, false};
inline constexpr STStoryPoint TEAM_UP_CHECKPOINT = {"team-up checkpoint", 0, 107, 0, 16, false};
inline constexpr STStoryPoint DICK_ROOM_CHECKPOINT = {
    "Dick's room checkpoint", 3, -77, 0, -13, false};
inline constexpr STStoryPoint LOCK_WINDOW_CHECKPOINT = {
    "window lock-down checkpoint", 6, -190, 0, -180, false};
inline constexpr STStoryPoint LOCK_WINDOW_ZOMBIE = {
    "window lock-down zombie", 6, -170, 0, -275, false};
inline constexpr STStoryPoint LOCK_WINDOW_ZOMBIE_AGENT = {
    "window lock-down zombie agent", 6, -94, 0, -277, false};
// Brad's fight on floor 0.
inline constexpr STStoryPoint BRAD_ZOMBIE_SPOT = {"zombie Brad", 0, 100, 0, 20, false};
inline constexpr STStoryPoint BRAD_CORPSES[] = {
    {"Brad's corpse 0", 0, 98, 0, -24, false},        {"Brad's corpse 1", 0, 132, 0, 48, false},
    {"Brad's corpse 2", 0, 158, 0, -30, false, true}, {"Brad's corpse 3", 0, 128, 0, -6, false},
    {"Brad's corpse 4", 0, 160, 0, 40, false},        {"Brad's corpse 5", 0, 100, 0, 47, false},
};
// The ground floor guarded while the player hides.
inline constexpr STStoryPoint FLOOR1_PATROL_START = {
    "floor 1 patrol start", 1, -168, 0, -136, false};
inline constexpr STStoryPoint FLOOR1_PATROL[] = {
    {"floor 1 patrol 1", 1, -104, 0, -184, false},
    {"floor 1 patrol 2", 1, -72, 0, -280, false},
    {"floor 1 patrol 3", 1, 120, 0, -216, false},
    {"floor 1 patrol 4", 1, -56, 0, -280, false},
};
inline constexpr STStoryPoint FLOOR1_ZOMBIE_AGENTS[] = {
    {"floor 1 zombie agent 1", 1, 152, 0, -104, false},
    {"floor 1 zombie agent 2", 1, -140, 0, 25, false},
};
// The roof: the generator's two curves over the parapet, and Arnold.
inline constexpr STStoryPoint ROOF_ENTRY_STARTS[] = {
    {"roof zombies' first curve start", 7, 300, 0, -10, true},
    {"roof zombies' second curve start", 7, 300, 0, -50, true},
};
inline constexpr STStoryPoint ROOF_ENTRY_CONTROL = {
    "roof zombies' curve control", 7, 256, 0, -26, true};
inline constexpr STStoryPoint ROOF_ENTRY_ENDS[] = {
    {"roof zombies' first curve end", 7, 200, 0, -26, false},
    {"roof zombies' second curve end", 7, 200, 0, -36, false},
};
inline constexpr STStoryPoint ARNOLD_ON_ROOF = {"Arnold on the roof", 7, 100, 0, 135, false};
// The power cut on floor 3: the zombies that come out of the dark (the first seven only on
// Normal and Hard).
inline constexpr STStoryPoint POWER_OFF_ZOMBIES[] = {
    {"power-off zombie 1", 3, 8, 0, 8, false},      {"power-off zombie 2", 3, -72, 0, -24, false},
    {"power-off zombie 3", 3, -184, 0, 8, false},   {"power-off zombie 4", 3, -264, 0, 136, false},
    {"power-off zombie 5", 3, -296, 0, 248, false}, {"power-off zombie 6", 3, 104, 0, 200, false},
    {"power-off zombie 7", 3, 40, 0, -152, false},
};
inline constexpr STStoryPoint POWER_OFF_LAST_ZOMBIE = {"power-off zombie 8", 3, 235, 0, 70, false};
// The whisky fire on floor 2.
inline constexpr STStoryPoint WHISKY_SPLATS[] = {
    {"whisky splat 1", 2, 216, 0, 40, false},  {"whisky splat 2", 2, 208, 1, 20, false},
    {"whisky splat 3", 2, 232, 0, 32, false},  {"whisky splat 4", 2, 216, 0, 8, false},
    {"whisky splat 5", 2, 216, 1, -32, false}, {"whisky splat 6", 2, 232, 0, -8, false},
    {"whisky splat 7", 2, 220, 1, -8, false},
};
inline constexpr STStoryPoint FIRE_ZONES[] = {
    {"fire zone 1", 2, 216, 0, 40, false},  {"fire zone 2", 2, 232, 0, 32, false},
    {"fire zone 3", 2, 216, 0, 8, false},   {"fire zone 4", 2, 232, 0, -8, false},
    {"fire zone 5", 2, 216, 0, -40, false},
};
inline constexpr STStoryPoint FIRE_AGENT1_START = {"fire agent 1 start", 2, -36, 0, -202, false};
inline constexpr STStoryPoint FIRE_AGENT1_PATROL[] = {
    {"fire agent 1 patrol 1", 2, -148, 0, -131, false},
    {"fire agent 1 patrol 2", 2, -147, 0, -282, false},
    {"fire agent 1 patrol 3", 2, 31, 0, -253, false, true},
};
inline constexpr STStoryPoint FIRE_AGENT2_START = {"fire agent 2 start", 2, -90, 0, 213, false};
inline constexpr STStoryPoint FIRE_AGENT2_PATROL[] = {
    {"fire agent 2 patrol 1", 2, -246, 0, 196, false},
    {"fire agent 2 patrol 2", 2, -48, 0, 130, false},
    {"fire agent 2 patrol 3", 2, 148, 0, 226, false, true},
};
// Dropped onto the floor from above the fire room.
inline constexpr STStoryPoint FIRE_ATTACK_ZOMBIE1 = {"fire attack zombie 1", 2, 270, 50, 40, true};
inline constexpr STStoryPoint FIRE_ATTACK_ZOMBIE2 = {"fire attack zombie 2", 2, 270, 50, 20, true};
inline constexpr STStoryPoint BURNING_ZOMBIE = {"burning zombie", 2, 290, 50, 40, true};
inline constexpr STStoryPoint BURNT_FLOOR = {"burnt floor", 2, 256, 0.1f, 0, false};
// Mike's body outside the building, at the height of the floor it is seen from (the y given
// is floor 1's; each floor up is one storey lower).
inline constexpr STStoryPoint DEAD_MIKE = {"Mike's body", -1, -350, 10, -320, true};
inline constexpr STStoryPoint DEAD_MIKE_ZOMBIE = {
    "the zombie by Mike's body", -1, -345, 0, -310, true};
} // namespace StoryPoint

namespace StoryPointRows
{
namespace P = StoryPoint;
inline constexpr const STStoryPoint* ROWS[] = {
    &P::STAIRS_DOWN_ARRIVAL,
    &P::ROOF_ARRIVAL,
    &P::NEW_GAME_START,
    &P::AGENT_CATCH_CHECKPOINT,
    &P::TEAM_UP_CHECKPOINT,
    &P::DICK_ROOM_CHECKPOINT,
    &P::LOCK_WINDOW_CHECKPOINT,
    &P::LOCK_WINDOW_ZOMBIE,
    &P::LOCK_WINDOW_ZOMBIE_AGENT,
    &P::BRAD_ZOMBIE_SPOT,
    &P::BRAD_CORPSES[0],
    &P::BRAD_CORPSES[1],
    &P::BRAD_CORPSES[2],
    &P::BRAD_CORPSES[3],
    &P::BRAD_CORPSES[4],
    &P::BRAD_CORPSES[5],
    &P::FLOOR1_PATROL_START,
    &P::FLOOR1_PATROL[0],
    &P::FLOOR1_PATROL[1],
    &P::FLOOR1_PATROL[2],
    &P::FLOOR1_PATROL[3],
    &P::FLOOR1_ZOMBIE_AGENTS[0],
    &P::FLOOR1_ZOMBIE_AGENTS[1],
    &P::ROOF_ENTRY_STARTS[0],
    &P::ROOF_ENTRY_STARTS[1],
    &P::ROOF_ENTRY_CONTROL,
    &P::ROOF_ENTRY_ENDS[0],
    &P::ROOF_ENTRY_ENDS[1],
    &P::ARNOLD_ON_ROOF,
    &P::POWER_OFF_ZOMBIES[0],
    &P::POWER_OFF_ZOMBIES[1],
    &P::POWER_OFF_ZOMBIES[2],
    &P::POWER_OFF_ZOMBIES[3],
    &P::POWER_OFF_ZOMBIES[4],
    &P::POWER_OFF_ZOMBIES[5],
    &P::POWER_OFF_ZOMBIES[6],
    &P::POWER_OFF_LAST_ZOMBIE,
    &P::WHISKY_SPLATS[0],
    &P::WHISKY_SPLATS[1],
    &P::WHISKY_SPLATS[2],
    &P::WHISKY_SPLATS[3],
    &P::WHISKY_SPLATS[4],
    &P::WHISKY_SPLATS[5],
    &P::WHISKY_SPLATS[6],
    &P::FIRE_ZONES[0],
    &P::FIRE_ZONES[1],
    &P::FIRE_ZONES[2],
    &P::FIRE_ZONES[3],
    &P::FIRE_ZONES[4],
    &P::FIRE_AGENT1_START,
    &P::FIRE_AGENT1_PATROL[0],
    &P::FIRE_AGENT1_PATROL[1],
    &P::FIRE_AGENT1_PATROL[2],
    &P::FIRE_AGENT2_START,
    &P::FIRE_AGENT2_PATROL[0],
    &P::FIRE_AGENT2_PATROL[1],
    &P::FIRE_AGENT2_PATROL[2],
    &P::FIRE_ATTACK_ZOMBIE1,
    &P::FIRE_ATTACK_ZOMBIE2,
    &P::BURNING_ZOMBIE,
    &P::BURNT_FLOOR,
    &P::DEAD_MIKE,
    &P::DEAD_MIKE_ZOMBIE,
};
} // namespace StoryPointRows

// --- Actions -----------------------------------------------------------------------------
// The names the story plays, waits on or looks for.
namespace StoryAction
{
inline constexpr const char* RELAX = "relax";
inline constexpr const char* RELAXLIGHTER = "relaxlighter";
inline constexpr const char* DEATHPOSES[] = {"deathpose1", "deathpose2", "deathpose3",
                                             "deathpose4", "deathpose5", "deathpose6"};
} // namespace StoryAction

// Items a character holds in his hands.
namespace StoryItem
{
inline constexpr const char* LIGHTER = "lighter";
inline constexpr const char* FIRE_EXTINGUISHER = "fireext";
} // namespace StoryItem

// Bones the story asks a model for by name.
namespace StoryModelPart
{
inline constexpr const char* HEAD_BONE = "head";
} // namespace StoryModelPart

// An action a story step plays or waits for on a model: the model's sets must hold it, it
// must last past the last frame a step waits for, reads or jumps to (-1: it must only be
// there), and a non-looping
// action must chain into `next` (null: no chain asked for; the controller's default counts
// for an action that chains to nothing).
struct STStoryAction
{
    const char* model;
    const char* action;
    int waitedFrame;
    const char* next;
    bool prop; // an animated prop's action (the prop rig table), not a character's
};

namespace StoryActionRows
{
namespace T = StoryType;
// clang-format off
inline constexpr STStoryAction ROWS[] = {
    // The player holds the Dickhead to the scanner for over 4 s, and his throw is jumped to at
    // frame 120; he throws the dynamite at frame 88 of "lightdynamite" and the lighter is
    // shown to frame 100; "pickdynamite" runs the 5 s the sequence waits; the fatal bite
    // starts 1.4 s into "zombiecatchbackfail". The rest must only be there: the chains the
    // sequences wait through, the poses the corpses lie in, the actions whose names they look
    // for ("ladder", "ledgefall").
    {T::ORRIN_FINAL, "usedickhead", 120, "endusedickhead", false},
    {T::ORRIN_FINAL, "endusedickhead", 120, StoryAction::RELAX, false},
    {T::ORRIN_FINAL, "lightdynamite", 100, nullptr, false},
    {T::ORRIN_FINAL, "pickdynamite", 149, nullptr, false},
    {T::ORRIN_FINAL, "zombiecatchbackfail", 42, "deathpose3", false},
    {T::ORRIN_FINAL, "pulldickhead", -1, "pulldickhead2", false},
    {T::ORRIN_FINAL, "pulldickhead2", -1, "pulldickhead3", false},
    {T::ORRIN_FINAL, "pulldickhead3", -1, "pulldickhead4", false},
    {T::ORRIN_FINAL, "pulldickhead4", -1, StoryAction::RELAX, false},
    {T::ORRIN_FINAL, StoryAction::RELAX, -1, nullptr, false},
    {T::ORRIN_FINAL, StoryAction::RELAXLIGHTER, -1, nullptr, false},
    {T::ORRIN_FINAL, "deathpose3", -1, nullptr, false},
    {T::ORRIN_FINAL, "carryend", -1, nullptr, false},
    {T::ORRIN_FINAL, "climbladderinit", -1, nullptr, false},
    {T::ORRIN_FINAL, "ledgefallinit", -1, nullptr, false},
    {T::ORRIN_FINAL, "ledgefall", -1, nullptr, false},
    {T::ORRIN_FINAL, "ledgefallend", -1, nullptr, false},
    {T::ORRIN_FINAL, "jumptoroof", -1, nullptr, false},
    {T::ORRIN_FINAL, "fencejump", -1, nullptr, false},
    {T::ORRIN_FINAL, "placeleg", -1, nullptr, false},
    {T::ORRIN_FINAL, "picklighter", -1, nullptr, false},
    {T::ORRIN_FINAL, "usedetonatorinit", -1, nullptr, false},
    {T::ORRIN_FINAL, "usedetonatorend", -1, nullptr, false},
    // The others: an agent's "dickheadgrab" acts at frames 32 and 84; zombie Brad growls at
    // frame 15 of "angry" and eats the dynamite over frames 18 to 60; the riders of the van and
    // the helicopter.
    {T::AGENT, "dickheadgrab", 84, nullptr, false},
    {T::AGENT, "fallfrombuilding", -1, nullptr, false},
    {T::AGENT, "jumpoutofheli", -1, nullptr, false},
    {T::AGENT, "helisitrelax", -1, nullptr, false},
    {T::BRAD_ZOMBIE, "angry", 15, nullptr, false},
    {T::BRAD_ZOMBIE, "eatdynamite", 60, nullptr, false},
    {T::ZOMBIE_FINAL, "carriedend", -1, nullptr, false},
    {T::ZOMBIE_FINAL, StoryAction::DEATHPOSES[0], -1, nullptr, false},
    {T::ZOMBIE_FINAL, StoryAction::DEATHPOSES[1], -1, nullptr, false},
    {T::ZOMBIE_FINAL, StoryAction::DEATHPOSES[2], -1, nullptr, false},
    {T::ZOMBIE_FINAL, StoryAction::DEATHPOSES[3], -1, nullptr, false},
    {T::ZOMBIE_FINAL, StoryAction::DEATHPOSES[4], -1, nullptr, false},
    {T::ZOMBIE_FINAL, StoryAction::DEATHPOSES[5], -1, nullptr, false},
    {T::ZOMBIE_FINAL, "fallfrombuilding", -1, nullptr, false},
    {T::MIKE, "fallfrombuilding", -1, nullptr, false},
    {T::MIKE, "dead", -1, nullptr, false},
    {T::DICKHEAD, "impactsoft", -1, nullptr, false},
    {T::ARNOLD_FINAL, StoryAction::RELAX, -1, nullptr, false},
    {T::ARNOLD_FINAL, "helifallinit", -1, nullptr, false},
    {T::ARNOLD_FINAL, "jumpout", -1, nullptr, false},
    // Animated props.
    {T::HELICOPTER, "land", 17, nullptr, true},
    {T::HELICOPTER, "takeoff", -1, nullptr, true},
    {T::HELICOPTER, "flyburden", -1, nullptr, true},
    {T::VAN, "move", -1, nullptr, true},
    {T::EXPLODINGFLOOR1, "destroy", 41, nullptr, true},
};
// clang-format on
} // namespace StoryActionRows

// --- Sounds, effects and music -----------------------------------------------------------
namespace StorySound
{
inline constexpr const char* LIGHTER = "lighter";
inline constexpr const char* POWEROFF = "poweroff";
inline constexpr const char* FIREBURST = "fireburst";
} // namespace StorySound

// The named sounds the story plays (each is in the game's list of named sounds and built).
inline constexpr const char* STORY_SOUNDS[] = {
    "fanfare",           "ambientbattlepanicloop",
    "liftloop",          "liftopen",
    "lighter",           "poweroff",
    "fireburst",         "dynamitesparks",
    "bradexplosion",     "bradgrowl",
    "fredrage",          "impactfall",
    "labdooropen",       "labdoorclose",
    "labdoording",       "labdoorfail",
    "labdoorscanloop",   "entrancedoorclose",
    "ricochet01",        "buildingcollapse",
    "buildingexplosion", "finalsurprise",
    "vanloop",           "chopperloop",
};

// The particle effects the story starts.
inline constexpr int STORY_EFFECTS[] = {
    EFFECT_FIREBALL,         EFFECT_SMOKE_CLOUD,    EFFECT_BLOOD,           EFFECT_SMOKE_TRAIL,
    EFFECT_SMOKE_PUFF_FAINT, EFFECT_SMOKE_BURST,    EFFECT_BURNING,         EFFECT_SHOCK_RING_LARGE,
    EFFECT_SHOCK_RING_SMALL, EFFECT_FIRE_RING,      EFFECT_EXPLOSION_SMOKE, EFFECT_FLAME_WISP,
    EFFECT_FUSE_SPARKS,      EFFECT_FIREBALL_LARGE,
};

// The music tracks the story state and the sequences ask for.
inline constexpr const char* STORY_TRACKS[] = {
    "music/01.ogg", "music/02.ogg", "music/03.ogg", "music/04.ogg", "music/05.ogg",
    "music/07.ogg", "music/10.ogg", "music/12.ogg", "music/13.ogg", "music/14.ogg",
    "music/15.ogg", "music/16.ogg", "music/17.ogg",
};
