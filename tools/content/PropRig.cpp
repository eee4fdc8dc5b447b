// Reader of the prop rig table and the writers of a rigged prop's skeleton, skin blocks and
// animations.
#include "PropRig.h"

#include "TextFields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace
{

// Turns a line-based text table into rigs, and a rig into skeleton, skin and animation data. Load
// passes the text to Parse, which sends each line by its first word to ParseBone, ParseAction or
// ParseLike. A line can refer only to bones and rigs of earlier lines, so the order of the table
// matters, and the first bad line ends the reading. The functions that build from a rig share one
// numbering: the bone at index i has palette index i + 1, and 0 is left to the root.
constexpr float FRAMES_PER_SECOND = 30.0f;
// Factor from the table's degrees to the radians written in the rotation keys.
constexpr float DEGREES = 3.14159265358979f / 180.0f;
// Reserved: ParseBone refuses it as a bone name, so the root stays unique in the skeleton.
constexpr const char* ROOT = "root";

// Goes through a float, so the limit of 100000 keeps both the float exact and the cast in range.
// Infinity fails the limit and NaN fails the floor comparison. *value is untouched on failure.
bool Whole(const std::string& text, int* value)
{
    float number = 0;
    if (!Number(text, &number) || number != std::floor(number) || std::fabs(number) > 100000)
        return false;
    *value = static_cast<int>(number);
    return true;
}

// On failure the leading elements of out may already be overwritten, so callers must drop the
// result.
bool Triple(const std::string& text, float out[3])
{
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!Number(parts[static_cast<size_t>(i)], &out[i]))
            return false;
    return true;
}

// Finds the children by name and recurses for each, depth first. It ends because ParseBone lets a
// bone name only an earlier one as its parent, which rules out cycles.
void AddChildren(const STPropRig& rig, const std::string& parent, const float parentJoint[3],
                 STSkeletonFileBone* node)
{
    for (size_t i = 0; i < rig.bones.size(); ++i)
    {
        const STPropBone& bone = rig.bones[i];
        if (bone.parent != parent)
            continue;
        STSkeletonFileBone child;
        child.name = bone.name;
        // The index comes from the table, not from the walk: with bones A, B and then C under A,
        // the walk meets A, C, B but numbers them 1, 3, 2. BuildPropSkins counts the same way.
        child.paletteIndex = child.id = static_cast<int>(i + 1);
        // Joints are in model space, the file wants offsets: a joint at y = 25 under a parent at y
        // = 10 gives 15.
        for (int k = 0; k < 3; ++k)
            child.position[k] = bone.joint[k] - parentJoint[k];
        // The subtree must be complete before push_back, which stores a copy of child.
        AddChildren(rig, bone.name, bone.joint, &child);
        node->children.push_back(child);
    }
}

} // namespace

// The pointer goes into bones and is invalid once another bone is added.
const STPropBone* STPropRig::FindBone(const std::string& name) const
{
    for (const STPropBone& bone : bones)
        if (bone.name == name)
            return &bone;
    return nullptr;
}

const STPropAction* STPropRig::FindAction(const std::string& name) const
{
    for (const STPropAction& action : actions)
        if (action.name == name)
            return &action;
    return nullptr;
}

const STPropRig* CPropRigTable::Find(const std::string& model) const
{
    for (const STPropRig& rig : m_Rigs)
        if (rig.model == model)
            return &rig;
    return nullptr;
}

// Starts a rig at the first line that names the model, be it a bone or an action line. The
// reference holds only until m_Rigs grows again.
STPropRig& CPropRigTable::RigOf(const std::string& model)
{
    for (STPropRig& rig : m_Rigs)
        if (rig.model == model)
            return rig;
    m_Rigs.emplace_back();
    m_Rigs.back().model = model;
    m_Rigs.back().line = m_nLine;
    return m_Rigs.back();
}

