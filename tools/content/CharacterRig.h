// The one humanoid rig every character model shares: its bones, the low-poly body, face and
// held-item meshes built on it from a model's colours, and the animation files made from the
// action table's key poses. About 34 units tall, facing +z (its right hand on +x), the soles
// 10 units below the model origin. The root sits at the ankles with a two-bone "lift" chain
// above it, so that folding the chain against the knees lowers the hips with the feet kept on
// the floor (crouches, sitting) and turning the root lays the body down (falls).
#pragma once

#include "ActionTable.h"
#include "animation/SkeletonFile.h"
#include "models/ModelFile.h"
#include "shared/maths/Vector3D.h"

#include <string>
#include <vector>

// Every bone of the rig in palette order (the root first).
std::vector<std::string> RigBoneNames();

STSkeletonFileBone BuildRigSkeleton();

// The model-space point of a bone's joint in a pose; the origin for a bone the rig lacks.
CVector3D RigJointInPose(const STPose& pose, const std::string& bone);

// The sub-meshes of a model in file order, with their skin blocks; every mesh takes the one
// material `material`, whose colours are the cells of CharacterPalette.
struct STCharacterMeshes
{
    std::vector<STModelFileMesh> meshes;
    std::vector<std::vector<STSkinRecord>> skins;
};
// `holdTwo` is the pose in which two-handed items sit between the hands.
STCharacterMeshes BuildCharacterMeshes(const STCharacterModel& model, const std::string& material,
                                       const STPose& holdTwo);

// The colour strip texture: 24-bit RGB pixels, PALETTE_WIDTH x PALETTE_HEIGHT.
constexpr int PALETTE_WIDTH = 256;
constexpr int PALETTE_HEIGHT = 4;
std::vector<unsigned char> CharacterPalette(const STCharacterModel& model);
// The strip with only the cells every character shares (the held items' colours), the others
// black: the picture of the world's shared materials that held items wear ("furniture1",
// "furniture2"), so that an item looks the same under them as under its character's own strip.
std::vector<unsigned char> CharacterItemPalette();

// An animation file of the rig from a recipe: one rotation key per key pose for every bone a
// pose turns, one key of the bind pose for the others.
bool WriteRecipeAnimation(const STActionRecipe& recipe, std::vector<char>* out, std::string* why);
