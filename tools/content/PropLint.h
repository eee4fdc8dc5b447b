// The prop lint: keeps the actions the game plays on its animated props and the built prop
// content in step. A prop action whose animation is missing never advances (a cupboard that
// never opens, a floor that never falls), and a frame event past an animation's end never
// fires; both would pass silently in play. Every message names the model, the action and what
// is wrong (missing, damaged, or its length against the least it needs).
#pragma once

#include "PropRig.h"

#include "BuiltArchive.h"

#include <string>
#include <vector>

// One row per action the game registers on an animated prop, with the least length its frame
// events need (the last event frame plus one).
struct STPropActionUse
{
    const char* model;
    const char* action;
    int minimumFrames;
};
const std::vector<STPropActionUse>& PropActionsUsed();

// One row per bone the game looks up by name on a prop (where it aims, seats and blasts):
// a missing bone reads as the model's origin, which passes silently in play.
struct STPropBoneUse
{
    const char* model;
    const char* bone;
};
const std::vector<STPropBoneUse>& PropBonesUsed();

// The bones of PropBonesUsed for that model that a sound skeleton file of boneCount bones
// (checked by CheckSkeletonTree) does not have, in the rows' order.
std::vector<std::string> MissingPropBones(const std::string& model, const char* skeleton,
                                          int boneCount);

class CPropLint
{
  public:
    // Reads the built archive ("Resources.cvk" of a run folder). False with *why when it
    // cannot be opened.
    bool Open(const std::string& archivePath, std::string* why)
    {
        return m_Archive.Open(archivePath, why);
    }

    // Every row of PropActionsUsed and every action of the rig table: the model has a rig
    // with the action, its skeleton is sound with a skin block for each of its meshes and the
    // bones of PropBonesUsed, and the animation is there, sound for that skeleton and at least
    // as long as both minimums.
    std::vector<std::string> Check(const CPropRigTable& table);
    // Names a prop registers in play (recorded from its set-up), checked the same way.
    std::vector<std::string> CheckNames(const CPropRigTable& table, const std::string& model,
                                        const std::vector<std::string>& names);

  private:
    bool Read(const std::string& name, std::vector<char>* data) const
    {
        return m_Archive.Read(name, data);
    }
    void CheckModel(const std::string& model, std::vector<std::string>* problems);
    void CheckAction(const CPropRigTable& table, const std::string& model,
                     const std::string& action, std::vector<std::string>* problems);

    CBuiltArchive m_Archive;
};
