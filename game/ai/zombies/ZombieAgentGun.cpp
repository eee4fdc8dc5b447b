/*
 * The infected agent's pistol: the shot, the gun knocked out of its hand by blows, finishers
 * and crashes through furniture, the flight once it is unarmed, and the gun flying off a burst
 * body.
 */
#include "ai/core/AIBase.h"
#include "ai/agents/AgentShots.h"
#include "ai/zombies/Zombie.h"
#include "ai/zombies/ZombieAgent.h"

#include "V7R/IModel.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/FrameEvents.h"
#include "entities/ModelBones.h"
#include "floor/Scenario.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "entities/Gaits.h"

namespace
{
constexpr const char* GUN = "gun";
using namespace FrameRowWords;
// "shoot" looks back at this frame: with no room behind it switches to the second shot.
constexpr float ROOM_BEHIND = 16.0f;

// The gun's throw speed of each frame that knocks it away.
struct STGunThrow
{
    const char* action;
    int frame;
    float speed;
};
// Action name and frame select a row together, as frame 19 occurs twice. At frame 11 of
// "catchchair" the gun goes backwards with -50, at frame 19 of "catchstick4" it goes forwards with
// 80.
constexpr STGunThrow GUN_THROWS[] = {
    {"dyncolbreakend", 5, 30.0f}, {"catchchair", 11, -50.0f}, {"catchstick2", 14, -50.0f},
    {"catchstick1", 16, -50.0f},  {"catchstick3", 18, 20.0f}, {"catchstick4", 19, 80.0f},
    {"catchplank2_2", 19, 80.0f}, {"catchplank2", 23, 50.0f},
};
constexpr float IMPACT_GUN_THROW = 50.0f;
} // namespace

struct STZombieAgentFrameEvents
{
    // Odd draws, about half of them, knock the gun away; once it is gone a further hit changes
    // nothing, since DropGun checks armed.
    static EFrameFlow KnockedLoose(CZombieAgent& self, const char*, int)
    {
        if (KvoRand() % 2 == 1)
            self.DropGun(IMPACT_GUN_THROW);
        return EFrameFlow::StepDone;
    }

    static EFrameFlow Thrown(CZombieAgent& self, const char* name, int frame)
    {
        for (const STGunThrow& row : GUN_THROWS)
            if (row.frame == frame && SameText(name, row.action))
                self.DropGun(row.speed);
        return EFrameFlow::Next;
    }

    static EFrameFlow Shoot(CZombieAgent& self, const char*, int)
    {
        self.FireShot();
        return EFrameFlow::Next;
    }

    // Runs one frame after the shot. An odd draw goes straight to "shoot2"; an even one stays with
    // "shoot" if the way back is clear for ROOM_BEHIND, and goes to "shoot2" if it is not.
    static EFrameFlow SecondShot(CZombieAgent& self, const char*, int)
    {
        if (!self.floor || !self.actions)
            return EFrameFlow::Next;
        if (KvoRand() % 2 == 0)
        {
            const CVector3D behind = self.position - self.renderedFacing * ROOM_BEHIND;
            if (self.floor->IsPathClear(self.position, behind, self.radius))
                return EFrameFlow::Next;
        }
        CAction* pSecond = self.actions->GetAction("shoot2");
        if (pSecond && self.actions->current != pSecond)
            self.actions->SetAction(pSecond);
        return EFrameFlow::Next;
    }
};

namespace
{
using C = STZombieAgentFrameEvents;

const STFrameEventRow<CZombieAgent> ZOMBIE_AGENT_FRAME_ROWS[] = {
    {1, PART, "impact3", 4, 4, -1, nullptr, {}, &C::KnockedLoose},
    {1, PART, "impact4", 4, 4, -1, nullptr, {}, &C::KnockedLoose},
    {2, EFrameMatch::AnyAction, nullptr, 0, END, -1, nullptr, {}, &C::Thrown},
    {3, WHOLE, "shoot", 19, 19, -1, nullptr, {}, &C::Shoot},
    {3, WHOLE, "shoot", 20, 20, -1, nullptr, {}, &C::SecondShot},
};
} // namespace

void CZombieAgent::OnActionFrame(const char* pszAction, int nFrame)
{
    CZombie::OnActionFrame(pszAction, nFrame);
    CallFrameEvents(ZOMBIE_AGENT_FRAME_ROWS, *this, TextOf(pszAction), nFrame);
}

void CZombieAgent::FireShot()
{
    FireAgentShot(*this, true);
}

// Takes effect once per gun, so a blow, a catch frame and death may each call it. Without a floor
// the gun stays in the hand.
void CZombieAgent::DropGun(float fThrowSpeed)
{
    if (!floor || !armed)
        return;
    const CVector3D hand = BoneWorldPoint(model, "left_hand", position);
    ThrowAgentGun(*this, fThrowSpeed);
    // Must be cleared before the flight: while it is set, UpdateLocomotion puts the gait back to a
    // walk and spawned back to false.
    armed = false;
    if (model)
        model->SetMeshVisible(GUN, false);
    // A body with no health left loses its gun but does not run.
    if (health > 0.0f && ai)
    {
        ai->spawned = true;
        ai->Flee(hand, GAIT_SPRINT);
    }
}

// Goes round DropGun: the gun is made the held item and then released with a zero vector, in that
// order because the release acts on what is held. Clearing armed keeps a later DropGun, such as
// the one in Die, from throwing a second gun.
void CZombieAgent::BreakIntoPieces()
{
    CZombie::BreakIntoPieces();
    if (!armed)
        return;
    armed = false;
    SetHeldItem(CKvoString(GUN));
    ReleaseHeldItem(CVector3D(0.0f, 0.0f, 0.0f));
}
