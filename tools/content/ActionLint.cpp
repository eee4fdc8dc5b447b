// The action lint: reads the built character files from the archive and checks them against
// the action table.
#include "ActionLint.h"

#include "CharacterClassTable.h"
#include "CharacterRig.h"
#include "animation/SkeletonFile.h"
#include "models/ModelFile.h"
#include "story/StoryNames.h"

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

// Copies the bytes because the counts can lie at offsets not aligned for a uint32_t. The caller
// must make sure that four bytes are there.
uint32_t ReadU32(const char* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// A name may fill its whole field without a terminating zero, so the length is bounded by the
// field's width.
std::string Field(const char* p)
{
    return std::string(p, strnlen(p, MODEL_NAME_FIELD));
}

// Ends in a slash so that callers can append directly: for "helicopter" and "takeoff", CheckAction
// arrives at models/helicopter/Anm/helicopter_takeoff.anm.
std::string Folder(const std::string& model)
{
    return "models/" + model + "/";
}

// The mesh names of a sound model file, in file order.
std::vector<std::string> MeshNames(const std::vector<char>& file)
{
    std::vector<std::string> names;
    const char* data = file.data();
    const size_t size = file.size();
    // The walk starts behind the name field at the head of the file. The counts and offsets of the
    // materials are followed unchecked, so the file must have passed CheckModelFile first.
    size_t at = MODEL_NAME_FIELD;
    const uint32_t materials = ReadU32(data + at);
    at += 4;
    for (uint32_t i = 0; i < materials; ++i)
    {
        // The last byte of a material record tells whether a texture name field follows it.
        // Missing that field would put every later offset wrong.
        const bool textured = data[at + MODEL_MATERIAL_RECORD - 1] != 0;
        at += MODEL_MATERIAL_RECORD + (textured ? MODEL_NAME_FIELD : 0);
    }
    const uint32_t meshes = ReadU32(data + at);
    at += 4;
    for (uint32_t i = 0; i < meshes; ++i)
    {
        // Mesh records vary in length, so CheckMeshRecord measures each one to find the next. A
        // refused record ends the walk and keeps the names read so far.
        size_t record = 0;
        std::string why;
        if (!CheckMeshRecord(data + at, size - at, &record, &why))
            break;
        names.push_back(Field(data + at));
        at += record;
    }
    return names;
}

} // namespace

// The list is built on the first call and lasts until the program ends, so the reference may be
// kept.
const std::vector<std::string>& CharacterBonesUsed()
{
    static const std::vector<std::string> bones = {
        "head",          "neck",       "spine",     "left_hand", "right_hand",
        "right_forearm", "right_foot", "left_shoe", "tr01",      "tr02"};
    return bones;
}

const std::vector<STCharacterActionUse>& CharacterActionsUsed()
{
    // The story's table of actions (story/StoryNames.h), the props' aside: an action a step
    // waits for to frame F must last F + 1 frames; the others must only be there.
    static const std::vector<STCharacterActionUse> uses = []
    {
        // A row that waits for no frame has -1, and max(-1 + 1, 1) still asks for one frame; a
        // wait for frame 120 asks for 121. The rows keep pointers to the story table's text.
        std::vector<STCharacterActionUse> rows;
        for (const STStoryAction& row : StoryActionRows::ROWS)
            if (!row.prop)
                rows.push_back({row.model, row.action, std::max(row.waitedFrame + 1, 1)});
        return rows;
    }();
    return uses;
}

// Returns -1 when the skeleton is missing or refused, which sets that case apart from any real
// count.
int CActionLint::BoneCount(const std::string& model)
{
    std::vector<char> skeleton;
    size_t end = 0;
    int bones = 0;
    std::string why;
    if (!Read(Folder(model) + model + ".skel", &skeleton) ||
        !CheckSkeletonTree(skeleton.data(), skeleton.size(), &end, &bones, &why))
        return -1;
    return bones;
}

