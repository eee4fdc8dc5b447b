/*
 * What happens on the frames of the security agent's actions (zombie catches won or lost and
 * the turn into an infected agent, the finishers the player performs on it, the shot, the
 * melee blow, the falls that end in death, the door it smashes, the helicopter jumps, the fall
 * from the building, Dickhead on its face, the footsteps) and what a change of action starts
 * or ends. The agent runs only its own rows, in table order.
 */
#include "ai/core/AIBase.h"
#include "ai/agents/Agent.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/FrameEvents.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"
#include "entities/Gaits.h"

namespace
{
using namespace FrameRowWords;

// A lost catch turns the agent into an infected agent after this frame.
constexpr int INFECTED_AFTER = 140;
// The bite's blood.
constexpr int BITE_TRAILS = 10;
// Counted per bite: a lost front catch bites at frames 10, 15, 20 and 25, so it asks for 4 x 10
// trails and 4 x 2 splats.
constexpr int BITE_SPLATS = 2;
constexpr float BITE_SPREAD_BODY = 10.0f;
constexpr float BITE_SPREAD_HEAD = 2.0f;
// Serves as both the lower and the upper bound of the height, so the blood starts at a fixed lift
// and varies only sideways.
constexpr float BITE_LIFT = 10.0f;
constexpr float BACK_CATCH_THROW = 0.3f;
// A finisher's blow: the pad rumbles this long.
constexpr float HIT_RUMBLE_SECONDS = 0.15f;
// The head crushed by a finisher.
constexpr int HEAD_BLOOD_SPURTS = 4;
constexpr int HEAD_BLOOD_TRAILS = 10;
constexpr float HEAD_BLOOD_SPREAD = 2.0f;
constexpr float HEAD_BLOOD_LIFT = 5.0f;
constexpr float HEAD_SHAKE = 6.0f;
constexpr float HEAD_SHAKE_SECONDS = 0.25f;
// The helicopter jumps and the fall from the building move the agent by these.
constexpr float HELI_LANDING_STEP = 16.0f;
constexpr float HELI_BOARDING_STEP = 20.0f;
// Subtracted from the position, so the agent moves toward negative x.
const CVector3D BUILDING_FALL_STEP(15.0f, 0.0f, 0.0f);
constexpr float BUILDING_FALL_THROW = -400.0f;
// Dickhead on the agent's face.
constexpr float DICKHEAD_SHAKE = 2.0f;
constexpr float DICKHEAD_SHAKE_SECONDS = 0.1f;
constexpr const char* DICKHEAD_SCENE_NAME = "DICKHEADTIMELINEAGENT";
constexpr const char* DICKHEAD_CRY = " AAARGH!!! ";
// Footsteps in the final stealth scene are heard from Arnold.
constexpr const char* FINAL_STEALTH_LISTENER = "ARNOLD_RIZADI";
// An agent that shook off a zombie in the first-agent scene backs away shooting.
constexpr float BACK_AWAY_SECONDS = 10.0f;
const CVector3D BACK_AWAY_FRONT(0.0f, 0.0f, -1.0f);
const CVector3D BACK_AWAY_FLOOR(0.25f, 0.0f, -1.0f);
constexpr float DODGE_SMOOTHING = 6.0f;
constexpr float NORMAL_SMOOTHING = 10.0f;
constexpr float AIM_TURN_SPEED = 20.0f;
constexpr float NORMAL_TURN_SPEED = 6.0f;
constexpr float BOARDING_SHAKE = 4.0f;
constexpr float BOARDING_SHAKE_SECONDS = 0.25f;
// The falls freeze at these times when they kill.
constexpr float IMPACT3FRONT_DEATH_TIME = 16.0f / 30.0f;
// These times are the first frames of the FallDeath rows at 30 frames per second: row frame 10
// gives 10 / 30, about 0.333 seconds, and row frame 20 about 0.667. Change a row's first frame and
// its time together.
constexpr float IMPACT3BACK_DEATH_TIME = 10.0f / 30.0f;
constexpr float IMPACT4FRONT_DEATH_TIME = 20.0f / 30.0f;
constexpr float IMPACT4BACK_DEATH_TIME = 10.0f / 30.0f;
constexpr float FALL_GUN_THROW = 50.0f;

// The infected agent rises from the second half of a fall.
struct STRiseStart
{
    const char* action;
    // Seconds into the action, written straight to its elapsed time.
    float startTime;
};
// At 30 frames per second 0.2667 seconds is frame 8 and 0.3333 in the next row is frame 10, the
// same frames at which the body-fall sounds of these two actions play in the table below.
constexpr STRiseStart RISE_EVEN = {"impact3back", 0.2667f};
constexpr STRiseStart RISE_ODD = {"impact4back", 0.3333f};

// The gun's throw speed of each finisher frame that lets it go.
struct STGunThrow
{
    const char* action;
    int frame;
    float speed;
};
// Each row is looked up by action and exact frame in ThrowGun. A new finisher that should let the
// gun go needs a row here, while its blows and sounds go in the frame table.
constexpr STGunThrow FINISHER_GUN_THROWS[] = {
    {"catchstick1", 16, -50.0f},  {"catchstick2", 14, -50.0f}, {"catchstick3", 18, 20.0f},
    {"catchstick4", 19, 80.0f},   {"catchplank1", 17, -60.0f}, {"catchplank2", 23, 50.0f},
    {"catchplank2_2", 19, 80.0f}, {"catchchair", 11, -50.0f},
};

// An agent without a model counts as out of view.
bool InView(const CBaseEntity& self)
{
    return self.model && self.model->IsInFrustum();
}

} // namespace

