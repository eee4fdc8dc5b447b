/*
 * Brad: his set-up, his workout actions, the grab of a zombie and his head following whom a
 * script has him look at (what he shares with the other story characters: StoryCharacter.h).
 */
#include "ai/workers/AIPawn.h"
#include "ai/workers/Pawn.h"
#include "story/cast/Brad.h"
#include "story/cast/StoryCharacter.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "gui/GUIButton.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "world/GameWorld.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr float NECK_FOLLOW_RATE = 5.0f;
constexpr float NECK_RETURN_RATE = 10.0f;
constexpr int GRAB_FRAME = 9;
constexpr float GRAB_SHAKE = 2.0f;
constexpr float GRAB_SHAKE_SECONDS = 0.15f;

constexpr STActionRow BRAD_ROWS[] = {
    {"relax", "", true, 0, 0.0f, false, false, true},
    {"walk", "", true, 0, 0.5f, false, false, true},
    {"walkinit", "walk", false, 1, 0.25f, false, false, true},
    {"walkend", "relax", false, 1, 0.1f, false, false, true},
    {"workout", "", true, 1, 0.0f, true, false, false},
    {"workoutrelax", "workout", false, 1, 0.0f, true, false, false},
    {"workoutinit", "workout", false, 1, 0.0f, true, false, false},
    {"workoutend", "relax", false, 1, 0.0f, true, false, false},
    {"closedoor", "relax", false, 2, 0.0f, false, false, true},
    {"bradgrabzombieinit", "bradgrabzombieloop", false, 10, 0.0f, false, false, true},
    {"bradgrabzombieloop", "", true, 10, 0.0f, false, false, true},
};

// Sets the whole rotation of the bone, with yaw as its one nonzero angle. Without a model nothing
// is posed, while the caller's neckYaw keeps its value.
void SetNeck(IModel* pModel, float fYaw)
{
    if (!pModel)
        return;
    const CVector3D vNeck(0.0f, fYaw, 0.0f);
    pModel->SetBoneRotation("neck", &vNeck);
}
} // namespace

CBrad::CBrad()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
}

void CBrad::Init(const char* pszTypeName)
{
    StoryCharacter::Init(*this, pszTypeName, new CAIPawn(this));
}

void CBrad::CreateActions()
{
    // The former controller is freed first, so the actions can be built again on the same Brad;
    // pointers to actions taken from the old one must not be kept across this call.
    delete actions;
    actions = new CActionController(this);
    AddActionRows(*actions, BRAD_ROWS);
    actions->SetAction(actions->GetAction("workout"));
}

void CBrad::OnActionFrame(const char* pszAction, int nFrame)
{
    // CPawn's handler is not called, so the sound and the shake of the grab are all that his
    // action frames set off here.
    if (nFrame != GRAB_FRAME || !SameText(pszAction, "bradgrabzombieinit"))
        return;
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_CLOTHES, this, false, true,
                                                          nullptr);
    ShakeCamera(GRAB_SHAKE, GRAB_SHAKE_SECONDS);
}

// Eases neckYaw towards a wanted angle by a share of the remaining way each frame, then poses the
// bone with it. The wanted angle is 0 when the look is off, its time has run out, or no target is
// found.
void CBrad::UpdateHeadLook()
{
    const float dt = frameTime;
    spineYaw = 0.0f;
    if (headLookOff)
    {
        // The share is capped at 1, so a frame longer than 0.1 seconds brings the neck straight to
        // 0 instead of swinging it past to the other side.
        neckYaw = (1.0f - std::fmin(1.0f, NECK_RETURN_RATE * dt)) * neckYaw;
        SetNeck(model, neckYaw);
        return;
    }
    // The target is looked up by name each frame and no pointer is kept, so an entity that has
    // gone only makes the neck turn back.
    CBaseEntity* pTarget =
        lookTime > 0.0f ? CGameWorld::GetInstance()->FindEntity(TextOf(lookTargetName), false)
                        : nullptr;
    float fAngle = 0.0f;
    if (pTarget && pTarget != this)
    {
        CVector3D v = pTarget->renderedPosition - renderedPosition;
        // The height is dropped before normalizing, so a target on higher or lower ground does not
        // widen the angle.
        v.y = 0.0f;
        v.Normalize();
        // Rounding can bring the product of two unit vectors slightly above 1, where acos has no
        // result.
        fAngle = std::acos(std::fmin(facing * v, 1.0f));
        // The acos gives only the size of the angle, from 0 to pi; the sign of the cross product's
        // y tells on which side the target stands.
        if (CVector3D::SCross(facing, v).y < 0.0f)
            fAngle = -fAngle;
        // A target almost behind him, at 2.5 radians, still turns the neck by only 0.6.
        fAngle = std::fmax(-NECK_LIMIT, std::fmin(NECK_LIMIT, fAngle));
        if (std::isnan(fAngle))
            fAngle = 0.0f;
    }
    // At 0.02 seconds a frame t is 0.1: from 0 towards 0.6 the neck goes to 0.06, then to 0.114,
    // slowing as it nears the angle.
    const float t = std::fmin(1.0f, NECK_FOLLOW_RATE * dt);
    neckYaw = (1.0f - t) * neckYaw + t * fAngle;
    // The neck is posed every frame: posed only without a target, the look would never show.
    SetNeck(model, neckYaw);
}

void CBrad::SetMood(int nMood, float fSeconds)
{
    // Mood 0 restores the plain face and leaves moodTime as it was. Moods 1 to 3 are used directly
    // as skin numbers; any other value keeps the present face but still sets the time.
    if (nMood == 0)
    {
        SetSkin(0);
        return;
    }
    if (nMood >= 1 && nMood <= 3)
        SetSkin(nMood);
    moodTime = fSeconds;
}

void CBrad::Activate()
{
    StoryCharacter::Activate(*this);
}

void CBrad::Deactivate()
{
    StoryCharacter::Deactivate(*this);
}
