/*
 * The small helpers of the player's frame-event handlers (see PlayerFrameEventKit.h).
 */
#include "player/PlayerFrameEventKit.h"

#include "V7R/IModel.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "entities/ActionController.h"
#include "shared/maths/Matrix4x4.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include <cstring>

namespace PlayerEventKit
{
// Neither pointer may be null; pass a doubtful one through TextOf first.
bool Is(const char* name, const char* text)
{
    return std::strcmp(name, text) == 0;
}

// An empty text is found in every name.
bool Has(const char* name, const char* text)
{
    return std::strstr(name, text) != nullptr;
}

// Returns the caller's own pointer, not a copy, so the result lives only as long as that text.
const char* TextOf(const char* text)
{
    return text ? text : "";
}

void ShowMesh(IModel* pModel, const char* mesh, bool visible)
{
    if (pModel)
        pModel->SetMeshVisible(mesh, visible);
}

// Fists and open hands are shown in turn, so one call always sets all four meshes.
void ShowFists(IModel* pModel, bool fists)
{
    ShowMesh(pModel, "fistL", fists);
    ShowMesh(pModel, "fistR", fists);
    ShowMesh(pModel, "handL", !fists);
    ShowMesh(pModel, "handR", !fists);
}

// Without a model the result is the origin, which a caller cannot tell from a bone that lies
// there.
CVector3D BoneTranslation(IModel* pModel, const char* bone)
{
    if (!pModel)
        return CVector3D(0.0f, 0.0f, 0.0f);
    CMatrix4x4 m;
    // Starting from identity gives a zero translation if the model leaves the matrix as it is.
    m.Identity();
    pModel->GetBoneMatrix(&m, bone);
    return m.GetTranslation();
}

CBaseEntity* Find(const char* name)
{
    return CGameWorld::GetInstance()->FindEntity(name, false);
}

void Effect(const CVector3D& at, int effect, float scale, const CVector3D* pExtra)
{
    CGameWorld::GetInstance()->SpawnEffect(at, effect, scale, nullptr, pExtra, nullptr);
}

// An action already current keeps running instead of being set again, and a name the entity lacks
// changes nothing.
void SetActionUnlessCurrent(CBaseEntity* pEntity, const char* name)
{
    if (!pEntity || !pEntity->actions)
        return;
    CAction* pAction = pEntity->actions->GetAction(name);
    if (pAction && pEntity->actions->current != pAction)
        pEntity->actions->SetAction(pAction);
}
} // namespace PlayerEventKit
