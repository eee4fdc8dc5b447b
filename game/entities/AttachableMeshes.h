/*
 * The sub-meshes of a character model that show what its hands hold: every character model
 * carries all of them (the content builder makes them), and changing the held item hides them
 * all before showing the new item's. Most of them wear one of the world's shared materials for
 * good, set when the character is made; the content builder reads the same column, so a held
 * item looks as the content made it under the material the game gives it.
 */
#pragma once

// Places in CGameWorld::materialIds ("furniture1", "furniture2", "zombiedick",
// "agentmaterial", "detonatormaterial"), or the mesh's own material. The player's own item
// meshes (the dynamite, the lighter, the detonator) wear the detonator's.
constexpr int ITEM_OWN = -1;
constexpr int ITEM_FURNITURE = 0;
constexpr int ITEM_OBJECTS = 1;
constexpr int ITEM_DICKHEAD = 7;
constexpr int ITEM_GUN = 11;
constexpr int ITEM_DETONATOR = 13;

struct STAttachableMesh
{
    const char* name;
    int sharedMaterial; // a place in CGameWorld::materialIds, or ITEM_OWN
};

// clang-format off
inline constexpr STAttachableMesh ATTACHABLE_MESHES[] = {
    {"fistL", ITEM_OWN},
    {"fistR", ITEM_OWN},
    {"handL", ITEM_OWN},
    {"handR", ITEM_OWN},
    {"can1", ITEM_OBJECTS},
    {"cup", ITEM_OBJECTS},
    {"chair1", ITEM_FURNITURE},
    {"chair2", ITEM_FURNITURE},
    {"chair3", ITEM_FURNITURE},
    {"desk1_plank", ITEM_FURNITURE},
    {"desk1_leg", ITEM_FURNITURE},
    {"desk1_piece", ITEM_FURNITURE},
    {"desk2_plank", ITEM_FURNITURE},
    {"desk2_piece", ITEM_FURNITURE},
    {"desk3_piece", ITEM_FURNITURE},
    {"desk3_plank", ITEM_FURNITURE},
    {"desk3_plank2", ITEM_FURNITURE},
    {"desk7_leg", ITEM_FURNITURE},
    {"desk7_piece", ITEM_FURNITURE},
    {"desk7_plank", ITEM_FURNITURE},
    {"desk8_leg", ITEM_FURNITURE},
    {"chair1_leg", ITEM_FURNITURE},
    {"chair1_piece", ITEM_FURNITURE},
    {"chair3_leg", ITEM_FURNITURE},
    {"chair1_cushion", ITEM_FURNITURE},
    {"chair2_cushion", ITEM_FURNITURE},
    {"chair2_cushion2", ITEM_FURNITURE},
    {"chair3_cushion", ITEM_FURNITURE},
    {"chair3_piece", ITEM_FURNITURE},
    {"sofa_cushion", ITEM_FURNITURE},
    {"sofa_leg", ITEM_FURNITURE},
    {"coffeetable_leg", ITEM_FURNITURE},
    {"door_plank", ITEM_FURNITURE},
    {"door_piece", ITEM_FURNITURE},
    {"door_piece2", ITEM_FURNITURE},
    {"computer1", ITEM_OBJECTS},
    {"computer2", ITEM_OBJECTS},
    {"computer1_piece1", ITEM_OBJECTS},
    {"computer1_piece2", ITEM_OBJECTS},
    {"computer2_piece1", ITEM_OBJECTS},
    {"computer2_piece2", ITEM_OBJECTS},
    {"wastebin", ITEM_OBJECTS},
    {"plant1_plank", ITEM_OBJECTS},
    {"plant1_piece", ITEM_OBJECTS},
    {"plant2_plank", ITEM_OBJECTS},
    {"plant2_piece", ITEM_OBJECTS},
    {"wastebindick", ITEM_OWN},
    {"dickhead", ITEM_DICKHEAD},
    {"gun", ITEM_GUN},
    {"fireext", ITEM_OBJECTS},
    {"whiskybottle", ITEM_FURNITURE},
    {"picture1", ITEM_OBJECTS},
    {"picture2", ITEM_OBJECTS},
    {"picture3", ITEM_OBJECTS},
    {"picture4", ITEM_OBJECTS},
    {"picture5", ITEM_OBJECTS},
    {"picture6", ITEM_OBJECTS},
};
// clang-format on
