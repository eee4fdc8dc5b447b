// The rows of the character classes: one small table per class.
#include "CharacterClassTable.h"

#include "entities/AttachableMeshes.h"

#include <cstdio>
#include <cstring>

namespace
{

// Builds the table that ties each character class to its models and the meshes it names, and
// answers which rows apply to a model. Rows are put together from shared mesh lists plus each
// class's own extras, and are built once, on the first request. A lookup returns pointers into the
// table rather than copies. Mesh families stay as patterns with counts until ExpandMeshFamily
// turns one into the actual mesh names.
bool IsPlainHand(const char* name)
{
    return !strcmp(name, "fistL") || !strcmp(name, "fistR") || !strcmp(name, "handL") ||
           !strcmp(name, "handR");
}

// Every character: the face, eye and eyebrow meshes the character code switches, and the held
// items (their materials are set on every character).
STCharacterClassRow CharacterEntityRow()
{
    // The model name "*" makes ClassRowsOf return this row for every model.
    STCharacterClassRow row = {"CCharacterEntity",
                               {"*"},
                               {{"face%i", 4}, {"eyeL%i", 4}, {"eyeR%i", 4}, {"eyebrows%i", 4}},
                               {},
                               {}};
    for (const STAttachableMesh& mesh : ATTACHABLE_MESHES)
        if (!IsPlainHand(mesh.name))
            row.meshes.push_back({mesh.name});
    return row;
}

// One body and head, one pair of fists and of open hands.
const std::vector<STMeshFamily> PLAIN = {{"body"},  {"head"},  {"fistL"},
                                         {"fistR"}, {"handL"}, {"handR"}};
// Hands numbered by skin, the bodies, legs and shoes a look is drawn from.
const std::vector<STMeshFamily> WORKER_PARTS = {
    {"fistL%i", 4}, {"fistR%i", 4}, {"handL%i", 4}, {"handR%i", 4}, {"body%i", 4},
    {"legL%i", 4},  {"legR%i", 4},  {"butt%i", 4},  {"shoeL%i", 4}, {"shoeR%i", 4}};
// Used by the two rows built on WORKER_PARTS, whose hands and bodies carry numbers in place of
// these plain names.
const std::vector<std::string> NO_PLAIN_PARTS = {"fistL", "fistR", "handL",
                                                 "handR", "body",  "head"};

// Takes the first list by value, so the shared PLAIN or WORKER_PARTS is copied and extended, never
// changed.
std::vector<STMeshFamily> With(std::vector<STMeshFamily> families,
                               const std::vector<STMeshFamily>& more)
{
    families.insert(families.end(), more.begin(), more.end());
    return families;
}

std::vector<STCharacterClassRow> MakeRows()
{
    return {
        CharacterEntityRow(),
        {"CPlayer",
         {"orrin_final"},
         With(PLAIN, {{"dynamite"}, {"lighter"}, {"detonator"}}),
         {},
         {"base", "player"}},
        {"CPawn",
         {"pawn_final", "pawn2_final"},
         With(WORKER_PARTS,
              {{"face%i%i", 4, 3}, {"hair%i", 5}, {"eyebrows%i%i", 5, 2}, {"moustache%i%i", 4, 2}}),
         NO_PLAIN_PARTS,
         {"base", "worker", "held_more"}},
        {"CZombie",
         {"zombie_final", "zombie2_final"},
         With(WORKER_PARTS, {{"neck%i", 4}, {"eyeL"}, {"eyeR"}}),
         NO_PLAIN_PARTS,
         {"zombie_registered"}},
        {"CZombieAgent",
         {"zombie_agent"},
         With(PLAIN, {{"eyeL"}, {"eyeR"}}),
         {},
         {"zombie_registered", "zombie_agent"}},
        {"CAgent", {"agent"}, With(PLAIN, {{"eyeL"}, {"eyeR"}}), {}, {"agent_registered"}},
        {"CBrad", {"brad_final"}, PLAIN, {}, {"brad_registered"}},
        {"CBradZombie",
         {"brad_zombie"},
         With(PLAIN, {{"dynamite"}}),
         {},
         {"brad_zombie_registered"}},
        {"CDick and CDickAfterFinal",
         {"dick_final"},
         With(PLAIN, {{"glasses"}, {"phone"}}),
         {},
         {"dick_registered"}},
        {"CMike", {"mike"}, With(PLAIN, {{"lighter"}, {"cigarrette"}}), {}, {"mike_registered"}},
        {"CDickhead", {"dickhead"}, With(PLAIN, {{"glasses"}}), {}, {"dickhead_registered"}},
        {"CDickZombie",
         {"dick_zombie"},
         With(PLAIN, {{"eyeL"}, {"eyeR"}, {"glasses"}, {"face"}}),
         {},
         {"zombie_registered", "dick_zombie_registered"}},
        {"CDuvidiRoride",
         {"arnold_final"},
         With(PLAIN, {{"face%i", 3}, {"eyebrows%i", 3}, {"revolver"}, {"detonator"}}),
         {},
         {"arnold"}},
    };
}

} // namespace

const std::vector<STCharacterClassRow>& CharacterClassRows()
{
    // Built on the first call and kept until the program ends, so pointers to its rows stay valid
    // between calls.
    static const std::vector<STCharacterClassRow> rows = MakeRows();
    return rows;
}

std::vector<const STCharacterClassRow*> ClassRowsOf(const std::string& model)
{
    return ClassRowsOf(CharacterClassRows(), model);
}

// The result points into `table`, which must therefore outlive it and not be resized meanwhile.
// Rows keep the table's order: in the built-in one "pawn2_final" gives the CCharacterEntity row,
// then CPawn, and a model no class lists gives the first alone.
std::vector<const STCharacterClassRow*> ClassRowsOf(const std::vector<STCharacterClassRow>& table,
                                                    const std::string& model)
{
    std::vector<const STCharacterClassRow*> rows;
    for (const STCharacterClassRow& row : table)
        for (const std::string& name : row.models)
            if (name == "*" || name == model)
            {
                rows.push_back(&row);
                // One match is enough; without the break a row listing both "*" and the model
                // would be returned twice.
                break;
            }
    return rows;
}

std::vector<std::string> ExpandMeshFamily(const STMeshFamily& family)
{
    std::vector<std::string> names;
    char name[64];
    // A family without a count is a single mesh whose pattern is already its name; the loop below
    // then does not run.
    if (family.first <= 0)
        names.push_back(family.pattern);
    // Numbers start at 0 and the second one runs fastest: {"face%i%i", 4, 3} gives face00, face01,
    // face02, face10 and so on to face32, twelve names. Without a second count the inner loop runs
    // once, so {"neck%i", 4} gives neck0 to neck3.
    for (int i = 0; i < family.first; ++i)
        for (int j = 0; j < (family.second > 0 ? family.second : 1); ++j)
        {
            // The pattern comes from the table above, never from a file.
            if (family.second > 0)
                std::snprintf(name, sizeof name, family.pattern, i, j);
            else
                std::snprintf(name, sizeof name, family.pattern, i);
            names.push_back(name);
        }
    return names;
}
