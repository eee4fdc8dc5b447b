/*
 * Mike on the roof: he lights up and smokes every 10 to 15 s while nobody talks to him, his
 * head follows his partner while he relaxes, his line waits while the cigarette is at his lips,
 * and the story lays him down dead.
 */
#include "ai/workers/AIPawn.h"
#include "ai/workers/Pawn.h"
#include "story/cast/StoryCharacter.h"
#include "story/cast/Mike.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"

#include <cmath>

namespace
{
constexpr float NECK_LIMIT = 0.6f;
constexpr float NECK_RETURN_RATE = 10.0f;
constexpr int SMOKE_START_FRAME = 13;
constexpr int FALL_STEP_FRAME = 11;
const CVector3D FALL_STEP(15.0f, 0.0f, 0.0f);
constexpr int LIGHTER_FLAME_FRAME = 24;
constexpr int EMBER_RELAX_FRAME = 1;
constexpr int SMOKE_PUFF_FRAME = 60;
constexpr int LIGHT_PUFF_FRAME = 70;
constexpr float SMALL_EFFECT_SCALE = 0.4f;
constexpr float PUFF_SCALE = 1.4f;
constexpr float PUFF_SPEED = 20.0f;
constexpr int PUFF_MOOD = 2;
constexpr float PUFF_MOOD_SECONDS = 2.0f;
const CVector3D RISING(0.0f, 0.5f, 0.0f);
const CVector3D FLAME_OFFSET(0.0f, 0.25f, 0.5f);
const CVector3D EMBER_OFFSET(0.0f, 0.5f, 2.0f);
const CVector3D PUFF_OFFSET(0.0f, 2.0f, 2.0f);

constexpr STActionRow MIKE_ROWS[] = {
    {"relax", "", true, 0, 0.0f, false, false, true},
    {"light", "", false, 2, 0.0f, false, false, true},
    {"smoke", "", false, 1, 0.0f, false, false, true},
    {"fallfrombuilding", "fallfrombuildingloop", false, 3, 0.0f, true, true, false},
    {"fallfrombuildingloop", "", true, 3, 0.0f, true, true, false},
    {"dead", "", true, 10, 0.0f, true, true, false},
};

// Returns false without a controller or a current action, so callers need not test for either
// first.
bool IsPlaying(const CActionController* pActions, const char* pszName)
{
    return pActions && pActions->current && SameText(TextOf(pActions->current->name), pszName);
}
} // namespace

CMike::CMike()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
    // The last smoke time starts at 0 on the play clock, so this first, shorter interval is
    // counted from there and not from when he appears.
    smokeInterval = RandomFloat(FIRST_SMOKE_MINIMUM, FIRST_SMOKE_MAXIMUM);
}

void CMike::Init(const char* pszTypeName)
{
    StoryCharacter::Init(*this, pszTypeName, new CAIPawn(this));
}

void CMike::Update(float dt)
{
    CPawn::Update(dt);
    // He stands in his own light whatever the building's lighting.
    if (model)
        model->SetEmergencyFactor(0.0f);
}

void CMike::CreateActions()
{
    delete actions;
    // StoryCharacter::Init calls this through the virtual method. The old controller is deleted
    // first, so a repeated set-up leaves one controller, starting in "relax".
    actions = new CActionController(this);
    AddActionRows(*actions, MIKE_ROWS);
    actions->defaultName = "relax";
    actions->SetAction(actions->GetAction("relax"));
}

void CMike::SpawnAtBone(const char* pszBone, const CVector3D& offset, int nEffect, float fScale,
                        const CVector3D& direction)
{
    CMatrix4x4 bone;
    // Without a model the matrix stays the identity, so the effect appears at the bare offset from
    // his own origin.
    bone.Identity();
    if (model)
        model->GetBoneMatrix(&bone, pszBone);
    CVector3D point;
    // The offset is added to the bone's translation before the change to world space, so it turns
    // with his body but not with the bone. The direction is handed on unchanged and must already
    // be in world space.
    LocalToWorld(point, bone.GetTranslation() + offset);
    CGameWorld::GetInstance()->SpawnEffect(point, nEffect, fScale, nullptr, &direction, nullptr);
}

void CMike::OnActionFrame(const char* pszAction, int nFrame)
{
    const bool bRelax = SameText(pszAction, "relax");
    const bool bSmoke = SameText(pszAction, "smoke");
    const bool bLight = SameText(pszAction, "light");
    // The step is along the world's x axis whichever way he faces: an x of 100 becomes 85.
    if (nFrame == FALL_STEP_FRAME && SameText(pszAction, "fallfrombuilding"))
        SetPosition(position - FALL_STEP);
    if (nFrame == LIGHTER_FLAME_FRAME && bLight)
        SpawnAtBone("right_hand", FLAME_OFFSET, EFFECT_FLAME_WISP, SMALL_EFFECT_SCALE, RISING);
    // Frame 60 of "smoke" matches here and again in the branch below, so one frame gives both the
    // wisp at the hand and the puff from the head.
    if ((nFrame == EMBER_RELAX_FRAME && bRelax) || (nFrame == SMOKE_PUFF_FRAME && bSmoke))
        SpawnAtBone("left_hand", EMBER_OFFSET, EFFECT_SMOKE_WISP_DARK, SMALL_EFFECT_SCALE, RISING);
    // Only frame 13, while he is not talking, gets past this block to the smoking timer. The puffs
    // sit inside it, so talk does not hold them back.
    if (IsTalking() || nFrame != SMOKE_START_FRAME)
    {
        if ((nFrame == SMOKE_PUFF_FRAME && bSmoke) || (nFrame == LIGHT_PUFF_FRAME && bLight))
        {
            SetMood(PUFF_MOOD, PUFF_MOOD_SECONDS);
            SpawnAtBone("head", PUFF_OFFSET, EFFECT_SMOKE_RISING, PUFF_SCALE, facing * PUFF_SPEED);
        }
        return;
    }
    if (!bRelax || !actions)
        return;
    const double now = CGameWorld::GetInstance()->playSeconds;
    // The timer is read only at frame 13 of "relax", so the interval is a minimum. With the last
    // smoke at 100 and an interval of 12 he still waits at 112 and starts at the next such frame
    // after it.
    if (now - lastSmokeTime <= smokeInterval)
        return;
    // The clock and the interval are renewed before the action is chosen, so if the switch below
    // is refused he waits a whole new interval.
    lastSmokeTime = now;
    smokeInterval = RandomFloat(SMOKE_MINIMUM, SMOKE_MAXIMUM);
    CAction* pSmoke = actions->GetAction("smoke");
    // An equal priority is enough to take over; only a current action of higher priority keeps
    // "smoke" out.
    if (pSmoke && pSmoke != actions->current &&
        (!actions->current || pSmoke->priority >= actions->current->priority))
        actions->SetAction(pSmoke);
}

