// The recording model of the headless tests (see FakeModel.h).
#include "FakeModel.h"

// Answers the game's model calls from plain maps and fields that a test fills beforehand or reads
// afterwards. Setters overwrite a stored value or append to a list, and getters read the same
// members back. A null name is treated as "", so it shares that entry. The world matrix is rebuilt
// only when it is asked for.
CFakeModel::CFakeModel(const std::string& fileName) : file(fileName)
{
    world.Identity();
}

void CFakeModel::SetPosition(const CVector3D* value)
{
    position = *value;
    ++positionCount;
}

void CFakeModel::SetRotation(const CVector3D* value)
{
    rotation = *value;
}

// Turned by the rotation (x, then y, then z), then moved to the position.
CMatrix4x4* CFakeModel::GetWorldMatrix()
{
    world.Rota(rotation);
    world.Translate(position.x, position.y, position.z);
    // Points at the model's own matrix, so the next call overwrites what an earlier caller still
    // holds.
    return &world;
}

int CFakeModel::LoadAnimation(const char* name)
{
    loadedAnimations.push_back(name ? name : "");
    return 0;
}

float CFakeModel::GetAnimationStart(const char* name)
{
    auto it = animations.find(name ? name : "");
    // A listed name wins over anyAnimationEnd. With that at 2.5, an unlisted name starts at 0 and
    // ends at 2.5.
    if (it == animations.end())
        return anyAnimationEnd >= 0.0f ? 0.0f : -1.0f;
    return it->second.start;
}

float CFakeModel::GetAnimationEnd(const char* name)
{
    auto it = animations.find(name ? name : "");
    if (it == animations.end())
        return anyAnimationEnd >= 0.0f ? anyAnimationEnd : -1.0f;
    return it->second.end;
}

const char* CFakeModel::GetAnimationName()
{
    return currentAnimation.empty() ? nullptr : currentAnimation.c_str();
}

void CFakeModel::SetAnimation(const char* name, float time)
{
    // Null empties the name, so GetAnimationName returns null again.
    currentAnimation = name ? name : "";
    setAnimations.emplace_back(currentAnimation, time);
}

void CFakeModel::SetMeshVisible(const char* mesh, bool visible)
{
    meshVisible[mesh ? mesh : ""] = visible;
}

bool CFakeModel::IsMeshVisible(const char* mesh)
{
    // A lookup with find adds no entry, so meshVisible keeps only meshes that were set.
    auto it = meshVisible.find(mesh ? mesh : "");
    return it == meshVisible.end() ? true : it->second;
}

void CFakeModel::SetMeshMaterial(int material, const char* mesh, float seconds)
{
    meshMaterials[mesh ? mesh : ""] = material;
}

CMatrix4x4* CFakeModel::GetBoneMatrix(CMatrix4x4* out, const char* bone)
{
    auto it = bones.find(bone ? bone : "");
    if (it == bones.end())
        out->Identity();
    else
        *out = it->second;
    return out;
}

CVector3D* CFakeModel::GetBonePosition(CVector3D* out, const char* bone)
{
    CMatrix4x4 matrix;
    GetBoneMatrix(&matrix, bone);
    *out = matrix.GetTranslation();
    return out;
}