// The handlers of the agent's rows.
struct STAgentFrameEvents
{
    // Its rows stay open from frame 44 or 51 to the end of the catch, so the struggle can be
    // decided on any frame in that window. The action's name tells the decision which catch it is.
    static EFrameFlow Struggle(CAgent& self, const char* name, int)
    {
        self.DecideCatchStruggle(name);
        return EFrameFlow::StepDone;
    }

    static EFrameFlow ThrowOffZombies(CAgent& self, const char*, int)
    {
        self.KnockBackPartners();
        return EFrameFlow::Next;
    }

    // The blood shared by all the bites. Only the spurt starts at the given point; the trails
    // start at the agent's position, even when the head is bitten.
    static void Bite(CAgent& self, const CVector3D& at, float spread)
    {
        CGameWorld* pWorld = CGameWorld::GetInstance();
        pWorld->SpawnEffect(at + RandomVector(CVector3D(0.0f, BITE_LIFT, 0.0f),
                                              CVector3D(spread, BITE_LIFT, spread)),
                            EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
        pWorld->SpawnBloodTrails(self.position, BITE_TRAILS);
        self.SpillBlood(BITE_SPLATS);
    }

    static EFrameFlow BiteBody(CAgent& self, const char*, int)
    {
        Bite(self, self.position, BITE_SPREAD_BODY);
        return EFrameFlow::Next;
    }

    static EFrameFlow BiteHead(CAgent& self, const char*, int)
    {
        Bite(self, BoneWorldPoint(self.model, "head", self.position), BITE_SPREAD_HEAD);
        return EFrameFlow::Next;
    }

    // The held item is thrown before the blood is spilled. Four frames of the lost back catch lead
    // here, so the throw is asked for on each of them.
    static EFrameFlow BiteFromBehind(CAgent& self, const char* name, int frame)
    {
        self.ThrowHeldItem(BACK_CATCH_THROW);
        return BiteBody(self, name, frame);
    }

    // Replaces the agent with a zombie lying in the same direction, already partway through a fall
    // so that it seems to get up from where the agent fell.
    static EFrameFlow BecomeInfected(CAgent& self, const char*, int)
    {
        // Every frame after the limit leads here, so this test keeps a second zombie from being
        // made for the same agent.
        if (self.killed)
            return EFrameFlow::Stop;
        // Both bones are read before the agent is killed, while its model still holds the pose of
        // the lost catch.
        const CVector3D spine = BoneWorldPoint(self.model, "spine", self.position);
        const CVector3D neck = BoneWorldPoint(self.model, "neck", self.position);
        // The agent goes even if no zombie can be created below.
        self.Kill();
        CBaseEntity* pZombie = CGameWorld::GetInstance()->CreateZombieFromCharacter(&self);
        if (!pZombie)
            return EFrameFlow::Stop;
        // The direction from spine to neck is the way the body lies. When it comes out as zero
        // there is nothing to turn to, and the zombie keeps the direction it was created with.
        const CVector3D up = FlatUnit(neck - spine);
        if (up.GetSqrMagnitude() > 0.0f)
        {
            pZombie->moveInput = up;
            pZombie->FaceDirection(up);
        }
        // An even random number picks the first fall, an odd one the second, so each comes up
        // about half the time.
        const STRiseStart& start = KvoRand() % 2 == 0 ? RISE_EVEN : RISE_ODD;
        if (CActionController* pActions = pZombie->actions)
        {
            if (CAction* pFall = pActions->GetAction(start.action))
            {
                pActions->SetAction(pFall);
                // Set after the switch of action, so that nothing the switch does to the time can
                // undo it.
                pFall->elapsed = start.startTime;
            }
            // Brings the new start time into effect before activation; this runs even when the
            // fall action was not found.
            pActions->Update(pZombie->frameTime);
        }
        // Activated last, once its direction and action are in place.
        pZombie->Activate();
        return EFrameFlow::Stop;
    }

    // --- Finishers.
    static EFrameFlow Hit(CAgent& self, const char*, int)
    {
        PlayGroupAt(SOUND_GROUP_GENERIC_HIT, &self);
        CGameWorld::GetInstance()->VibratePad(HIT_RUMBLE_SECONDS);
        return EFrameFlow::Next;
    }

    static EFrameFlow ChairHit(CAgent& self, const char*, int)
    {
        PlayGroupAt(SOUND_GROUP_CHAIR_HIT, &self);
        CGameWorld::GetInstance()->VibratePad(HIT_RUMBLE_SECONDS);
        return EFrameFlow::Next;
    }

    // The blood starts from the head at the rendered position, where the bites use the agent's own
    // position. Each of the four spurts gets its own random offset, up to 2 units to either side
    // and always 5 up.
    static EFrameFlow Crush(CAgent& self, const char*, int)
    {
        CGameWorld* pWorld = CGameWorld::GetInstance();
        const CVector3D head = BoneWorldPoint(self.model, "head", self.renderedPosition);
        for (int i = 0; i < HEAD_BLOOD_SPURTS; ++i)
            pWorld->SpawnEffect(
                head +
                    RandomVector(CVector3D(-HEAD_BLOOD_SPREAD, HEAD_BLOOD_LIFT, -HEAD_BLOOD_SPREAD),
                                 CVector3D(HEAD_BLOOD_SPREAD, HEAD_BLOOD_LIFT, HEAD_BLOOD_SPREAD)),
                EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
        pWorld->SpawnBloodTrails(head, HEAD_BLOOD_TRAILS);
        // A finisher on an agent the camera does not show leaves the view still, but the blood and
        // the broken weapon come all the same.
        if (InView(self))
            pWorld->ShakeView(HEAD_SHAKE, HEAD_SHAKE_SECONDS);
        self.BreakPartnerWeapon();
        return EFrameFlow::Next;
    }

    // The row that calls this matches any action on any frame, so the choice is made here.
    // "catchstick3" at frame 18 drops the gun with speed 20; at frame 17, or in an action without
    // a row, nothing happens.
    static EFrameFlow ThrowGun(CAgent& self, const char* name, int frame)
    {
        for (const STGunThrow& row : FINISHER_GUN_THROWS)
            if (row.frame == frame && SameText(name, row.action))
                self.DropGun(row.speed);
        return EFrameFlow::Next;
    }

    // --- Blows and death.
    static EFrameFlow Shoot(CAgent& self, const char*, int)
    {
        self.FireShot();
        return EFrameFlow::Next;
    }

    // The blow lands here, at frame 9, not when the melee action starts.
    static EFrameFlow Strike(CAgent& self, const char*, int)
    {
        self.MeleeStrike();
        return EFrameFlow::Next;
    }

    static EFrameFlow FallGun(CAgent& self, const char*, int)
    {
        // Only a killing fall costs the agent its gun. The test is for exactly zero health.
        if (self.health == 0.0f)
            self.DropGun(FALL_GUN_THROW);
        return EFrameFlow::Next;
    }

    // A killing fall freezes in the pose it is down by.
    static EFrameFlow FallDeath(CAgent& self, const char* name, int)
    {
        // The rows stay open to the end of the fall, so this is tested again on later frames.
        // Remaining health lets the fall play on, and a death mode already set means that the
        // death is not started twice.
        if (self.health != 0.0f || self.deathMode != 0 || !self.actions || !self.actions->current)
            return EFrameFlow::StepDone;
        // The default serves "impact3front", the one fall of the four that is not tested by name
        // below.
        float time = IMPACT3FRONT_DEATH_TIME;
        if (SameText(name, "impact3back"))
            time = IMPACT3BACK_DEATH_TIME;
        else if (SameText(name, "impact4front"))
            time = IMPACT4FRONT_DEATH_TIME;
        else if (SameText(name, "impact4back"))
            time = IMPACT4BACK_DEATH_TIME;
        // The time is put back to the chosen pose even if the frame arrives late: "impact3back"
        // seen first at frame 12, 0.4 seconds in, returns to 0.333. This comes before Die, so the
        // death begins in that pose.
        self.actions->current->elapsed = time;
        self.Die(1);
        return EFrameFlow::StepDone;
    }

    // The row is open from frame 13 to the end, and the target's name decides whether there is
    // still a door to smash.
    static EFrameFlow BreakDoor(CAgent& self, const char*, int)
    {
        if (self.targetName.GetLength() == 0)
            return EFrameFlow::Next;
        CBaseEntity* pDoor =
            CGameWorld::GetInstance()->FindEntity(self.targetName.GetText(), false);
        // The target's name may belong to something other than a door, which must be left whole.
        if (pDoor && pDoor->kind == EEntityKind::Door)
        {
            // The pieces are made while the door still exists; only then is it removed.
            pDoor->BreakIntoPieces();
            pDoor->Kill();
        }
        // Cleared even when no door was found, so the later frames of the action return at the top
        // and the door is broken once.
        self.targetName = "";
        return EFrameFlow::Next;
    }

    // --- Scripted actions and footsteps.
    static EFrameFlow Footstep(CAgent& self, const char*, int)
    {
        // Null is passed on as it is when the story does not name a listener.
        CBaseEntity* pListener = nullptr;
        if (StorySetting(EStorySetting::AgentsHeardByListener))
        {
            pListener = CGameWorld::GetInstance()->FindEntity(FINAL_STEALTH_LISTENER, false);
            // With the setting on but the listener absent, the step stays silent instead of being
            // played without one.
            if (!pListener)
                return EFrameFlow::StepDone;
        }
        if (CSoundGroupManager::HasInstance())
            CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_BOOTSTEPS, &self, false,
                                                              true, pListener);
        return EFrameFlow::StepDone;
    }

    static EFrameFlow LandBesideHelicopter(CAgent& self, const char*, int)
    {
        // One step along the facing: from z = 0 with a facing of (0, 0, 1) the agent ends at z =
        // 16. It makes up in position for the distance of the jump.
        self.SetPosition(self.position + self.facing * HELI_LANDING_STEP);
        return EFrameFlow::Next;
    }

    static EFrameFlow BoardHelicopter(CAgent& self, const char*, int)
    {
        PlayGroupAt(SOUND_GROUP_CLOTHES, &self);
        // Uses the rendered facing, the direction the model is seen to have, where the landing
        // above uses the agent's own facing.
        self.SetPosition(self.position + self.renderedFacing * HELI_BOARDING_STEP);
        return EFrameFlow::Next;
    }

    static EFrameFlow FallFromBuilding(CAgent& self, const char*, int)
    {
        // From x = 100 the agent goes to x = 85, whatever way it faces.
        self.SetPosition(self.position - BUILDING_FALL_STEP);
        self.DropGun(BUILDING_FALL_THROW);
        return EFrameFlow::Next;
    }

    // Joins the scripted grab to the agent's model: the agent is turned to a fixed direction,
    // toward negative x, and the dummy on its face is a mesh of its own model that is shown from
    // here on.
    static EFrameFlow DickheadOnFace(CAgent& self, const char*, int)
    {
        PlayGroupAt(SOUND_GROUP_CLOTHES, &self);
        PlayGroupAt(SOUND_GROUP_BITE, &self);
        self.ShakeCamera(DICKHEAD_SHAKE, DICKHEAD_SHAKE_SECONDS);
        self.SetDirection(CVector3D(-1.0f, 0.0f, 0.0f));
        if (self.model)
            self.model->SetMeshVisible("dickhead", true);
        self.Say(CKvoString(DICKHEAD_CRY), CKvoString(""), nullptr, false, 0.0f, 0.0f);
        // The scene may be gone already, so it is looked up by name and ended only if found.
        if (CBaseEntity* pScene = CGameWorld::GetInstance()->FindEntity(DICKHEAD_SCENE_NAME, false))
            pScene->Kill();
        return EFrameFlow::Next;
    }

    static EFrameFlow ThrowDickhead(CAgent& self, const char*, int)
    {
        PlayGroupAt(SOUND_GROUP_SWING, &self);
        self.ThrowDickheadDummy();
        return EFrameFlow::Next;
    }

    // --- Changes of action.
    static bool BackAwayShooting(CAgent& self, const char* oldName)
    {
        if (!StorySetting(EStorySetting::AgentsBackAwayShooting))
            return false;
        const bool front = SameText(oldName, "zombiecatchfrontwin");
        const bool floor = SameText(oldName, "zombiecatchfloorwin");
        if (!front && !floor)
            return false;
        if (self.actions)
        {
            CAction* pShoot = self.actions->GetAction("shoot");
            // A shot already under way is not started again.
            if (pShoot && self.actions->current != pShoot)
                self.actions->SetAction(pShoot);
        }
        // Only the agent that was on the floor is set to run; after a front catch the gait stays
        // as it was.
        if (floor)
            self.gait = GAIT_RUN;
        // The directions are fixed in the world, not taken from the agent's facing: straight
        // toward negative z after a front catch, slightly toward positive x as well after a floor
        // catch.
        self.forcedMove.direction = front ? BACK_AWAY_FRONT : BACK_AWAY_FLOOR;
        self.forcedMove.timeLeft = BACK_AWAY_SECONDS;
        return true;
    }

    // A zero countdown means that the body does not rise later as a zombie. It is cleared before
    // the death itself.
    static void DeathPose(CAgent& self)
    {
        // The character's change already left the blood pool under the head.
        self.riseCountdown = 0.0f;
        self.Die(1);
    }
};

namespace
{
using C = STAgentFrameEvents;
constexpr int BODY_FALL = SOUND_GROUP_BODY_FALL;

// A row holds its step number, how the name is matched, the action, the first and last frame, a
// sound group and, at the end, a handler. Rows that only play a sound give the group and no
// handler; rows with a handler give -1 for the group. Equal first and last frames mean a single
// moment, while END keeps the row open for the rest of the action, so those handlers must bear
// being called again.
const STFrameEventRow<CAgent> AGENT_FRAME_ROWS[] = {
    // Zombie catches.
    {1, WHOLE, "zombiecatchfloor", 10, 10, BODY_FALL},
    {2, WHOLE, "zombiecatchfloor", 44, END, -1, nullptr, {}, &C::Struggle},
    {2, WHOLE, "zombiecatchfront", 44, END, -1, nullptr, {}, &C::Struggle},
    {2, WHOLE, "zombiecatchfront2", 51, END, -1, nullptr, {}, &C::Struggle},
    {2, WHOLE, "zombiecatchback", 51, END, -1, nullptr, {}, &C::Struggle},
    {2, WHOLE, "zombiecatchbackchair", 51, END, -1, nullptr, {}, &C::Struggle},
    {3, WHOLE, "zombiecatchfloorwin", 11, 11, -1, nullptr, {}, &C::ThrowOffZombies},
    {3, WHOLE, "zombiecatchfrontwin", 5, 5, -1, nullptr, {}, &C::ThrowOffZombies},
    {3, WHOLE, "zombiecatchfront2win", 4, 4, -1, nullptr, {}, &C::ThrowOffZombies},
    {3, WHOLE, "zombiecatchbackwin", 4, 4, -1, nullptr, {}, &C::ThrowOffZombies},
    {4, WHOLE, "zombiecatchfrontfail", 10, 10, -1, nullptr, {}, &C::BiteBody},
    {4, WHOLE, "zombiecatchfrontfail", 15, 15, -1, nullptr, {}, &C::BiteBody},
    {4, WHOLE, "zombiecatchfrontfail", 20, 20, -1, nullptr, {}, &C::BiteBody},
    {4, WHOLE, "zombiecatchfrontfail", 25, 25, -1, nullptr, {}, &C::BiteBody},
    {4, WHOLE, "zombiecatchfront2fail", 10, 10, -1, nullptr, {}, &C::BiteBody},
    {4, WHOLE, "zombiecatchfront2fail", 15, 15, -1, nullptr, {}, &C::BiteBody},
    {4, WHOLE, "zombiecatchfront2fail", 20, 20, -1, nullptr, {}, &C::BiteBody},
    {4, WHOLE, "zombiecatchfront2fail", 25, 25, -1, nullptr, {}, &C::BiteBody},
    {4, WHOLE, "zombiecatchfloorfail", 20, 20, -1, nullptr, {}, &C::BiteHead},
    {4, WHOLE, "zombiecatchfloorfail", 25, 25, -1, nullptr, {}, &C::BiteHead},
    {4, WHOLE, "zombiecatchfloorfail", 30, 30, -1, nullptr, {}, &C::BiteHead},
    {4, WHOLE, "zombiecatchfloorfail", 35, 35, -1, nullptr, {}, &C::BiteHead},
    {4, WHOLE, "zombiecatchbackfail", 10, 10, -1, nullptr, {}, &C::BiteFromBehind},
    {4, WHOLE, "zombiecatchbackfail", 15, 15, -1, nullptr, {}, &C::BiteFromBehind},
    {4, WHOLE, "zombiecatchbackfail", 20, 20, -1, nullptr, {}, &C::BiteFromBehind},
    {4, WHOLE, "zombiecatchbackfail", 25, 25, -1, nullptr, {}, &C::BiteFromBehind},
    {5, WHOLE, "zombiecatchfrontfail", 50, 50, BODY_FALL},
    {5, WHOLE, "zombiecatchfront2fail", 58, 58, BODY_FALL},
    {5, WHOLE, "zombiecatchbackfail", 59, 59, BODY_FALL},

    // Finishers; the gun leaves the hand after the frame's blow.
    {11, WHOLE, "catchstick1", 18, 18, -1, nullptr, {}, &C::Hit},
    {11, WHOLE, "catchstick1", 18, 18, -1, nullptr, {}, &C::Crush},
    {11, WHOLE, "catchstick1", 29, 29, BODY_FALL},
    {12, WHOLE, "catchstick2", 18, 18, -1, nullptr, {}, &C::Hit},
    {12, WHOLE, "catchstick2", 18, 18, -1, nullptr, {}, &C::Crush},
    {12, WHOLE, "catchstick2", 35, 35, BODY_FALL},
    {13, WHOLE, "catchstick3", 15, 15, -1, nullptr, {}, &C::Crush},
    {13, WHOLE, "catchstick3", 16, 16, -1, nullptr, {}, &C::Hit},
    {13, WHOLE, "catchstick3", 35, 35, BODY_FALL},
    {14, WHOLE, "catchstick4", 15, 15, -1, nullptr, {}, &C::Crush},
    {14, WHOLE, "catchstick4", 24, 24, BODY_FALL},
    {15, WHOLE, "catchplank1", 17, 17, -1, nullptr, {}, &C::Crush},
    {15, WHOLE, "catchplank1", 18, 18, -1, nullptr, {}, &C::Hit},
    {15, WHOLE, "catchplank1", 33, 33, BODY_FALL},
    {16, WHOLE, "catchplank2", 17, 17, -1, nullptr, {}, &C::Hit},
    {16, WHOLE, "catchplank2", 17, 17, -1, nullptr, {}, &C::Crush},
    {16, WHOLE, "catchplank2", 54, 54, BODY_FALL},
    {17, WHOLE, "catchplank2_2", 14, 14, -1, nullptr, {}, &C::Hit},
    {17, WHOLE, "catchplank2_2", 17, 17, -1, nullptr, {}, &C::Crush},
    {17, WHOLE, "catchplank2_2", 25, 25, BODY_FALL},
    {18, WHOLE, "catchchair", 13, 13, -1, nullptr, {}, &C::ChairHit},
    {18, WHOLE, "catchchair", 15, 15, -1, nullptr, {}, &C::Crush},
    {18, WHOLE, "catchchair", 19, 19, -1, nullptr, {}, &C::Hit},
    {19, WHOLE, "catchchair", 19, 19, BODY_FALL},
    {25, ANY, nullptr, 0, END, -1, nullptr, {}, &C::ThrowGun},

    // Blows and death.
    {20, WHOLE, "shoot", 10, 10, -1, nullptr, {}, &C::Shoot},
    {20, WHOLE, "meleeattack", 9, 9, -1, nullptr, {}, &C::Strike},
    {21, WHOLE, "impact3front", 11, 11, BODY_FALL},
    {21, WHOLE, "impact3back", 8, 8, BODY_FALL},
    {21, WHOLE, "impact4front", 10, 10, BODY_FALL},
    {21, WHOLE, "impact4back", 10, 10, BODY_FALL},
    {22, PART, "impact3", 4, 4, -1, nullptr, {}, &C::FallGun},
    {22, PART, "impact4", 4, 4, -1, nullptr, {}, &C::FallGun},
    {23, WHOLE, "impact3front", 16, END, -1, nullptr, {}, &C::FallDeath},
    {23, WHOLE, "impact3back", 10, END, -1, nullptr, {}, &C::FallDeath},
    {23, WHOLE, "impact4front", 20, END, -1, nullptr, {}, &C::FallDeath},
    {23, WHOLE, "impact4back", 10, END, -1, nullptr, {}, &C::FallDeath},
    {24, WHOLE, "breakdoor", 13, END, -1, nullptr, {}, &C::BreakDoor},

    // Scripted actions and footsteps.
    {30, WHOLE, "walk", 7, 7, -1, nullptr, {}, &C::Footstep},
    {30, WHOLE, "walk", 21, 21, -1, nullptr, {}, &C::Footstep},
    {30, WHOLE, "run", 6, 6, -1, nullptr, {}, &C::Footstep},
    {30, WHOLE, "run", 18, 18, -1, nullptr, {}, &C::Footstep},
    {31, WHOLE, "dodge", 2, 2, SOUND_GROUP_CLOTHES},
    {32, WHOLE, "jumpoutofheli", 5, 5, SOUND_GROUP_CLOTHES},
    {32, WHOLE, "jumpoutofheli", 15, 15, SOUND_GROUP_CLOTHES},
    {33, WHOLE, "jumpoutofheli", 10, 10, -1, nullptr, {}, &C::LandBesideHelicopter},
    {33, WHOLE, "jumptoheli", 35, 35, -1, nullptr, {}, &C::BoardHelicopter},
    {33, WHOLE, "fallfrombuilding", 11, 11, -1, nullptr, {}, &C::FallFromBuilding},
    {34, WHOLE, "dickheadgrab", 32, 32, -1, nullptr, {}, &C::DickheadOnFace},
    {35, WHOLE, "dickheadgrab", 48, 48, SOUND_GROUP_BITE},
    {36, WHOLE, "dickheadgrab", 52, 52, SOUND_GROUP_DICKHEAD},
    {36, WHOLE, "dickheadgrab", 64, 64, SOUND_GROUP_DICKHEAD},
    {36, WHOLE, "dickheadgrab", 70, 70, SOUND_GROUP_DICKHEAD},
    {37, WHOLE, "dickheadgrab", 84, 84, -1, nullptr, {}, &C::ThrowDickhead},
};
} // namespace

// Both words must be in the name: "zombiecatchbackfail" still goes through the table at frame 140
// and turns the agent at 141, while a won catch stays with the table however long it runs.
void CAgent::OnActionFrame(const char* pszAction, int nFrame)
{
    const char* pszName = TextOf(pszAction);
    // A lost catch ends here: no other row of the frame runs on a replaced agent.
    if (nFrame > INFECTED_AFTER && Contains(pszName, "zombiecatch") && Contains(pszName, "fail"))
    {
        // The result is ignored, since the return below ends the frame in any case.
        C::BecomeInfected(*this, pszName, nFrame);
        return;
    }
    CallFrameEvents(AGENT_FRAME_ROWS, *this, pszName, nFrame);
}

// Works from the old name for what has ended and from the new one for what begins. The order
// matters, because two of the cases return early and leave the steps below them undone.
void CAgent::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    const char* pszOld = TextOf(pszOldAction);
    const char* pszNew = TextOf(pszNewAction);
    // The character's change: the swing sound, the blood pool of a death pose, the end of a
    // catch's scene and the melee victims.
    CCharacterEntity::OnActionChanged(pszOld, pszNew);
    // Returning here keeps the controller from being told of the change and leaves the smoothing
    // and turn speed as they were, while the forced move runs.
    if (C::BackAwayShooting(*this, pszOld))
        return;
    // Set at each change that gets this far, so the dodge's value goes back to normal with the
    // next action.
    positionSpeed = SameText(pszNew, "dodge") ? DODGE_SMOOTHING : NORMAL_SMOOTHING;
    // The dodge broke off what the agent was doing, so its controller has to choose again.
    if (SameText(pszOld, "dodge") && ai)
        ai->TakeDecision();
    if (SameText(pszOld, "jumptoheli"))
    {
        // The agent has boarded the helicopter.
        ShakeCamera(BOARDING_SHAKE, BOARDING_SHAKE_SECONDS);
        // Nothing below may run for an agent that has just been removed, hence the return.
        Kill();
        return;
    }
    // The finishers and the zombies' catches share the word "catch": "catchstick1" passes this
    // test, "zombiecatchfront" does not.
    if (Contains(pszNew, "catch") && !Contains(pszNew, "zombie"))
    {
        // A finisher the player started on the agent.
        CGameStateManager::GetInstance()->OnPlayerCaughtByAgent();
        // Health is gone as soon as the finisher starts, well before the blow lands in the frame
        // table.
        SetHealth(0.0f);
    }
    // An action with "shoot" in its name turns the agent at 20 instead of 6, so that it can keep
    // its aim on a moving target.
    turnSpeed = Contains(pszNew, "shoot") ? AIM_TURN_SPEED : NORMAL_TURN_SPEED;
    if (ai)
    {
        // An attack that gives way to a "throw" action is not reported as ended.
        if ((Contains(pszOld, "shoot") || Contains(pszOld, "meleeattack")) &&
            !Contains(pszNew, "throw"))
            ai->OnAttackActionEnd();
        // One blow may follow another: "impact3front" to "impact4front" is no recovery, and only
        // leaving the impacts altogether is reported.
        if (Contains(pszOld, "impact") && !Contains(pszNew, "impact"))
            ai->OnHitRecovered();
    }
    // Comes last, so the controller has heard of the ended action before the agent dies.
    if (Contains(pszNew, "deathpose"))
        C::DeathPose(*this);
}
