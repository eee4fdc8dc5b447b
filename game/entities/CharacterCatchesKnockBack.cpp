/*
 * An escape from a catch: the catchers are thrown off, either in a short flight over a piece of
 * furniture that breaks under them (STKnockBack) or pushed straight back, and the entities
 * where they land are moved out of the way.
 */
#include "entities/CharacterEntity.h"

#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/FloorQueries.h"
#include "entities/SyncedAction.h"
#include "shared/KvoDList.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"

#include <vector>

namespace
{
// A flight always takes this long to the end of its path, whatever the distance.
constexpr float FLIGHT_DURATION = 0.25f;
// Landing: a ray from above to below the path point finds the floor.
constexpr float LANDING_PROBE_UP = 10.0f;
constexpr float LANDING_PROBE_DOWN = 20.0f;
// A flight that finds no floor ends at this path parameter on the floor under its end point.
constexpr float FLIGHT_GIVE_UP = 2.0f;
constexpr const char* FLIGHT_START_ACTION = "dyncolbreakinit";
constexpr const char* FLIGHT_END_ACTION = "dyncolbreakend";

// The object of the escape scene of the burning whisky table, and its vault direction.
constexpr const char* WHISKY_TABLE_FIRE = "WHISKYTABLEFIRE";
// Escapes look this far for furniture to throw the catcher over.
constexpr float VAULT_SEARCH = 64.0f;
constexpr float PUSH_BACK_DISTANCE = 32.0f;
// The impact reaction is played only with head room above the landing point.
constexpr float IMPACT_ROOM_RADIUS = 25.0f;
constexpr float IMPACT_ROOM_HEIGHT = 10.0f;
// Entities where a catcher lands are pushed between these distances.
constexpr float ROOM_RADIUS = 20.0f;
constexpr float ROOM_MIN_PUSH = 16.0f;
constexpr float ROOM_MAX_PUSH = 32.0f;
constexpr float ESCAPE_SHAKE_AMPLITUDE = 2.0f;
constexpr float ESCAPE_SHAKE_SECONDS = 0.15f;

bool IsCharacterKind(EEntityKind kind)
{
    return kind == EEntityKind::OfficeWorker || kind == EEntityKind::Zombie ||
           kind == EEntityKind::Player;
}

void PlayUnlessCurrent(CBaseEntity* pEntity, const char* pszAction)
{
    if (pEntity->actions)
        pEntity->actions->PlayAction(pszAction, false);
}

void EndRecord(CSyncedAction* pRecord)
{
    pRecord->SetActive(false, false);
    pRecord->partnerName = "";
    pRecord->linkedNames.Clear();
}

// The entities around where a catcher lands make room for it.
void MakeRoom(CScenario* pFloor, CCharacterEntity* pLanded, const CVector3D& point)
{
    CKvoDList<CBaseEntity*> around;
    pFloor->CollectEntitiesInRadius(point, ROOM_RADIUS, CScenario::FILTER_FLAGGED, around, true,
                                    pLanded, true);
    CKvoList<CVector3D> taken;
    std::vector<std::pair<CBaseEntity*, CVector3D>> moves;
    for (auto* p = around.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        if (!pEntity)
            continue;
        if (IsCharacterKind(pEntity->kind))
            if (auto* pCharacter = dynamic_cast<CCharacterEntity*>(pEntity);
                pCharacter && pCharacter->syncedAction && pCharacter->syncedAction->active)
                continue;
        CVector3D out;
        if (pFloor->FindPushBackPositionAvoiding(pEntity, point, ROOM_MIN_PUSH, ROOM_MAX_PUSH,
                                                 taken, out))
        {
            taken.PushBack(out);
            moves.emplace_back(pEntity, out);
        }
    }
    for (auto& [pEntity, out] : moves)
        pEntity->SetPosition(out);
}
} // namespace

