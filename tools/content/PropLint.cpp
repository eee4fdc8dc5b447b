// The prop lint: reads the built prop files from the archive and checks them against the rig
// table and the game's rows.
#include "PropLint.h"

#include "animation/SkeletonFile.h"
#include "models/ModelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace
{

// Lengths are compared in frames; a length within this of a whole frame counts as that frame.
constexpr float FRAME_TOLERANCE = 1e-3f;
// Start and stop times in an animation file are in seconds; 1.4 seconds make 42 frames.
constexpr float FRAMES_PER_SECOND = 30.0f;

// Must match the folder GenerateProps writes to, or the lint reports each model as missing.
std::string Folder(const std::string& model)
{
    return "models/" + model + "/";
}

// Copies the bytes because a count can stand at an unaligned place in the buffer. There is no
// length check here: the caller must know that four bytes are left.
uint32_t ReadU32(const char* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// The number of mesh records of a sound model file.
uint32_t MeshCount(const std::vector<char>& file)
{
    // The layout walked here is a name field, the material count, the material records and then
    // the mesh count. Offsets are not checked against the file size, so the file must have passed
    // CheckModelFile.
    size_t at = MODEL_NAME_FIELD;
    const uint32_t materials = ReadU32(file.data() + at);
    at += 4;
    for (uint32_t i = 0; i < materials; ++i)
    {
        // The last byte of a material record tells whether a texture name field follows it.
        // Records therefore differ in length, and the mesh count can only be found by stepping
        // over them one by one.
        const bool textured = file[at + MODEL_MATERIAL_RECORD - 1] != 0;
        at += MODEL_MATERIAL_RECORD + (textured ? MODEL_NAME_FIELD : 0);
    }
    return ReadU32(file.data() + at);
}

} // namespace

// A minimum of 0 means the game sets no least length. The others are the last event frame plus
// one: 41 gives 42, 17 gives 18 and 30 gives 31. When the game starts to use another action or a
// later frame, its row must change here too, or the lint cannot notice a short animation.
const std::vector<STPropActionUse>& PropActionsUsed()
{
    // CServer, CTVSurveillance (its screens and lights change on frames 0 mod 30 and 0 mod 4
    // of "relax"), CRoofAAC, CExplodingFloor (it drops from frame 41 of "destroy"), CCupboard,
    // CVan and CHelicopter (it thumps down on frame 17 of "land").
    static const std::vector<STPropActionUse> rows = {
        {"server", "relax", 0},
        {"tvsurveillance", "relax", 31},
        {"roofaac", "relax", 0},
        {"explodingfloor1", "relax", 0},
        {"explodingfloor1", "destroy", 42},
        {"explodingfloor1", "destroyed", 0},
        {"explodingfloor7", "relax", 0},
        {"explodingfloor7", "destroy", 42},
        {"explodingfloor7", "destroyed", 0},
        {"explodingfloor6_2", "relax", 0},
        {"explodingfloor6_2", "destroy", 42},
        {"explodingfloor6_2", "destroyed", 0},
        {"explodingfloor7_1", "relax", 0},
        {"explodingfloor7_1", "destroy", 42},
        {"explodingfloor7_1", "destroyed", 0},
        {"explodingfloor7_2", "relax", 0},
        {"explodingfloor7_2", "destroy", 42},
        {"explodingfloor7_2", "destroyed", 0},
        {"cupboard", "open", 0},
        {"cupboard", "closed", 0},
        {"cupboard", "opening", 0},
        {"cupboard", "closing", 0},
        {"van", "move", 0},
        {"van", "brake", 0},
        {"van", "open", 0},
        {"van", "close", 0},
        {"van", "relaxopen", 0},
        {"van", "relaxclosed", 0},
        {"helicopter", "fly", 0},
        {"helicopter", "land", 18},
        {"helicopter", "takeoff", 0},
        {"helicopter", "relax", 0},
        {"helicopter", "flyburden", 0},
        {"helicopter", "impact", 0},
        {"helicopter", "mountorrin", 0},
    };
    return rows;
}

// Check also takes its models from these rows, so a prop listed here is examined even when it has
// no action row.
const std::vector<STPropBoneUse>& PropBonesUsed()
{
    // The helicopter's blast point and the player's aim at it ("bone03", "bone04"), and the
    // seats on its step and skids its rider and the agents take.
    static const std::vector<STPropBoneUse> rows = {
        {"helicopter", "heliledge"},
        {"helicopter", "helileg"},
        {"helicopter", "bone03"},
        {"helicopter", "bone04"},
    };
    return rows;
}

// Compares whole names, case included. No file size is passed in, so the caller must have had the
// skeleton checked and must hand over the bone count from that check.
std::vector<std::string> MissingPropBones(const std::string& model, const char* skeleton,
                                          int boneCount)
{
    // The records follow the header back to back, depth first, each starting with its name.
    std::set<std::string> names;
    for (int i = 0; i < boneCount; ++i)
    {
        const char* name = skeleton + SKELETON_HEADER + static_cast<size_t>(i) * BONE_RECORD;
        // The length is capped at the field size, since a name that fills its field may have no
        // closing zero.
        names.insert(std::string(name, strnlen(name, MODEL_NAME_FIELD)));
    }
    std::vector<std::string> missing;
    for (const STPropBoneUse& row : PropBonesUsed())
        if (model == row.model && !names.count(row.bone))
            missing.push_back(row.bone);
    return missing;
}

// A missing or refused file ends the check of this model, because the later steps read inside both
// files without checking them again.
void CPropLint::CheckModel(const std::string& model, std::vector<std::string>* problems)
{
    std::vector<char> cds, skeleton;
    std::string why;
    const std::string folder = Folder(model);
    // The file is checked only after it was read. When the read fails, `why` is still empty and
    // the message ends after "refused".
    if (!Read(folder + model + ".cds", &cds) || !CheckModelFile(cds.data(), cds.size(), &why))
    {
        problems->push_back(model + ": the model file is missing or refused " + why);
        return;
    }
    // CheckSkeletonTree sets both: where the bone records stop and how many there are. The number
    // of skin blocks is read from the four bytes at `end`, so the size test has to come before
    // that read.
    size_t end = 0;
    int bones = 0;
    if (!Read(folder + model + ".skel", &skeleton) ||
        !CheckSkeletonTree(skeleton.data(), skeleton.size(), &end, &bones, &why))
    {
        problems->push_back(model + ": the skeleton is missing or refused " + why);
        return;
    }
    // The engine skins nothing unless there is a block for every mesh.
    if (skeleton.size() < end + 4 || ReadU32(skeleton.data() + end) != MeshCount(cds))
        problems->push_back(model + ": the skeleton's skin blocks do not match its meshes");
    for (const std::string& bone : MissingPropBones(model, skeleton.data(), bones))
        problems->push_back(model + ": the skeleton has no bone " + bone);
}

// An action absent from the rig table is reported, but its animation is still examined. One call
// can thus add two problems: the absent recipe, and one about the file.
void CPropLint::CheckAction(const CPropRigTable& table, const std::string& model,
                            const std::string& action, std::vector<std::string>* problems)
{
    const std::string where = model + ": action " + action + ": ";
    const STPropRig* rig = table.Find(model);
    const STPropAction* recipe = rig ? rig->FindAction(action) : nullptr;
    if (!recipe)
        problems->push_back(where + "not in the prop rig table");
    // The stricter minimum wins: 60 in the rig table and 42 in the game's rows ask for 60 frames.
    // An action found in neither has a minimum of 0.
    int minimum = recipe ? recipe->minimumFrames : 0;
    for (const STPropActionUse& row : PropActionsUsed())
        if (model == row.model && action == row.action)
            minimum = std::max(minimum, row.minimumFrames);
    const std::string path = Folder(model) + "Anm/" + model + "_" + action + ".anm";
    std::vector<char> file, skeleton;
    if (!Read(path, &file))
    {
        problems->push_back(where + "no animation (" + path + ")");
        return;
    }
    std::string why;
    size_t end = 0;
    int bones = 0;
    // The animation is checked against the skeleton's bone count, so the skeleton is read again
    // here. If it is missing or refused, `bones` means nothing and the animation check is skipped.
    const bool sound = Read(Folder(model) + model + ".skel", &skeleton) &&
                       CheckSkeletonTree(skeleton.data(), skeleton.size(), &end, &bones, &why);
    if (!sound || !CheckAnimationFile(file.data(), file.size(), bones, &why))
    {
        problems->push_back(where + "the animation " + path + " is refused (" +
                            (sound ? why : "no skeleton") + ")");
        return;
    }
    float start = 0, stop = 0;
    // The start and stop times are two floats right behind the name field.
    memcpy(&start, file.data() + MODEL_NAME_FIELD, 4);
    memcpy(&stop, file.data() + MODEL_NAME_FIELD + 4, 4);
    const float frames = (stop - start) * FRAMES_PER_SECOND;
    // Rounding can turn 42 frames into 41.9999, which the tolerance lets pass, while 41.5 fails
    // and is reported as 41. The message rounds down with the same tolerance, so the length it
    // shows is below the minimum.
    if (frames + FRAME_TOLERANCE < static_cast<float>(minimum))
        problems->push_back(where + "lasts " +
                            std::to_string(std::lround(std::floor(frames + FRAME_TOLERANCE))) +
                            " frames, needs at least " + std::to_string(minimum));
}

// Gathers names from the game's rows and the rig table into sets, so one that stands in both is
// checked once. Model problems come first and action problems after them, each group in name
// order. The archive must have been opened before.
std::vector<std::string> CPropLint::Check(const CPropRigTable& table)
{
    std::vector<std::string> problems;
    std::set<std::string> models;
    std::set<std::pair<std::string, std::string>> actions;
    for (const STPropActionUse& row : PropActionsUsed())
    {
        models.insert(row.model);
        actions.insert({row.model, row.action});
    }
    for (const STPropBoneUse& row : PropBonesUsed())
        models.insert(row.model);
    for (const STPropRig& rig : table.GetRigs())
    {
        models.insert(rig.model);
        for (const STPropAction& action : rig.actions)
            actions.insert({rig.model, action.name});
    }
    for (const std::string& model : models)
        CheckModel(model, &problems);
    for (const auto& [model, action] : actions)
        CheckAction(table, model, action, &problems);
    return problems;
}

// A prop that registers no names is not required to have a skeleton, so its model is left
// unchecked. Unlike in Check, a name given twice is checked and reported twice.
std::vector<std::string> CPropLint::CheckNames(const CPropRigTable& table, const std::string& model,
                                               const std::vector<std::string>& names)
{
    std::vector<std::string> problems;
    if (!names.empty())
        CheckModel(model, &problems);
    for (const std::string& action : names)
        CheckAction(table, model, action, &problems);
    return problems;
}
