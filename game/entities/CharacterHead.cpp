/*
 * The character's head and body language: the neck turning toward whom it looks at, the
 * spine leaning out of a pusher's way, the bone resets, the noise it makes for AI hearing,
 * what it can see, and the eyebrow meshes.
 */
#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "world/GameWorld.h"

#include <cmath>
#include <cstdio>

namespace
{
// The neck turns at most this far either way, and follows the player only this close.
constexpr float NECK_LIMIT = 0.8f;
constexpr float PLAYER_LOOK_DISTANCE = 80.0f;
// Multiplied by the frame time, a rate gives the share of the remaining angle covered in that
// frame: 5 at 0.02 seconds is a tenth of the way.
constexpr float NECK_FOLLOW_RATE = 5.0f;
constexpr float NECK_RETURN_RATE = 10.0f;
// A root offset longer than this (squared) means the model is being pulled from a wall.
constexpr float ROOT_OFFSET_SQUARED = 0.001f;
// The spine leans out fast and swings back slower; within this it has arrived.
constexpr float SPINE_LEAN_RATE = 10.0f;
constexpr float SPINE_RETURN_RATE = 5.0f;
// A Lerp by a share closes in on its goal without quite reaching it, so arrival needs a tolerance.
constexpr float SPINE_ARRIVED = 0.01f;

constexpr int EYEBROW_MESHES = 4;

// Noise heard by AI for the kinds of action playing.
constexpr float NOISE_STEALTH = 0.0f;
constexpr float NOISE_RELAX = 20.0f;
constexpr float NOISE_WALK = 60.0f;
constexpr float NOISE_RUN = 100.0f;
constexpr float NOISE_SPRINT = 120.0f;

const CVector3D ZERO(0.0f, 0.0f, 0.0f);

float ClockDelta()
{
    return CTimer::GetInstance().GetDelta();
}

// The sign tells which side b lies on: a = (0, 0, 1) with b = (1, 0, 0) gives 1, with b = (-1, 0,
// 0) it gives -1.
float CrossY(const CVector3D& a, const CVector3D& b)
{
    return a.z * b.x - a.x * b.z;
}

CVector3D Unit(CVector3D v)
{
    v.Normalize();
    return v;
}
} // namespace

// Picks whom to look at, turns the direction into a signed yaw and hands it to TurnNeckTowards.
// The early exits come first because in those states the neck has to go straight, whoever is near.
void CCharacterEntity::UpdateHeadLook()
{
    const float dt = ClockDelta();
    if (headLookOff)
    {
        neckYaw = Lerp(neckYaw, 0.0f, NECK_RETURN_RATE * dt);
        const CVector3D vNeck(0.0f, neckYaw, 0.0f);
        if (model)
            model->SetBoneRotation("neck", &vNeck);
        return;
    }
    if (rootOffset.GetSqrMagnitude() > ROOT_OFFSET_SQUARED)
    {
        // The neck snaps straight here instead of easing back, so no turn is left over while the
        // root is displaced.
        neckYaw = 0.0f;
        if (model)
        {
            model->SetBoneRotation("neck", &ZERO);
            model->ResetBoneRotation("neck");
        }
        return;
    }
    const char* pszAction = (actions && actions->current) ? TextOf(actions->current->name) : "";
    if (!Contains(pszAction, "relax") && !Contains(pszAction, "walk") &&
        !Contains(pszAction, "run") && !Contains(pszAction, "talk"))
    {
        // Busy: head and spine straight.
        neckYaw = Lerp(neckYaw, 0.0f, NECK_RETURN_RATE * dt);
        const CVector3D vNeck(0.0f, neckYaw, 0.0f);
        // Clearing the target as well cancels a lean that OnPushedBy asked for; otherwise
        // UpdateSpineTurn would take it up again.
        spineYaw = 0.0f;
        spineYawTarget = 0.0f;
        if (model)
        {
            model->SetBoneRotation("neck", &vNeck);
            model->SetBoneRotation("spine", &ZERO);
            model->ResetBoneRotation("spine");
        }
        return;
    }
    if (Contains(pszAction, "dyncolbreak"))
    {
        ResetBonePose(true, true, true);
        return;
    }

    CGameWorld* pWorld = CGameWorld::GetInstance();
    // The listener of a conversation comes before the named look target, and a living AI target on
    // the same floor replaces either. An AI target that is dead or on another floor discards them
    // too and leaves the player.
    CBaseEntity* pLook = nullptr;
    if (IsTalking())
        pLook = pWorld->FindEntity(TextOf(speech.listener), false);
    if (!pLook)
        pLook = pWorld->FindEntity(TextOf(lookTargetName), false);
    bool bTargetLost = false;
    if (ai)
    {
        CBaseEntity* pTarget = ai->GetTargetEntity();
        if (pTarget && pTarget->IsAlive() && pTarget->floor == floor)
            pLook = pTarget;
        else if (pTarget)
            bTargetLost = true;
    }
    bool bPlayerFallback = false;
    if (!pLook || bTargetLost)
    {
        pLook = pWorld->GetPlayerEntity();
        bPlayerFallback = true;
    }

    float fAngle = 0.0f;
    if (pLook && pLook != this)
    {
        const CVector3D vTo = Flat(pLook->renderedPosition - renderedPosition);
        // The distance limit applies to the player as fallback only; a chosen target is followed
        // at any distance. Squares are compared to save a root.
        const bool bTooFar =
            bPlayerFallback && vTo.GetSqrMagnitude() > PLAYER_LOOK_DISTANCE * PLAYER_LOOK_DISTANCE;
        if (!bTooFar)
        {
            const CVector3D vUnit = Unit(vTo);
            // Rounding can push the dot product of two unit vectors just above 1, where acos gives
            // NaN. As acos has no sign, the cross product below supplies the side. A target square
            // to the facing gives 1.57, cut to 0.8.
            fAngle = std::acos(std::fmin(1.0f, facing * vUnit));
            if (CrossY(facing, vUnit) < 0.0f)
                fAngle = -fAngle;
            if (fAngle > NECK_LIMIT)
                fAngle = NECK_LIMIT;
            if (fAngle < -NECK_LIMIT)
                fAngle = -NECK_LIMIT;
        }
    }
    TurnNeckTowards(fAngle, dt);
}

