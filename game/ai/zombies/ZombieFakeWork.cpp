/*
 * The story's zombies seated at desks as if they still worked: taking a chair, the typing
 * action at a random point of its loop, and getting up again.
 */
#include "ai/zombies/Zombie.h"

#include "ai/zombies/AIZombie.h"
#include "entities/ActionController.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

namespace
{
// The typing loop starts at one of its first frames, so seated zombies do not type in step.
constexpr int START_FRAMES = 45;
constexpr float FRAMES_PER_SECOND = 30.0f;

void TakeSeat(CZombie& zombie, CBaseEntity& chair)
{
    chair.userName = zombie.name;
    zombie.FaceDirection(chair.facing);
    zombie.ClaimTarget(chair.name.GetText());
    zombie.fakeWorkSeated = true;
    if (!zombie.actions)
        return;
    zombie.actions->SetAction(zombie.actions->GetAction("fakework"));
    if (zombie.actions->current)
        zombie.actions->current->elapsed =
            static_cast<float>(KvoRand() % START_FRAMES) / FRAMES_PER_SECOND;
}
} // namespace

void CZombie::SitAndFakeWork(CBaseEntity* pChair)
{
    if (!pChair)
        pChair = CGameWorld::GetInstance()->FindNearestFreeUsable(this, position, "chair");
    if (!pChair)
    {
        Kill();
        return;
    }
    if (ai)
        ai->SetBehaviour(EBehaviourType::None);
    TakeSeat(*this, *pChair);
    SetPosition(CVector3D(pChair->position.x, position.y, pChair->position.z));
}

void CZombie::StartFakeWork(CBaseEntity* pChair, CBaseEntity* pWorkplace)
{
    if (auto* pAi = dynamic_cast<CAIZombie*>(ai))
        pAi->FakeWork(pChair, pWorkplace);
    if (pChair)
        TakeSeat(*this, *pChair);
}

void CZombie::StopFakeWork()
{
    if (!usable)
        if (CBaseEntity* pChair =
                CGameWorld::GetInstance()->FindEntity(useTargetName.GetText(), false))
        {
            pChair->userName = "";
            pChair->Push(this, renderedPosition);
        }
    fakeWorkSeated = false;
    if (actions)
        actions->SetAction(actions->GetAction("fakeworkend"));
    if (ai)
        ai->Wander(GAIT_WALK);
}
