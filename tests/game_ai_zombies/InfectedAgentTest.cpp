// The infected agent: armed it walks with "walk1", never grabs and is no spawned zombie; it
// shoots at frame 19 of "shoot" and takes the second shot when it has no room behind; its gun
// leaves the hand once, by blows only on an odd draw; unarmed and alive it flees; in the
// escape after the first capture it goes for the player on activation.
#include "AgentTestKit.h"

#include "props/PooledEffects.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <string>

// Plays an agent's actions to chosen frames and checks what becomes of its gun, its shots and its
// behaviour. Play usually starts an action just before the frame that matters and PlayTo carries
// it over that frame, so the effect can be tied to it. Where chance decides, KvoSrand comes before
// the action and the test repeats over many seeds. Losing the gun is the turning point: it changes
// the agent's walk and, if it is alive, makes it flee as a spawned zombie.
class InfectedAgent : public AgentTest
{
};

TEST_F(InfectedAgent, ArmedItWalksWithWalkOneNeverGrabsAndIsNoSpawnedZombie)
{
    MakePlayer(5, 6);
    CZombieAgent* z = MakeInfected("Z", 5, 5);
    CZombie* plain = MakeZombie("P", 5, 4);
    // Turned towards the lower rows, where both the agent and the plain zombie stand.
    Face(&player, CVector3D(0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(z->armed);
    EXPECT_TRUE(z->IsArmed());
    EXPECT_TRUE(ModelOf(z).meshVisible["gun"]);
    EXPECT_TRUE(plain->CanCatch(&player)); // the player stands where a zombie grabs him
    // The agent is even nearer than the plain zombie that could grab him, so distance can't be the
    // reason.
    EXPECT_FALSE(z->CanCatch(&player));

    // Flag, variant and gait are all set to values an armed agent may not keep; one
    // UpdateLocomotion has to put them right.
    z->ai->spawned = true;
    z->walkVariant = 2;
    z->gait = GAIT_SPRINT;
    z->moveInput = CVector3D(0.0f, 0.0f, 1.0f);
    Play(z, "relax");
    z->UpdateLocomotion();
    EXPECT_FALSE(z->ai->spawned);
    EXPECT_EQ(z->gait, GAIT_WALK);
    EXPECT_EQ(Current(z), "walk1init");
    // The zombie draws a new gait on "relax"; this one keeps the armed walk.
    for (int i = 0; i < 20; ++i)
    {
        z->PickWalkVariant();
        EXPECT_EQ(z->walkVariant, 1);
    }
    z->DropGun(30.0f);
    z->PickWalkVariant();
    // The same call now gives 2, so the fixed 1 depended on the gun.
    EXPECT_EQ(z->walkVariant, 2);
}

TEST_F(InfectedAgent, FiresAtFrameNineteenAndWithNoRoomBehindTakesTheSecondShot)
{
    CZombieAgent* z = MakeInfected("Z", 20, 20);
    CEntityPool* pool = Shots();
    // Counted relative to this, so shots already in use don't matter.
    const int before = pool->inUse.GetCount();
    Play(z, "shoot", 17);
    PlayTo(z, 18);
    EXPECT_EQ(pool->inUse.GetCount(), before);
    PlayTo(z, 19);
    EXPECT_EQ(pool->inUse.GetCount(), before + 1);
    // The tail of the in-use list is the shot just taken. The cast relies on Shots() being a pool
    // of CShot.
    EXPECT_EQ(static_cast<CShot*>(pool->inUse.GetTail()->value)->shooterName, "Z");

    // A wall right behind: every draw takes the second shot.
    const CVector3D at = z->position;
    grid->AddWall(CVector3D(at.x - 20.0f, 0.0f, at.z - 8.0f),
                  CVector3D(at.x + 20.0f, 0.0f, at.z - 8.0f));
    grid->Cut();
    // Without the wall an even draw would stay on the first shot, so eight seeds in a row with
    // "shoot2" show that the wall overrides the draw.
    for (int seed = 1; seed <= 8; ++seed)
    {
        KvoSrand(seed);
        // Another action in between, so that "shoot" starts anew and not from the "shoot2" of the
        // last round.
        Play(z, "relax");
        Play(z, "shoot", 19);
        PlayTo(z, 20);
        EXPECT_EQ(Current(z), "shoot2") << seed;
    }
}

TEST_F(InfectedAgent, WithRoomBehindTheSecondShotFollowsOnlyAnOddDraw)
{
    CZombieAgent* z = MakeInfected("Z", 20, 20);
    int second = 0;
    const int tries = 40;
    for (int seed = 1; seed <= tries; ++seed)
    {
        KvoSrand(seed);
        Play(z, "relax");
        Play(z, "shoot", 19);
        PlayTo(z, 20);
        second += Current(z) == "shoot2" ? 1 : 0;
    }
    // Only both outcomes are required, not a share, because the exact count depends on the random
    // generator.
    EXPECT_GT(second, 0);
    EXPECT_LT(second, tries);
}

TEST_F(InfectedAgent, TheGunLeavesOnceWhateverFollows)
{
    CZombieAgent* z = MakeInfected("Z", 20, 20);
    // Frame 14 of this action is where the gun leaves the hand.
    Play(z, "catchstick2", 13);
    PlayTo(z, 14);
    ASSERT_EQ(Made("gun").size(), 1u);
    EXPECT_FALSE(z->armed);
    EXPECT_FALSE(ModelOf(z).meshVisible["gun"]);
    // Three more occasions that could drop a gun: a frame of another action, breaking apart and
    // dying. The count must stay at one.
    Play(z, "dyncolbreakend", 4);
    PlayTo(z, 5);
    z->BreakIntoPieces();
    z->Die(1);
    EXPECT_EQ(Made("gun").size(), 1u);
}

TEST_F(InfectedAgent, HeavyFallsKnockTheGunLooseOnlySometimesAndLightOnesNever)
{
    struct STCase
    {
        const char* action;
        bool mayDrop;
    } cases[] = {{"impact1front", false}, {"impact2back", false}, {"impact3front", true},
                 {"impact3back", true},   {"impact4front", true}, {"impact4back", true}};
    int n = 0;
    for (const STCase& c : cases)
    {
        // Every try gets its own agent, since one that has lost its gun could not lose it again
        // and would spoil the count.
        int dropped = 0;
        const int tries = 24;
        for (int seed = 1; seed <= tries; ++seed)
        {
            CZombieAgent* z =
                MakeInfected(("Z" + std::to_string(n++)).c_str(), 2 + n % 38, 2 + n / 38);
            // Seeded after the agent is made, so draws during its making don't shift the one at
            // frame 4.
            KvoSrand(seed);
            Play(z, c.action, 3);
            PlayTo(z, 4);
            dropped += z->armed ? 0 : 1;
        }
        if (c.mayDrop)
        {
            // Over 24 seeds a heavy fall must both drop the gun and spare it at least once; a
            // light one must never drop it.
            EXPECT_GT(dropped, 0) << c.action;
            EXPECT_LT(dropped, tries) << c.action;
        }
        else
            EXPECT_EQ(dropped, 0) << c.action;
    }
}

TEST_F(InfectedAgent, UnarmedAliveItFleesAsASpawnedZombieButADeadOneDoesNot)
{
    CZombieAgent* alive = MakeInfected("Z", 20, 20);
    alive->DropGun(30.0f);
    EXPECT_TRUE(alive->ai->spawned);
    // The whole list is compared, so fleeing is the only call the drop may cause.
    EXPECT_EQ(Calls(alive), (std::vector<std::string>{"Flee 2"}));

    CZombieAgent* dead = MakeInfected("D", 22, 20);
    // Health goes to zero before Die, so the gun is lost by a body that is already dead.
    dead->health = 0.0f;
    dead->Die(1);
    EXPECT_FALSE(dead->armed);
    // One gun from each agent: the dead one drops its own too, but neither flees nor counts as
    // spawned.
    EXPECT_EQ(Made("gun").size(), 2u);
    EXPECT_FALSE(dead->ai->spawned);
    EXPECT_TRUE(Calls(dead).empty());
}

TEST_F(InfectedAgent, AfterTheFirstCaptureItGoesForThePlayerAsItsFloorBecomesCurrent)
{
    MakePlayer(30, 30);
    CZombieAgent* z = MakeInfected("Z", 5, 5);
    struct STCase
    {
        int state;
        // The last row follows the chasing one to show that the chase belongs to that state alone
        // and does not carry on afterwards.
        bool chases;
    } cases[] = {{STORY_STATE_FIRST_AGENT, false},
                 {STORY_STATE_CAUGHT_BY_AGENT, true},
                 {STORY_STATE_UP_FROM_GROUND_FLOOR, false}};
    for (const STCase& c : cases)
    {
        CGameStateManager::GetInstance()->m_state = c.state;
        // The log keeps growing, so the chase of an earlier row would otherwise be taken for this
        // one's.
        Calls(z).clear();
        z->Activate();
        const bool chased = !Calls(z).empty() && Calls(z).back() == "ChaseAndAttack ORRIN";
        EXPECT_EQ(chased, c.chases) << c.state;
    }
}