void CCharacterEntity::TurnNeckTowards(float fAngle, float dt)
{
    // A NaN that got into neckYaw would survive each later Lerp, so both the goal and the stored
    // angle are cleaned before blending.
    if (std::isnan(fAngle))
        fAngle = 0.0f;
    if (std::isnan(neckYaw))
        neckYaw = 0.0f;
    neckYaw = Lerp(neckYaw, fAngle, NECK_FOLLOW_RATE * dt);
    // While talking the dialogue sets the neck together with the nod.
    if (!IsTalking() && model)
    {
        const CVector3D vNeck(0.0f, neckYaw, 0.0f);
        model->SetBoneRotation("neck", &vNeck);
    }
}

// Plays the lean as two phases steered by spineYawTarget: out to the value set by OnPushedBy, then
// back to zero. A talking character or a "fireext" action pauses it with both angles kept.
void CCharacterEntity::UpdateSpineTurn()
{
    if (rootOffset.GetSqrMagnitude() > ROOT_OFFSET_SQUARED)
    {
        spineYaw = 0.0f;
        spineYawTarget = 0.0f;
        if (model)
            model->SetBoneRotation("spine", &ZERO);
        return;
    }
    const char* pszAction = (actions && actions->current) ? TextOf(actions->current->name) : "";
    if (IsTalking() || Contains(pszAction, "fireext"))
        return;
    // A target of exactly zero marks the way back. It is assigned as a literal on arrival, so the
    // exact comparison holds.
    const float fRate = spineYawTarget == 0.0f ? SPINE_RETURN_RATE : SPINE_LEAN_RATE;
    spineYaw = Lerp(spineYaw, spineYawTarget, fRate * ClockDelta());
    if (std::fabs(spineYawTarget - spineYaw) < SPINE_ARRIVED)
    {
        // Leaned out: swing back.
        spineYaw = spineYawTarget;
        spineYawTarget = 0.0f;
    }
    const CVector3D vSpine(0.0f, spineYaw, 0.0f);
    if (model)
        model->SetBoneRotation("spine", &vSpine);
}

// Any push, even one without a pusher, asks for regrounding; only the player and office workers
// also make the spine lean.
void CCharacterEntity::OnPushedBy(CBaseEntity* pPusher)
{
    regrounding = true;
    if (!pPusher ||
        (pPusher->kind != EEntityKind::Player && pPusher->kind != EEntityKind::OfficeWorker))
        return;
    const CVector3D vToPusher = Unit(Flat(pPusher->position - position));
    // The cross product grows with the sine of the angle between the two directions: a pusher
    // heading straight at the character gives 0 and no lean, one facing square to that line gives
    // the strongest, its sign choosing the side.
    spineYawTarget = CVector3D::SCross(vToPusher, pPusher->facing).y;
}

// The stored angles are cleared even without a model, so the next update doesn't blend from an old
// pose.
void CCharacterEntity::ResetBonePose(bool bRoot, bool bNeck, bool bSpine)
{
    if (bRoot)
    {
        rootOffset = ZERO;
        if (model)
            model->SetRootTranslation(&rootOffset);
    }
    if (bNeck)
    {
        neckYaw = 0.0f;
        if (model)
        {
            model->SetBoneRotation("neck", &ZERO);
            model->ResetBoneRotation("neck");
        }
    }
    if (bSpine)
    {
        spineYaw = 0.0f;
        spineYawTarget = 0.0f;
        if (model)
        {
            model->SetBoneRotation("spine", &ZERO);
            model->ResetBoneRotation("spine");
        }
    }
}

