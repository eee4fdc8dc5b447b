// The player's head look: the neck angles some sequences hold, and otherwise the turn toward
// whom he talks to or the nearest character around him (see Player.h).
#include "player/Player.h"

#include "V7R/IModel.h"
#include "entities/ActionController.h"
#include "entities/Rail.h"
#include "shared/KvoDList.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float HEAD_LIMIT = 0.8f;
// A co-worker farther than this is not looked at; zombies and agents are at any distance.
constexpr float NEAR_ONLY_DISTANCE = 50.0f;
constexpr float TALK_PARTNER_RADIUS = 70.0f;
// The partner found is kept this long (clock units) before the floor is searched again.
constexpr float TALK_PARTNER_KEEP = 0.25f;
constexpr float FAST_EASE = 10.0f;
constexpr float SLOW_EASE = 5.0f;
// Squared length of a root offset that counts as set.
constexpr float COVER_OFFSET_SET = 0.001f;
// The look target of the intro's talk.
constexpr const char* INTRO_TALK_TARGET = "PAWNINTROTALK";

bool Playing(const CBaseEntity& entity, const char* text)
{
    return entity.actions && entity.actions->IsPlayingLike(text);
}

bool IsLookKind(EEntityKind kind)
{
    return kind == EEntityKind::OfficeWorker || kind == EEntityKind::Zombie ||
           kind == EEntityKind::Agent;
}
} // namespace

void CPlayer::EaseNeck(float angle, float rate)
{
    neckYaw = Lerp(neckYaw, angle, frameTime * rate);
    if (std::isnan(neckYaw))
        neckYaw = 0.0f;
    // While he talks the dialogue turns the neck.
    if (speech.timeLeft == 0.0f && model)
    {
        const CVector3D turn(0.0f, neckYaw, 0.0f);
        model->SetBoneRotation("neck", &turn);
    }
}

CBaseEntity* CPlayer::ChooseLookTarget(bool& nearOnly)
{
    nearOnly = false;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (speech.timeLeft > 0.0f)
        return pWorld->FindEntity(speech.listener.GetText(), false);
    CBaseEntity* pTarget = nullptr;
    if (StorySetting(EStorySetting::PlayerLooksAtIntroTalk))
        pTarget = pWorld->FindEntity(INTRO_TALK_TARGET, false);
    else if (StorySetting(EStorySetting::PlayerLooksAtNobody))
        pTarget = nullptr;
    else if (StorySetting(EStorySetting::PlayerLooksAtLookTarget))
        pTarget = pWorld->FindEntity(lookTargetName.GetText(), false);
    else
        pTarget = FindTalkPartner();
    nearOnly = pTarget && pTarget->kind == EEntityKind::OfficeWorker;
    return pTarget;
}

void CPlayer::UpdateHeadLook()
{
    // 1. Sequences that hold the head.
    float heldAngle = 0.0f;
    bool heldStops = false;
    if (StoryHeldNeck(heldAngle, heldStops))
    {
        EaseNeck(heldAngle, FAST_EASE);
        if (heldStops)
            return;
    }

    // 2. Switched off, or aiming the gun in the open.
    if (headLookOff || (Playing(*this, "gun") && !cover))
    {
        EaseNeck(0.0f, FAST_EASE);
        return;
    }
    // 3. The model is offset in cover: the head stays straight.
    if (rootOffset.GetSqrMagnitude() > COVER_OFFSET_SET)
    {
        neckYaw = 0.0f;
        if (model)
            model->ResetBoneRotation("neck");
        return;
    }
    // 4. Low cover, or an action that does not look around.
    if ((cover && cover->lowCover) ||
        (!Playing(*this, "relax") && !Playing(*this, "run") && !Playing(*this, "walk") &&
         !Playing(*this, "talk") && !Playing(*this, "work")))
    {
        EaseNeck(0.0f, SLOW_EASE);
        spineYawTarget = 0.0f;
        spineYaw = 0.0f;
        if (model)
        {
            const CVector3D straight(0.0f, 0.0f, 0.0f);
            model->SetBoneRotation("spine", &straight);
            model->ResetBoneRotation("spine");
        }
        return;
    }

    // 5 and 6. Toward the target, at most HEAD_LIMIT either way.
    bool nearOnly = false;
    float a = 0.0f;
    if (CBaseEntity* pTarget = ChooseLookTarget(nearOnly))
    {
        CVector3D v(pTarget->position.x - renderedPosition.x, 0.0f,
                    pTarget->position.z - renderedPosition.z);
        const float length = v.GetMagnitude();
        if (length > 0.0f && (!nearOnly || length < NEAR_ONLY_DISTANCE))
        {
            a = std::acos(std::min(1.0f, CVector3D::Dot(facing, v / length)));
            if (CVector3D::SCross(facing, v).y < 0.0f)
                a = -a;
            a = std::fabs(a) < 1e-6f ? 0.0f : std::clamp(a, -HEAD_LIMIT, HEAD_LIMIT);
        }
    }
    if (std::isnan(a))
        a = 0.0f;
    // 7.
    EaseNeck(a, SLOW_EASE);
}

CBaseEntity* CPlayer::FindTalkPartner()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    if (!pFloor)
        return nullptr;
    const float now = CTimer::GetInstance().m_fClock;
    if (std::fabs(now - talkTargetClock) <= TALK_PARTNER_KEEP)
        return talkTargetName.GetLength() > 0 ? pWorld->FindEntity(talkTargetName.GetText(), false)
                                              : nullptr;
    talkTargetClock = now;
    talkTargetName = "";
    CKvoDList<CBaseEntity*> around;
    pFloor->CollectEntitiesInRadius(renderedPosition, TALK_PARTNER_RADIUS,
                                    CScenario::FILTER_FLAGGED, around, true, this, true);
    for (auto* pNode = around.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value && IsLookKind(pNode->value->kind))
        {
            talkTargetName = pNode->value->name;
            return pNode->value;
        }
    return nullptr;
}