bool CPropRigTable::Load(const std::string& path, std::string* why)
{
    std::ifstream in(path);
    if (!in)
    {
        *why = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    // An empty file puts the stringstream in a failed state, but str() still returns an empty
    // text, which Parse accepts as a table without rigs.
    text << in.rdbuf();
    return Parse(text.str(), path, why);
}

// The line count restarts here but m_Rigs is not cleared: a second call adds to the rigs already
// held, and after a failure the rigs of the earlier lines remain.
bool CPropRigTable::Parse(const std::string& text, const std::string& file, std::string* why)
{
    std::istringstream lines(text);
    m_nLine = 0;
    for (std::string line; std::getline(lines, line);)
    {
        // Counted before blank and comment lines are skipped, so messages give the true line of
        // the file.
        ++m_nLine;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        std::string what;
        // The last branch uses the comma operator to set the message and still yield false.
        const bool read = w[0] == "bone"     ? ParseBone(w, &what)
                          : w[0] == "action" ? ParseAction(w, &what)
                          : w[0] == "like"   ? ParseLike(w, &what)
                                             : (what = "unknown line " + w[0], false);
        if (!read)
        {
            *why = file + ":" + std::to_string(m_nLine) + ": " + what;
            return false;
        }
    }
    return true;
}

bool CPropRigTable::ParseBone(const std::vector<std::string>& w, std::string* why)
{
    if (w.size() != 6)
    {
        *why = "a bone line reads: bone <model> <bone> <parent> <x>,<y>,<z> <parts>";
        return false;
    }
    STPropBone bone;
    bone.name = w[2];
    // The empty string stands for the root, and it is the parent name BuildPropSkeleton starts
    // from.
    bone.parent = w[3] == "-" ? "" : w[3];
    if (bone.name == ROOT || bone.name.size() >= MODEL_NAME_FIELD)
    {
        *why = "the bone name " + bone.name + " is taken or too long";
        return false;
    }
    if (!Triple(w[4], bone.joint))
    {
        *why = "the joint reads <x>,<y>,<z>";
        return false;
    }
    bone.parts = Split(w[5], '+');
    for (const std::string& part : bone.parts)
        if (part.empty())
        {
            *why = "a part name is empty";
            return false;
        }
    STPropRig& rig = RigOf(w[1]);
    // Closes the bone list at the first action. A rig made by a like line brings its actions
    // along, so it takes further bones only if its source had no actions.
    if (!rig.actions.empty())
    {
        *why = rig.model + ": bones come before its actions";
        return false;
    }
    if (rig.FindBone(bone.name))
    {
        *why = rig.model + ": the bone " + bone.name + " is named twice";
        return false;
    }
    // The bone itself is not in the list yet, so naming itself as parent fails too. So does
    // "root": a bone under the root must write "-".
    if (!bone.parent.empty() && !rig.FindBone(bone.parent))
    {
        *why = rig.model + ": the parent " + bone.parent + " is not a bone named before";
        return false;
    }
    rig.bones.push_back(bone);
    return true;
}

// Keys are optional: six words make a valid action in which no bone turns.
bool CPropRigTable::ParseAction(const std::vector<std::string>& w, std::string* why)
{
    if (w.size() < 6 || (w[4] != "loop" && w[4] != "once"))
    {
        *why = "an action line reads: action <model> <action> <frames> loop|once <minimum> "
               "<frame>:<bone>=<ax>,<ay>,<az> ...";
        return false;
    }
    STPropRig& rig = RigOf(w[1]);
    STPropAction action;
    action.name = w[2];
    action.loop = w[4] == "loop";
    action.line = m_nLine;
    if (!Whole(w[3], &action.frames) || action.frames < 1 || !Whole(w[5], &action.minimumFrames) ||
        action.minimumFrames < 0)
    {
        *why = "the frames and the minimum are whole numbers, the frames at least 1";
        return false;
    }
    if (action.frames < action.minimumFrames)
    {
        *why = rig.model + ": " + action.name + " lasts " + std::to_string(action.frames) +
               " frames, shorter than its minimum " + std::to_string(action.minimumFrames);
        return false;
    }
    if (rig.FindAction(action.name))
    {
        *why = rig.model + ": the action " + action.name + " is named twice";
        return false;
    }
    // Each remaining word is one key. Keys of different bones may be mixed freely, as order is
    // checked per bone.
    for (size_t i = 6; i < w.size(); ++i)
    {
        // For "15:lid=0,90,0" the colon is at 2 and the equals sign at 6: the frame is "15", the
        // bone the 3 characters from 3 on, "lid". An equals sign before the colon must be refused,
        // or that unsigned length would wrap around.
        const size_t colon = w[i].find(':'), equals = w[i].find('=');
        STPropBoneKey key;
        if (colon == std::string::npos || equals == std::string::npos || equals < colon ||
            !Whole(w[i].substr(0, colon), &key.frame) ||
            !Triple(w[i].substr(equals + 1), key.degrees))
        {
            *why = "a key reads <frame>:<bone>=<ax>,<ay>,<az>, not " + w[i];
            return false;
        }
        const std::string bone = w[i].substr(colon + 1, equals - colon - 1);
        if (!rig.FindBone(bone))
        {
            *why = rig.model + ": " + action.name + ": no bone " + bone;
            return false;
        }
        // Both ends count: an action of 30 frames takes keys at 0 and at 30.
        if (key.frame < 0 || key.frame > action.frames)
        {
            *why = rig.model + ": " + action.name + ": the key " + w[i] + " lies outside 0.." +
                   std::to_string(action.frames);
            return false;
        }
        // Creates the list at the bone's first key. The key is then either added or the whole
        // action is dropped, so a stored action has no empty list; WritePropAnimation relies on
        // that.
        std::vector<STPropBoneKey>& keys = action.keys[bone];
        // Equal frames are refused as well, so no two keys of a bone share a time.
        if (!keys.empty() && keys.back().frame >= key.frame)
        {
            *why = rig.model + ": " + action.name + ": the keys of " + bone +
                   " must go forward in frames";
            return false;
        }
        keys.push_back(key);
    }
    rig.actions.push_back(action);
    return true;
}

// Copies the rig as it stands at this line: actions added to the source later do not reach the
// copy.
bool CPropRigTable::ParseLike(const std::vector<std::string>& w, std::string* why)
{
    if (w.size() != 3)
    {
        *why = "a like line reads: like <model> <model with a rig>";
        return false;
    }
    const STPropRig* from = Find(w[2]);
    if (!from)
    {
        *why = w[2] + " has no rig named before";
        return false;
    }
    if (Find(w[1]))
    {
        *why = w[1] + " has a rig already";
        return false;
    }
    // Copied before push_back, which may move the rigs and leave from dangling. The copied actions
    // keep the line numbers of the source.
    STPropRig copy = *from;
    copy.model = w[1];
    copy.line = m_nLine;
    m_Rigs.push_back(copy);
    return true;
}

STSkeletonFileBone BuildPropSkeleton(const STPropRig& rig)
{
    STSkeletonFileBone root;
    root.name = ROOT;
    const float origin[3] = {0, 0, 0};
    AddChildren(rig, "", origin, &root);
    return root;
}

bool BuildPropSkins(const STPropRig& rig, const CPropBuilder& b,
                    std::vector<std::vector<STSkinRecord>>* skins, std::string* why)
{
    // Part label or mesh name -> palette index.
    std::map<std::string, uint32_t> boneOfPart;
    // Uses the numbering of AddChildren. If two bones name the same part, the later one wins.
    for (size_t i = 0; i < rig.bones.size(); ++i)
        for (const std::string& part : rig.bones[i].parts)
            boneOfPart[part] = static_cast<uint32_t>(i + 1);
    std::set<std::string> made;
    const std::vector<STModelFileMesh>& meshes = b.Meshes();
    // Replaces whatever the caller had in skins; a mesh without vertices keeps an empty block.
    skins->assign(meshes.size(), {});
    for (size_t m = 0; m < meshes.size(); ++m)
    {
        const size_t vertices = meshes[m].positions.size() / 3;
        const auto ofMesh = boneOfPart.find(meshes[m].name);
        made.insert(meshes[m].name);
        for (size_t v = 0; v < vertices; ++v)
        {
            const std::string& part = b.VertexPart(m, v);
            made.insert(part);
            const auto ofPart = boneOfPart.find(part);
            // Rigid binding: the full weight lies on the first slot, which stays at the root, 0,
            // unless a bone is found below.
            STSkinRecord record = {{0, 0, 0, 0}, {1.0f, 0, 0, 0}};
            // The label goes before the mesh: if bone 1 names the mesh "body" and bone 2 the label
            // "lid", a lid vertex in body gets 2 and the others 1.
            if (ofPart != boneOfPart.end())
                record.bones[0] = ofPart->second;
            else if (ofMesh != boneOfPart.end())
                record.bones[0] = ofMesh->second;
            (*skins)[m].push_back(record);
        }
    }
    // Can run only now, when made holds every mesh name and label. On failure skins is already
    // filled.
    for (const STPropBone& bone : rig.bones)
        for (const std::string& part : bone.parts)
            if (!made.count(part))
            {
                *why =
                    "the bone " + bone.name + " names a part " + part + " the recipe does not make";
                return false;
            }
    return true;
}

// Only the name, length and tracks reach the file; loop and minimumFrames are not passed on.
bool WritePropAnimation(const STPropRig& rig, const STPropAction& action, std::vector<char>* out,
                        std::string* why)
{
    const float length = static_cast<float>(action.frames) / FRAMES_PER_SECOND;
    const STSkeletonFileBone root = BuildPropSkeleton(rig);
    std::vector<STAnimationFileTrack> tracks;
    for (const STSkeletonFileBone* bone : ListSkeletonBones(root))
    {
        STAnimationFileTrack track;
        // Bones only turn, so a single key with the offset from the parent is enough.
        track.positions.push_back(
            {0.0f, {bone->position[0], bone->position[1], bone->position[2]}});
        const auto keys = action.keys.find(bone->name);
        if (keys == action.keys.end())
        {
            track.rotations.push_back({0.0f, {0, 0, 0}});
            tracks.push_back(track);
            continue;
        }
        auto add = [&](int frame, const float degrees[3])
        {
            // The last frame takes length itself, so its key lies exactly at the end of the
            // animation. 45 frames give 1.5 seconds.
            track.rotations.push_back(
                {frame == action.frames ? length : static_cast<float>(frame) / FRAMES_PER_SECOND,
                 {degrees[0] * DEGREES, degrees[1] * DEGREES, degrees[2] * DEGREES}});
        };
        // The engine holds no key past the ends by itself: the first and last are repeated.
        const std::vector<STPropBoneKey>& list = keys->second;
        // With 30 frames and keys at 10 and 20, the track gets keys at 0, 10, 20 and 30: the first
        // two share one turn, the last two the other.
        if (list.front().frame > 0)
            add(0, list.front().degrees);
        for (const STPropBoneKey& key : list)
            add(key.frame, key.degrees);
        if (list.back().frame < action.frames)
            add(action.frames, list.back().degrees);
        tracks.push_back(track);
    }
    return WriteAnimationFile(action.name, 0.0f, length, tracks, out, why);
}