// The first matching word wins, so the order matters: a name with both "stealth" and "walk" makes
// no noise instead of 60. Other actions are as loud as the character's speed.
void CCharacterEntity::UpdateNoiseLevel()
{
    if (!actions)
        return;
    const CAction* pCurrent = actions->current;
    const char* pszAction = pCurrent ? TextOf(pCurrent->name) : "";
    float fTarget;
    if (Contains(pszAction, "stealth"))
        fTarget = NOISE_STEALTH;
    else if (Contains(pszAction, "relax"))
        fTarget = NOISE_RELAX;
    else if (Contains(pszAction, "walk"))
        fTarget = NOISE_WALK;
    else if (Contains(pszAction, "run"))
        fTarget = NOISE_RUN;
    else if (Contains(pszAction, "sprint") || Contains(pszAction, "attack"))
        fTarget = NOISE_SPRINT;
    else
        fTarget = pCurrent ? currentSpeed * GetActionSpeedFactor() : 0.0f;
    // Noise rises at half the pace it dies down.
    const float fRate = fTarget > noiseLevel ? frameTime / 2.0f : frameTime;
    // From 0 towards 100 with a frameTime of 0.02 the first step adds 1; from 100 towards 0 it
    // takes off 2.
    noiseLevel = Lerp(noiseLevel, fTarget, fRate);
}

// Gives the eye point and the far ends of the cone's two edges. fAngle is the full opening, split
// half to each side, and any output pointer may be null.
void CCharacterEntity::GetViewCone(float fAngle, float fLength, CVector3D* pPosition,
                                   CVector3D* pLeft, CVector3D* pRight)
{
    CMatrix4x4 mNeck;
    mNeck.Identity();
    CMatrix4x4 mWorld;
    mWorld.Identity();
    if (model)
    {
        model->GetBoneMatrix(&mNeck, "neck");
        if (const CMatrix4x4* pWorld = model->GetWorldMatrix())
            mWorld = *pWorld;
    }
    const CMatrix4x4 mHead = mNeck * mWorld;
    const CVector3D vPosition = mHead.GetTranslation();

    CMatrix4x4 mLeftTurn, mRightTurn;
    mLeftTurn.RotaY(-fAngle / 2.0f);
    mRightTurn.RotaY(fAngle / 2.0f);
    // The turn sits between the neck and world matrices, so it swings about the model's vertical
    // axis. That also moves the neck's translation, which is why only directions are read from
    // these and the eye comes from mHead.
    const CMatrix4x4 mLeft = mNeck * mLeftTurn * mWorld;
    const CMatrix4x4 mRight = mNeck * mRightTurn * mWorld;
    // The neck looks down its negated second axis.
    const CVector3D vLeftDir(-mLeft.m[4], -mLeft.m[5], -mLeft.m[6]);
    const CVector3D vRightDir(-mRight.m[4], -mRight.m[5], -mRight.m[6]);

    if (pPosition)
        *pPosition = vPosition;
    if (pLeft)
        *pLeft = vPosition + vLeftDir * fLength;
    if (pRight)
        *pRight = vPosition + vRightDir * fLength;
}

// The point must lie strictly between the cone's edges as seen from above; height counts only in
// the range check. The two sign tests need an opening below half a turn. Walls and floors are not
// considered.
bool CCharacterEntity::CanSee(const CVector3D& vPoint, float fAngle, float fRange)
{
    if (CVector3D::SqrDist(vPoint, renderedPosition) > fRange * fRange)
        return false;
    CVector3D vEye, vLeft, vRight;
    GetViewCone(fAngle, fRange, &vEye, &vLeft, &vRight);
    const CVector3D u1 = Unit(vLeft - vEye);
    const CVector3D u2 = Unit(vRight - vEye);
    const CVector3D v = Unit(vPoint - vEye);
    return CVector3D::SCross(v, u1).y < 0.0f && CVector3D::SCross(v, u2).y > 0.0f;
}

// Shows one mesh and hides the others; an index outside 0 to 3, such as -1, hides all four.
void CCharacterEntity::ShowEyebrows(int nIndex)
{
    if (!model)
        return;
    for (int k = 0; k < EYEBROW_MESHES; ++k)
    {
        char szMesh[16];
        std::snprintf(szMesh, sizeof(szMesh), "eyebrows%i", k);
        model->SetMeshVisible(szMesh, k == nIndex);
    }
}