// Adds at most one problem for each action: the file is missing, it is refused, or it is too
// short. Each finding makes the later ones meaningless.
void CActionLint::CheckAction(const CActionTable& table, const STCharacterModel& model,
                              const std::string& action, std::vector<std::string>* problems)
{
    const std::string where = model.name + ": action " + action + ": ";
    const std::string path = Folder(model.name) + "Anm/" + model.name + "_" + action + ".anm";
    // The recipe can be null, since CheckNames passes names that the table may not know. The
    // minimum then starts at 0, and only a scripted use can raise it.
    const STActionRecipe* recipe = table.FindAction(action, model.variant);
    int minimum = recipe ? recipe->minimumFrames : 0;
    for (const STCharacterActionUse& use : CharacterActionsUsed())
        if (model.name == use.model && action == use.action)
            minimum = std::max(minimum, use.minimumFrames);
    std::vector<char> file;
    if (!Read(path, &file))
    {
        problems->push_back(where + "no animation (" + path + ")");
        return;
    }
    std::string why;
    // An animation is checked against the bone count of its model's skeleton, so without a
    // skeleton it cannot be judged and is reported as refused.
    const int bones = BoneCount(model.name);
    if (bones < 0 || !CheckAnimationFile(file.data(), file.size(), bones, &why))
    {
        problems->push_back(where + "the animation " + path + " is refused (" +
                            (bones < 0 ? "no skeleton" : why) + ")");
        return;
    }
    // The two times follow the name field, start first, in seconds. They are read only after
    // CheckAnimationFile has accepted the file.
    float start = 0, end = 0;
    memcpy(&start, file.data() + MODEL_NAME_FIELD, 4);
    memcpy(&end, file.data() + MODEL_NAME_FIELD + 4, 4);
    const float frames = (end - start) * ACTION_FRAMES_PER_SECOND;
    // With a minimum of 120, a computed 119.9995 passes, because the tolerance lifts it to
    // 120.0005. The message rounds down after adding the same tolerance, so 120.7 frames against
    // 121 reads "lasts 120 frames".
    if (frames + FRAME_TOLERANCE < static_cast<float>(minimum))
        problems->push_back(where + "lasts " +
                            std::to_string(std::lround(std::floor(frames + FRAME_TOLERANCE))) +
                            " frames, needs at least " + std::to_string(minimum));
}

// The first pass walks only the actions that the sets hold. An action that a sequence plays but no
// set holds would slip through it, so CheckUses looks from the other side.
std::vector<std::string> CActionLint::CheckTable(const CActionTable& table)
{
    std::vector<std::string> problems;
    for (const STCharacterModel& model : table.GetModels())
        for (const std::string& action : table.ActionsOf(model))
            CheckAction(table, model, action, &problems);
    for (const std::string& problem : CheckUses(table, CharacterActionsUsed()))
        problems.push_back(problem);
    return problems;
}

// Compares against the table alone and reads nothing from the archive.
std::vector<std::string> CActionLint::CheckUses(const CActionTable& table,
                                                const std::vector<STCharacterActionUse>& uses)
{
    std::vector<std::string> problems;
    for (const STCharacterActionUse& use : uses)
    {
        const STCharacterModel* model = table.FindModel(use.model);
        if (!model)
        {
            problems.push_back(std::string(use.model) + ": not a model of the action table");
            continue;
        }
        const std::vector<std::string> actions = table.ActionsOf(*model);
        if (std::find(actions.begin(), actions.end(), use.action) == actions.end())
            problems.push_back(std::string(use.model) + ": action " + use.action +
                               ": a sequence plays it, no set of the model holds it");
    }
    return problems;
}

// The names need not be in the model's sets: each is looked for directly as an animation file. An
// unknown model ends the check with one problem, because without it there is no variant to choose
// recipes by.
std::vector<std::string> CActionLint::CheckNames(const CActionTable& table,
                                                 const std::string& model,
                                                 const std::vector<std::string>& names)
{
    std::vector<std::string> problems;
    const STCharacterModel* found = table.FindModel(model);
    if (!found)
    {
        problems.push_back(model + ": not a model of the action table");
        return problems;
    }
    for (const std::string& action : names)
        CheckAction(table, *found, action, &problems);
    return problems;
}