void CCharacterEntity::KnockBackPartners()
{
    if (!syncedAction || !syncedAction->active || !syncedAction->GetPartner())
        return;
    lastEscapeTime = CGameWorld::GetInstance()->playSeconds;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const bool bPartnerIsPlayer = syncedAction->GetPartner() == pWorld->GetPlayerEntity();
    const bool bEscaperIsPlayer = static_cast<CBaseEntity*>(this) == pWorld->GetPlayerEntity();
    const bool bTableScene =
        bEscaperIsPlayer && StorySetting(EStorySetting::PlayerEscapesOverTheTable);

    CKvoList<CCharacterEntity*> linked = syncedAction->GetLinkedEntities();
    for (auto* p = linked.GetHead(); p && floor; p = p->next)
    {
        CCharacterEntity* c = p->value;
        if (c->syncedAction)
            EndRecord(c->syncedAction);

        // Over a piece of furniture, when one is behind the catcher and lets it.
        CDynamicCollisionEntity* pVaulted = nullptr;
        float eventTime = 1.0f;
        bool bFlies = false;
        bool bPushBack = true;
        if (bTableScene)
        {
            // The scene throws the catcher over its burning table; without the table the
            // catcher is only pushed back.
            pVaulted = dynamic_cast<CDynamicCollisionEntity*>(
                pWorld->FindEntity(WHISKY_TABLE_FIRE, false));
            if (pVaulted)
            {
                bFlies =
                    pVaulted->GetVaultPath(c, CVector3D(1.0f, 0.0f, 1.0f), c->knockBack, eventTime);
                bPushBack = false;
            }
        }
        else
        {
            CVector3D d = c->position - position;
            d.Normalize();
            CPolygon* pHit = SweepWalls(floor, position, position + d * VAULT_SEARCH,
                                        c->GetRadius(), nullptr, nullptr);
            pVaulted = pHit ? dynamic_cast<CDynamicCollisionEntity*>(
                                  static_cast<CBaseEntity*>(pHit->GetOwner()))
                            : nullptr;
            bFlies = pVaulted && pVaulted->CanVaultOver(c, d) && !pVaulted->IsKilledOrExpiring() &&
                     pVaulted->GetVaultPath(c, d, c->knockBack, eventTime);
        }

        CVector3D landing = c->position;
        if (bFlies)
        {
            c->knockBack.Start(pVaulted->name.GetText(), bPartnerIsPlayer, eventTime);
            PlayUnlessCurrent(c, FLIGHT_START_ACTION);
            landing = c->knockBack.end;
        }
        else if (bPushBack)
        {
            CVector3D out;
            if (!floor->FindPushBackPosition(c, position, PUSH_BACK_DISTANCE, out))
            {
                CVector3D away = (c->position - position).CutY();
                away.Normalize();
                out = c->position + away * PUSH_BACK_DISTANCE;
                if (!floor->IsPathClear(c->position, out, GetRadius()))
                    out = c->position;
            }
            if (c->ai && c->ai->IsWalkable(out))
                c->SetPosition(out);
            landing = out;
            if (bEscaperIsPlayer &&
                !SweepWalls(floor, out, out + CVector3D(0.0f, IMPACT_ROOM_HEIGHT, 0.0f),
                            IMPACT_ROOM_RADIUS, nullptr, nullptr))
                PlayUnlessCurrent(c, (KvoRand() % 2 == 0) ? "impact4front" : "impact3front");
        }
        MakeRoom(floor, c, landing);
    }

    if (model && model->IsInFrustum())
        CGameWorld::GetInstance()->ShakeView(ESCAPE_SHAKE_AMPLITUDE, ESCAPE_SHAKE_SECONDS);
    EndRecord(syncedAction);
}

void STKnockBack::Start(const char* pszTargetName, bool bCameraFollow, float fEventTime)
{
    targetName = pszTargetName ? pszTargetName : "";
    active = true;
    eventFired = false;
    cameraFollow = bCameraFollow;
    duration = FLIGHT_DURATION;
    elapsed = 0.0f;
    eventTime = fEventTime;
}

void STKnockBack::Update(float dt, CCharacterEntity* pCharacter)
{
    const float t = elapsed / duration;
    if (t == 0.0f && cameraFollow)
        CGameWorld::GetInstance()->FocusCameraOn(pCharacter->name);
    CVector3D point = QuadraticBezier(start, control, end, t);

    if (t >= eventTime && !eventFired)
    {
        eventFired = true;
        if (auto* pTarget = dynamic_cast<CDynamicCollisionEntity*>(
                CGameWorld::GetInstance()->FindEntity(targetName.GetText(), false)))
            pTarget->Smash();
    }

    bool bLanded = false;
    if (t >= 1.0f)
    {
        CGameWorld::GetInstance()->ReleaseCameraFocus(pCharacter->name);
        bLanded = pCharacter->floor &&
                  RayFloors(pCharacter->floor, point + CVector3D(0.0f, LANDING_PROBE_UP, 0.0f),
                            point - CVector3D(0.0f, LANDING_PROBE_DOWN, 0.0f), nullptr);
        // No floor found far past the end: the flight ends on the floor under its end point.
        if (!bLanded && t >= FLIGHT_GIVE_UP)
        {
            point = end;
            bLanded = true;
        }
        if (bLanded)
        {
            if (pCharacter->actions && pCharacter->actions->GetAction(FLIGHT_END_ACTION))
                PlayUnlessCurrent(pCharacter, FLIGHT_END_ACTION);
            active = false;
        }
    }

    elapsed += dt;
    pCharacter->FaceDirection(start - end);
    pCharacter->SetPositionNow(point);
    if (bLanded && t >= FLIGHT_GIVE_UP)
        pCharacter->DropToFloor();
}