void CMike::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    if (SameText(pszNewAction, "fallfrombuilding") && model)
        model->SetMeshVisible("lighter", false);
    // The puff's mood put another face on him, so leaving "smoke" brings back face 0.
    if (SameText(pszOldAction, "smoke"))
        SetSkin(0);
}

void CMike::Activate()
{
    StoryCharacter::Activate(*this);
}

void CMike::Deactivate()
{
    StoryCharacter::Deactivate(*this);
}

void CMike::UpdateHeadLook()
{
    const float dt = frameTime;
    spineYawTarget = 0.0f;
    // Outside "relax" the neck eases back to straight ahead instead of following anyone.
    if (headLookOff || !IsPlaying(actions, "relax"))
    {
        // The share is clamped to 0..1 so that a long frame cannot swing the neck past the middle.
        // At 0.016 s it is 0.16 and a yaw of 0.6 becomes 0.504; from 0.1 s on the neck is straight
        // at once.
        const float t = std::fmax(0.0f, std::fmin(1.0f, NECK_RETURN_RATE * dt));
        neckYaw = (1.0f - t) * neckYaw;
        const CVector3D vNeck(0.0f, neckYaw, 0.0f);
        if (model)
            model->SetBoneRotation("neck", &vNeck);
        return;
    }
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // In a talk he looks at the listener of his line, otherwise at the player. If nobody is found,
    // or it is himself, the angle stays 0 and the neck turns back to the front.
    CBaseEntity* pTarget = IsTalking() ? pWorld->FindEntity(TextOf(speech.listener), false)
                                       : pWorld->GetPlayerEntity();
    float fAngle = 0.0f;
    if (pTarget && pTarget != this)
    {
        CVector3D d = pTarget->renderedPosition - renderedPosition;
        d.y = 0.0f;
        d.Normalize();
        // Rounding can lift the dot product of two unit vectors just above 1, where acos gives
        // NaN, hence the upper clamp. acos has no sign, so the cross product's y tells the sides
        // apart. A target square to one side gives about 1.57, which is cut to 0.6.
        fAngle = std::acos(std::fmin(1.0f, facing * d));
        if (CVector3D::SCross(facing, d).y < 0.0f)
            fAngle = -fAngle;
        fAngle = std::fmax(-NECK_LIMIT, std::fmin(NECK_LIMIT, fAngle));
    }
    TurnNeckTowards(fAngle, dt);
}

void CMike::UpdateDialogue()
{
    // The base update is skipped altogether during these two actions, and that is what holds his
    // line back.
    if (IsPlaying(actions, "smoke") || IsPlaying(actions, "light"))
        return;
    CCharacterEntity::UpdateDialogue();
}

void CMike::PickRandomEyebrows()
{
    StoryCharacter::PickRandomEyebrows(*this);
}

void CMike::PickRandomFace()
{
    StoryCharacter::PickRandomFace(*this);
}

void CMike::SetMood(int nMood, float fSeconds)
{
    // Mood 0 resets the face at once and returns without touching moodTime. Numbers outside 0 to 3
    // leave the face alone but still set the time.
    if (nMood == 0)
    {
        SetEyebrows(0);
        SetSkin(0);
        return;
    }
    if (nMood >= 1 && nMood <= 3)
    {
        SetEyebrows(nMood);
        SetSkin(nMood);
    }
    moodTime = fSeconds;
}

void CMike::SetSkin(int nSkin)
{
    StoryCharacter::ShowFace(*this, nSkin);
}

void CMike::SetEyebrows(int nState)
{
    // StoryCharacter's random pick calls ShowEyebrows directly, so it does not pass through here.
    eyebrows = nState;
    ShowEyebrows(nState);
}

void CMike::SetDead()
{
    // The state is written directly because his TakeHit does nothing, so no blow could bring him
    // to it.
    health = 0.0f;
    riseCountdown = 0.0f;
    deathMode = 1;
    if (model)
    {
        model->SetMeshVisible("lighter", false);
        model->SetMeshVisible("cigarrette", false);
    }
    if (!actions)
        return;
    // A second call leaves a running "dead" action alone instead of setting it again.
    if (!IsPlaying(actions, "dead"))
        actions->SetAction(actions->GetAction("dead"));
    // A step of zero seconds lets the controller take up the new action now, without moving time
    // on.
    actions->Update(0.0f);
}