std::vector<std::string> CActionLint::CheckModels(const CActionTable& table)
{
    return CheckModels(table, CharacterClassRows());
}

// Checks in two directions: first that each model named by a class row is in the table, then that
// the built files of each model in the table have what its rows ask for.
std::vector<std::string> CActionLint::CheckModels(const CActionTable& table,
                                                  const std::vector<STCharacterClassRow>& classes)
{
    std::vector<std::string> problems;
    for (const STCharacterClassRow& row : classes)
        for (const std::string& name : row.models)
            if (name != "*" && !table.FindModel(name))
                problems.push_back(std::string(row.className) + ": its model " + name +
                                   " is not in the action table");
    for (const STCharacterModel& model : table.GetModels())
    {
        const std::string folder = Folder(model.name);
        std::vector<char> cds, skeleton;
        std::string why;
        // A model that fails here is skipped, because MeshNames relies on a file that passed this
        // check.
        if (!Read(folder + model.name + ".cds", &cds) ||
            !CheckModelFile(cds.data(), cds.size(), &why))
        {
            problems.push_back(model.name + ": the model file is missing or refused " + why);
            continue;
        }
        const std::vector<std::string> meshes = MeshNames(cds);
        // The set serves the look-ups. The list is kept beside it because its size, repeated names
        // included, is compared with the skin block count below.
        const std::set<std::string> have(meshes.begin(), meshes.end());
        const std::vector<const STCharacterClassRow*> rows = ClassRowsOf(classes, model.name);
        // One matching row is not enough: the count of two leaves room for a row that applies to
        // all models through "*" beside the model's own.
        if (rows.size() < 2)
            problems.push_back(model.name + ": no character class row names this model");
        std::vector<std::string> wanted = model.extraMeshes;
        for (const STCharacterClassRow* row : rows)
        {
            for (const STMeshFamily& family : row->meshes)
                for (const std::string& mesh : ExpandMeshFamily(family))
                    wanted.push_back(mesh);
            for (const std::string& mesh : row->absent)
                if (have.count(mesh))
                    problems.push_back(model.name + ": a sub-mesh " + mesh + " that " +
                                       row->className + " must not find");
        }
        // Several rows and the extras can ask for the same mesh, so the set makes sure a missing
        // one is named once.
        std::set<std::string> reported;
        for (const std::string& mesh : wanted)
            if (!have.count(mesh) && reported.insert(mesh).second)
                problems.push_back(model.name + ": no sub-mesh " + mesh);

        // CheckSkeletonTree sets this to the offset just behind the bone tree, where the count of
        // skin blocks is read further down.
        size_t end = 0;
        int bones = 0;
        if (!Read(folder + model.name + ".skel", &skeleton) ||
            !CheckSkeletonTree(skeleton.data(), skeleton.size(), &end, &bones, &why))
        {
            problems.push_back(model.name + ": the skeleton is missing or refused " + why);
            continue;
        }
        // The bone records follow one another in depth-first order.
        std::set<std::string> boneNames;
        for (int i = 0; i < bones; ++i)
            boneNames.insert(Field(skeleton.data() + SKELETON_HEADER + BONE_RECORD * i));
        for (const std::string& bone : CharacterBonesUsed())
            if (!boneNames.count(bone))
                problems.push_back(model.name + ": no bone " + bone);
        // The size is tested first, so the four-byte count is read only when it lies inside the
        // file.
        if (skeleton.size() < end + 4 || ReadU32(skeleton.data() + end) != meshes.size())
            problems.push_back(model.name + ": the skeleton's skin blocks do not match its meshes");

        // Only the presence of the picture matters here; the bytes read are not looked at.
        std::vector<char> picture;
        if (!model.blinkTexture.empty() && !Read(folder + model.blinkTexture, &picture))
            problems.push_back(model.name + ": no picture " + folder + model.blinkTexture);
    }
    return problems;
}
