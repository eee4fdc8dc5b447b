// CBoneMaster: the bone records, the key tracks and posing.
#include "animation/BoneMaster.h"

#include "animation/AnimationLibrary.h"
#include "animation/Bone.h"
#include "animation/SkeletonFile.h"
#include "shared/MemoryFile.h"

#include <cstring>

namespace
{

// Rotations ease from the last pose into a new animation over this many seconds.
constexpr float BLEND_TIME = 0.12f;

float Clamp01(float f)
{
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

} // namespace

CBoneMaster::~CBoneMaster()
{
    for (unsigned int i = 0; i < m_Children.GetCount(); ++i)
        delete m_Children.At(i);
    for (CKvoHash<AnmKeyInfo*>::Entry* e = m_Tracks.GetHead(); e; e = e->next)
    {
        delete[] e->value->positionKeys;
        delete[] e->value->rotationKeys;
        delete e->value;
    }
}

void CBoneMaster::Load(STMemoryFile* source, CBoneMaster* parent, const CMatrix4x4* loadMatrix)
{
    char field[64];
    source->Read(field, 1, 64);
    memcpy(m_szName, field, 63);
    m_szName[63] = '\0';
    source->Read(&m_nPaletteIndex, 4, 1);
    source->Read(&m_nId, 4, 1);
    float rotation[3], position[3];
    source->Read(rotation, 4, 3);
    source->Read(position, 4, 3);
    source->Read(m_Unused, 4, 3 * 16);
    source->Read(&m_nChildCount, 4, 1);
    m_pLoadMatrix = loadMatrix;
    m_pParent = parent;
    m_BindRotation.Set(rotation[0], rotation[1], rotation[2]);
    const float* lm = loadMatrix->m;
    m_BindPosition.Set(position[0] * lm[0], position[1] * lm[5], position[2] * lm[10]);
    if (!parent)
        m_BindPosition.y += lm[13];
    for (int i = 0; i < m_nChildCount; ++i)
    {
        CBoneMaster* child = new CBoneMaster;
        m_Children.At(m_Children.GetCount()) = child;
        child->Load(source, this, loadMatrix);
    }
}

int CBoneMaster::CountBones() const
{
    int count = 1;
    for (unsigned int i = 0; i < m_Children.GetCount(); ++i)
        count += const_cast<CKvoVector<CBoneMaster*>&>(m_Children).At(i)->CountBones();
    return count;
}

AnmKeyInfo* CBoneMaster::FindTrack(const char* name) const
{
    CKvoHash<AnmKeyInfo*>::Entry* entry = m_Tracks.Find(name);
    return entry ? entry->value : nullptr;
}

void CBoneMaster::ReadAnimation(const char* name, STMemoryFile* source)
{
    int32_t positions = 0;
    source->Read(&positions, 4, 1);
    const int p = positions > 0 ? positions : 0;
    const int positionsAt = source->position;
    source->position += static_cast<int>(ANIMATION_KEY) * p;
    int32_t rotations = 0;
    source->Read(&rotations, 4, 1);
    const int r = rotations > 0 ? rotations : 0;
    const int rotationsAt = source->position;
    source->position += static_cast<int>(ANIMATION_KEY) * r;

    if (!FindTrack(name))
    {
        AnmKeyInfo* track = new AnmKeyInfo;
        track->positionKeyCount = p;
        track->rotationKeyCount = r;
        if (p > 0)
        {
            track->positionKeys = new STPosKey[p];
            memcpy(track->positionKeys, source->data + positionsAt, ANIMATION_KEY * p);
            // Only the first position key is placed like a bind position.
            const float* lm = m_pLoadMatrix->m;
            STPosKey& first = track->positionKeys[0];
            first.x *= lm[0];
            first.y = first.y * lm[5] + lm[13];
            first.z *= lm[10];
        }
        if (r > 0)
        {
            track->rotationKeys = new STRotKey[r];
            for (int i = 0; i < r; ++i)
            {
                float key[4];
                memcpy(key, source->data + rotationsAt + ANIMATION_KEY * i, sizeof key);
                track->rotationKeys[i].time = key[0];
                track->rotationKeys[i].rotation.MakeFromEuler(key[1], key[2], key[3]);
            }
        }
        m_Tracks.Add(name, track);
    }
    for (unsigned int i = 0; i < m_Children.GetCount(); ++i)
        m_Children.At(i)->ReadAnimation(name, source);
}

void CBoneMaster::Pose(const char* name, float t, float length, CBone* bone,
                       const CVector3D* translation) const
{
    const AnmKeyInfo* track = FindTrack(name);
    if (!track || !bone)
        return;

    // The rotation of the keys at t. Every case sets q, so what the blend remembers below is
    // always this bone's own rotation of this pose.
    CQuat q; // no keys: no rotation
    const int count = track->rotationKeyCount;
    const STRotKey* k = track->rotationKeys;
    bool found = false;
    int i = bone->m_RotationPair[0];
    int j = bone->m_RotationPair[1];
    // The pair used last, while t stays inside it. Its first index must be above 0, so the
    // first interval is always found by the search.
    if (i > 0 && j > 0 && i < count && j < count && k[i].time <= t && t < k[j].time)
    {
        CQuat::Lerp(k[i].rotation, k[j].rotation, (t - k[i].time) / (k[j].time - k[i].time), q);
        found = true;
    }
    for (i = 0; !found && i + 1 < count; ++i)
    {
        if (k[i].time <= t && t < k[i + 1].time)
        {
            CQuat::Lerp(k[i].rotation, k[i + 1].rotation,
                        (t - k[i].time) / (k[i + 1].time - k[i].time), q);
            bone->m_RotationPair[0] = i;
            bone->m_RotationPair[1] = i + 1;
            found = true;
        }
    }
    if (!found && count == 1)
    {
        q = k[0].rotation;
    }
    else if (!found && count >= 2)
    {
        // Outside the keys: from the last key round to the first one at the end of the length.
        // Before the first key the pose holds the first key; a last key at (or past) the
        // length holds the last key.
        const float last = k[count - 1].time;
        float f;
        if (t < k[0].time)
            f = 1.0f;
        else if (length - last <= 0.0f)
            f = 0.0f;
        else
            f = Clamp01(1.0f - (length - t) / (length - last));
        CQuat::Lerp(k[count - 1].rotation, k[0].rotation, f, q);
        bone->m_RotationPair[0] = 0;
        bone->m_RotationPair[1] = count - 1;
    }

    // The transition from the last pose of the previous animation, over the first BLEND_TIME
    // (or the whole animation when it is shorter).
    const float w = length < BLEND_TIME ? length : BLEND_TIME;
    CQuat rotation = q;
    const bool wrapped = t < bone->m_fBlendTime;
    if (t < w && bone->m_bPoseReset && bone->m_bBlendReady && !wrapped)
    {
        CQuat::Lerp(bone->m_LastRotation, q, Clamp01(t / w), rotation);
        bone->m_fBlendTime = t;
    }
    else
    {
        if (t > w)
            bone->m_bBlendReady = 1;
        bone->m_bPoseReset = 0;
        bone->m_LastRotation = q;
    }
    float ax, ay, az;
    rotation.GetEulers(&ax, &ay, &az);

    CMatrix4x4 local;
    local.Rota(ax, ay, az);
    local = local * bone->m_BindLocal;
    if (bone->m_pParent)
    {
        bone->m_Animated = local * bone->m_pParent->m_Animated;
    }
    else if (translation &&
             (translation->x != 0.0f || translation->y != 0.0f || translation->z != 0.0f))
    {
        CMatrix4x4 move;
        move.SetTranslation(*translation, true);
        bone->m_Animated = local * move;
    }
    else
    {
        bone->m_Animated = local;
    }

    const CVector3D none(0.0f, 0.0f, 0.0f);
    for (unsigned int c = 0; c < m_Children.GetCount(); ++c)
    {
        CBoneMaster* child = const_cast<CKvoVector<CBoneMaster*>&>(m_Children).At(c);
        child->Pose(name, t, length, bone->GetChild(c), &none);
    }
}
