// A zombie seated at a desk as if it still worked: its computer comes on after a second, and
// any push of the chair, the workplace or the zombie ends the scene (see AIZombieBehaviours.h).
#include "ai/zombies/AIZombieBehaviours.h"

#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "ai/zombies/Zombie.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "props/Furniture.h"
#include "shared/maths/MathHelpers.h"

using namespace OfficeLife;

namespace
{
constexpr float COMPUTER_ON_AFTER = 1.0f;
// Moved farther than these from where they were when the scene began, it is disturbed.
constexpr float CHAIR_KICKED_SQUARED = 25.0f;
constexpr float WORKPLACE_MOVED_SQUARED = 4.0f;
constexpr float OWNER_PUSHED_SQUARED = 4.0f;

void SwitchComputer(const CKvoString& name, bool on)
{
    if (auto* pComputer = dynamic_cast<CComputer*>(FindLive(name));
        pComputer && pComputer->on != on)
    {
        pComputer->on = on;
        pComputer->UpdateScreens();
    }
}
} // namespace

void CAIZombieFakeWorkBehaviour::Update(float dt)
{
    if (!controller || !controller->owner)
        return;
    elapsed += dt;
    const bool floorLoaded = controller->GetFloor() != nullptr;
    CBaseEntity* pChair = floorLoaded ? FindLiveOrPending(controller->chairName) : nullptr;
    CBaseEntity* pWorkplace = floorLoaded ? FindLiveOrPending(controller->workplaceName) : nullptr;
    if (!pChair || !pWorkplace ||
        FlatSquaredDistance(pChair->position, chairStart) > CHAIR_KICKED_SQUARED ||
        CVector3D::SqrDist(pWorkplace->position, workplaceStart) > WORKPLACE_MOVED_SQUARED ||
        FlatSquaredDistance(controller->owner->position, ownerStart) > OWNER_PUSHED_SQUARED)
    {
        Abort();
        return;
    }
    if (elapsed > COMPUTER_ON_AFTER)
        SwitchComputer(computerName, true);
    if (elapsed > duration)
        Abort();
}

void CAIZombieFakeWorkBehaviour::ForgetVanished()
{
    if (!FindLiveOrPending(controller->chairName))
        controller->chairName = "";
    if (!FindLiveOrPending(controller->workplaceName))
        controller->workplaceName = "";
}

void CAIZombieFakeWorkBehaviour::StandUp()
{
    CBaseEntity* pOwner = controller->owner;
    if (pOwner->actions && pOwner->actions->IsPlayingLike("fakework"))
        PlayIfNotCurrent(pOwner, "fakeworkend");
    if (auto* pZombie = dynamic_cast<CZombie*>(pOwner))
        pZombie->fakeWorkSeated = false;
    if (auto* pCharacter = dynamic_cast<CCharacterEntity*>(pOwner))
        pCharacter->seated = false;
}

void CAIZombieFakeWorkBehaviour::Abort()
{
    if (!controller || !controller->owner)
        return;
    ForgetVanished();
    StandUp();
    controller->TakeDecision();
}

void CAIZombieFakeWorkBehaviour::Exit()
{
    if (!controller || !controller->owner)
        return;
    // Switched away while still seated: it gets up all the same.
    if (CBaseEntity* pOwner = controller->owner;
        pOwner->actions && pOwner->actions->IsPlaying("fakework"))
    {
        ForgetVanished();
        StandUp();
    }
    SwitchComputer(computerName, false);
}
