// The animated props' rigs (data/propactions.txt): per model the bones that parts of its mesh
// follow, each turning about a joint in model space, and its actions as key frames of the
// bones' turns. The "props" family writes from them "<model>.skel" beside the model and
// "<model>/Anm/<model>_<action>.anm" for every action, as the characters' are written; the prop
// lint checks the built files against the minimum lengths given here.
#pragma once

#include "PropBuilder.h"
#include "animation/SkeletonFile.h"

#include <map>
#include <string>
#include <vector>

struct STPropBone
{
    std::string name;
    std::string parent;             // empty: the skeleton's root
    float joint[3] = {};            // model space
    std::vector<std::string> parts; // part labels or sub-mesh names whose solids follow it
};

struct STPropBoneKey
{
    int frame = 0;
    float degrees[3] = {}; // Euler angles about x, y and z
};

struct STPropAction
{
    std::string name;
    int frames = 0;
    bool loop = false;     // how the game plays it (kept for the record)
    int minimumFrames = 0; // the least length the game's frame events need
    std::map<std::string, std::vector<STPropBoneKey>> keys; // by bone, ascending frames
    int line = 0;
};

struct STPropRig
{
    std::string model;
    std::vector<STPropBone> bones; // parents before their children
    std::vector<STPropAction> actions;
    int line = 0;

    const STPropBone* FindBone(const std::string& name) const;
    const STPropAction* FindAction(const std::string& name) const;
};

class CPropRigTable
{
  public:
    // Reads the table's text; `file` names it in messages. False with *why (file and line).
    bool Parse(const std::string& text, const std::string& file, std::string* why);
    bool Load(const std::string& path, std::string* why);

    const std::vector<STPropRig>& GetRigs() const { return m_Rigs; }
    const STPropRig* Find(const std::string& model) const;

  private:
    bool ParseBone(const std::vector<std::string>& words, std::string* why);
    bool ParseAction(const std::vector<std::string>& words, std::string* why);
    bool ParseLike(const std::vector<std::string>& words, std::string* why);
    STPropRig& RigOf(const std::string& model);

    std::vector<STPropRig> m_Rigs;
    int m_nLine = 0;
};

// The skeleton: a root at the model's origin (palette 0), then the rig's bones in table order
// (palette 1, 2 ...), each placed at its joint relative to its parent's.
STSkeletonFileBone BuildPropSkeleton(const STPropRig& rig);

// One skin block per built mesh: each vertex follows the bone that names its part label, else
// the bone that names its mesh, else the root. False with *why when a bone names a part the
// recipe did not make.
bool BuildPropSkins(const STPropRig& rig, const CPropBuilder& b,
                    std::vector<std::vector<STSkinRecord>>* skins, std::string* why);

// An action's animation file: every keyed bone turns through its keys (the first held from
// frame 0, the last to the end), every other bone holds the bind pose.
bool WritePropAnimation(const STPropRig& rig, const STPropAction& action, std::vector<char>* out,
                        std::string* why);
