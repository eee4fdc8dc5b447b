// The security agent's fighting: the pooled shot at frame 10 of "shoot", the dodge, blows that
// hurt and blows that only stagger, the quarter-second of grace, the kill statistic, catch
// struggles and what a lost catch turns it into, the scene's agent backing away, and the gun
// thrown on a frame without time.
#include "AgentTestKit.h"
#include "TestClock.h"

#include "FakeSteamClient.h"

#include "app/SteamManager.h"
#include "props/PooledEffects.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "entities/CatchOutcomes.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// An agent that never steps aside, for the blows that land.
class CSteadyAgent : public CAgent
{
  public:
    // Refusing the dodge takes chance out of TakeHit, so a test can check exact health after a
    // single blow.
    bool TryDodge() override { return false; }
};

// The agents-killed statistic as Steam reports it, starting from 3.
class CKillCount
{
  public:
    // The manager gets its figures through a callback, so the queued answer has to be run before a
    // kill can be counted on top of the 3. The call log is cleared last, which leaves only what
    // the test itself causes for Raised to count.
    CKillCount()
    {
        steam.stats["AGENTS_KILLED"] = 3;
        CSteamManager* pSteam = CSteamManager::GetInstance();
        pSteam->Init();
        pSteam->RequestStats();
        steam.QueueStatsReceived(steam.appID, STEAM_RESULT_OK);
        SteamAPI_RunCallbacks();
        steam.calls.clear();
    }
    // The manager goes first: this body runs before the member steam is destroyed, so the fake
    // client still exists while the manager shuts down.
    ~CKillCount() { CSteamManager::DestroyInstance(); }
    // Counts the writes of 4, one above the seeded 3; 0 means no kill was credited.
    int Raised() { return steam.Count("SetStat AGENTS_KILLED 4"); }
    CFakeSteamClient steam;
};
} // namespace

class AgentCombat : public AgentTest
{
  protected:
    void SetUp() override
    {
        AgentTest::SetUp();
        // The tests that set absolute times count from here: 100.7 is 0.2 after this start and
        // 100.8 is 0.3 after it.
        SetClock(100.5f);
    }
    // A blow a fresh quarter-second after the last one.
    void Blow(CBaseEntity* victim, float damage, CBaseEntity* attacker)
    {
        // A whole second is well past the quarter-second of grace, so blows in a loop don't
        // swallow one another. With no attacker the blow is said to come from the victim's own
        // position.
        SetClock(TestClock() + 1.0f);
        victim->TakeHit(damage, attacker, attacker ? attacker->position : victim->position);
    }
};

TEST_F(AgentCombat, FrameTenOfShootFiresAPoolShotFromTheMuzzleToTheWallAhead)
{
    CAgent* a = MakeAgent("A", 5, 5);
    const CVector3D at = a->position;
    // The wall reaches 50 to either side of the agent, so a shot leaving 6 off its middle line
    // still meets it. It must be in place before the shot is fired, because the end of the path is
    // checked right after firing.
    grid->AddWall(CVector3D(at.x - 50.0f, 0.0f, at.z + 100.0f),
                  CVector3D(at.x + 50.0f, 0.0f, at.z + 100.0f));
    grid->Cut();
    CEntityPool* pool = Shots();
    const int before = pool->inUse.GetCount();
    // Starting at frame 8 and stepping to 9 and then 10 shows that the shot belongs to frame 10
    // itself and not to the start of the action.
    Play(a, "shoot", 8);
    PlayTo(a, 9);
    EXPECT_EQ(pool->inUse.GetCount(), before);
    PlayTo(a, 10);
    ASSERT_EQ(pool->inUse.GetCount(), before + 1);
    // The entity last taken from the pool stands at the tail of the in-use list, so this is the
    // shot just fired.
    auto* shot = static_cast<CShot*>(pool->inUse.GetTail()->value);
    CVector3D muzzle;
    a->LocalToWorld(muzzle, CVector3D(6.0f, 20.0f, 16.0f));
    EXPECT_FLOAT_EQ(shot->position.x, muzzle.x);
    EXPECT_FLOAT_EQ(shot->position.y, 20.0f);
    EXPECT_FLOAT_EQ(shot->position.z, muzzle.z);
    EXPECT_NEAR(shot->path.end.z, at.z + 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(shot->path.end.y, 20.0f);
    EXPECT_EQ(shot->shooterName, "A");

    // With every shot in flight the sound still plays, but nothing flies.
    while (world->TakeFromPool(pool))
    {
    }
    // Counted after the loop has drained the pool, so an unchanged count shows that FireShot copes
    // with getting no shot.
    const int full = pool->inUse.GetCount();
    a->FireShot();
    EXPECT_EQ(pool->inUse.GetCount(), full);
}

TEST_F(AgentCombat, TurnedTowardATargetItsShotLeavesThatWayNotTheWayItOnceFaced)
{
    // The chase only sets the facing; within a second the body has come round to it.
    CAgent* a = MakeAgent("A", 5, 5);
    CEntityPool* pool = Shots();
    // SetDirection alone doesn't turn the body; UpdateModelRotation brings it round over the
    // frames that follow. Thirty steps of 1/30 make up the one second allowed for it.
    a->SetDirection(CVector3D(1.0f, 0.0f, 0.0f));
    CTimer::GetInstance().m_fDelta = 1.0f / 30.0f;
    for (int frame = 0; frame < 30; ++frame)
        a->UpdateModelRotation();
    a->FireShot();
    ASSERT_GT(pool->inUse.GetCount(), 0);
    auto* shot = static_cast<CShot*>(pool->inUse.GetTail()->value);
    // A heading with x above 0.95 lies within about 18 degrees of the new direction. The turn
    // eases in, so an exact 1 isn't asked for.
    EXPECT_GT(shot->heading.x, 0.95f) << shot->heading.z;
    EXPECT_GT(shot->path.length, 100.0f);
}

TEST_F(AgentCombat, TheShotOfFrameTenFliesToThePlayerAHundredUnitsAheadAndHurtsHim)
{
    CAgent* a = MakeAgent("A", 5, 5);
    CPlayer* p = MakePlayer(5, 11);
    CEntityPool* pool = Shots();
    // Height is dropped before normalizing, so the direction is level and of unit length even if
    // the two stand at different heights.
    CVector3D toPlayer = (p->position - a->position).CutY();
    toPlayer.Normalize();
    a->SetDirection(toPlayer);
    CTimer::GetInstance().m_fDelta = 1.0f / 30.0f;
    for (int frame = 0; frame < 30; ++frame)
        a->UpdateModelRotation();
    Play(a, "shoot", 9);
    PlayTo(a, 10);
    ASSERT_GT(pool->inUse.GetCount(), 0);
    auto* shot = static_cast<CShot*>(pool->inUse.GetTail()->value);
    float clock = 10.0f;
    // The shot is stepped by hand for at most 60 frames, two seconds of flight. The clock and the
    // shot's own frame time advance by the same 1/30, and the loop ends once the shot is killed,
    // so its position stays where it burst.
    for (int frame = 0; frame < 60 && !shot->killed; ++frame)
    {
        SetClock(clock += 1.0f / 30.0f);
        shot->frameTime = 1.0f / 30.0f;
        shot->UpdateMovement();
    }
    EXPECT_TRUE(shot->killed);
    // It bursts on him, not on the way: the shot looks a few frames ahead for characters.
    EXPECT_LT(std::sqrt(CVector3D::SqrDist(shot->position.CutY(), p->position.CutY())), 40.0f);
    EXPECT_LT(p->health, 200.0f);
}

TEST_F(AgentCombat, ItsMeleeBlowLandsOnThePlayerAtFrameNineOfTheAttack)
{
    CAgent* a = MakeAgent("A", 5, 5);
    CPlayer* p = MakePlayer(5, 6);
    a->SetDirection(CVector3D(0.0f, 0.0f, 1.0f));
    // The body has to face the player before the attack starts, so it gets the same second of
    // turning as in the shooting tests.
    CTimer::GetInstance().m_fDelta = 1.0f / 30.0f;
    for (int frame = 0; frame < 30; ++frame)
        a->UpdateModelRotation();
    a->PlayMeleeAttack();
    ASSERT_TRUE(a->actions->current && a->actions->current->name == "meleeattack");
    // Health must be untouched at frame 8 and lower at frame 9. The size of the blow is left open;
    // only its frame is fixed.
    PlayTo(a, 8);
    EXPECT_EQ(p->health, 200.0f);
    PlayTo(a, 9);
    EXPECT_LT(p->health, 200.0f);
}

TEST_F(AgentCombat, AboutHalfTheBlowsItCouldReactToAreDodgedThirtyUnitsAwayUnhurt)
{
    CAgent* a = MakeAgent("A", 20, 20);
    MakePlayer(20, 22);
    const CVector3D home = a->position;
    // A fixed seed makes the 10000 draws the same on each run, so the share of dodges can't pass
    // one time and fail the next.
    KvoSrand(1);
    int dodged = 0;
    const int blows = 10000;
    for (int i = 0; i < blows; ++i)
    {
        // Health, place, facing and action are all put back before the next blow. A dodge moves
        // the agent 30 units, and a blow that lands costs health and starts a stagger, either of
        // which would change the following draw's conditions.
        a->health = 50.0f;
        a->SetPositionNow(home);
        Face(a, CVector3D(0.0f, 0.0f, 1.0f));
        Play(a, "relax");
        Blow(a, 10.0f, &player);
        if (Current(a) != "dodge")
            continue;
        ++dodged;
        EXPECT_FLOAT_EQ(a->health, 50.0f);
        CVector3D step = a->position - home;
        step.y = 0.0f;
        // These are assertions that end the test at once, so a broken dodge gives one message
        // instead of thousands.
        ASSERT_NEAR(step.GetMagnitude(), 30.0f, 1e-3f);
        // Straight back (away from its facing), since nothing is behind it; facing the attacker.
        ASSERT_NEAR(step.z, -30.0f, 1e-3f);
        ASSERT_NEAR(a->facing.z, 1.0f, 1e-3f);
    }
    // For 10000 even draws the standard deviation of the share is 0.005, so 0.02 leaves four of
    // them: anything from 4800 to 5200 dodges passes.
    EXPECT_NEAR(double(dodged) / blows, 0.5, 0.02);
}

TEST_F(AgentCombat, WithAWallBehindItTheDodgeStepsAside)
{
    CAgent* a = MakeAgent("A", 20, 20);
    const CVector3D home = a->position;
    // The wall is 10 behind the agent, nearer than the 30 of a dodge, so the step straight back is
    // blocked while both sides stay open.
    grid->AddWall(CVector3D(home.x - 40.0f, 0.0f, home.z - 10.0f),
                  CVector3D(home.x + 40.0f, 0.0f, home.z - 10.0f));
    grid->Cut();
    int aside = 0;
    // Whether it dodges and to which side depends on the draw, so 39 seeds are tried and the
    // refusals skipped. The count checked at the end makes sure that some dodges were really
    // examined.
    for (int seed = 1; seed < 40; ++seed)
    {
        KvoSrand(seed);
        a->SetPositionNow(home);
        Face(a, CVector3D(0.0f, 0.0f, 1.0f));
        Play(a, "relax");
        if (!a->TryDodge())
            continue;
        ++aside;
        // Either side will do, so only the size of the sideways step is compared; z must not
        // change at all.
        EXPECT_NEAR(std::fabs(a->position.x - home.x), 30.0f, 1e-3f);
        EXPECT_NEAR(a->position.z, home.z, 1e-3f);
    }
    EXPECT_GT(aside, 0);
}

TEST_F(AgentCombat, ACharacterInTheDodgePathSendsItAsideAndOnesAllRoundKeepItWhereItIs)
{
    CAgent* a = MakeAgent("A", 20, 20);
    const CVector3D home = a->position;
    CPawn* behind = Make<CPawn>("BEHIND", 20, 19, "pawn_final");
    CPawn* left = Make<CPawn>("LEFT", 21, 20, "pawn_final");
    CPawn* right = Make<CPawn>("RIGHT", 19, 20, "pawn_final");
    const CVector3D away(0.0f, 0.0f, 500.0f);
    // With someone behind, the step changes from 30 back to 30 aside. A dead character doesn't
    // block, so the third row steps back as if the tile were empty. With both sides taken as well
    // there is no step left and TryDodge returns false.
    struct STCase
    {
        const char* what;
        bool behind, sides, behindDead;
        float dx, dz; // the step taken, either side for dx
        bool dodges;
    } cases[] = {
        {"nobody about", false, false, false, 0.0f, -30.0f, true},
        {"one behind", true, false, false, 30.0f, 0.0f, true},
        {"one dead behind", true, false, true, 0.0f, -30.0f, true},
        {"behind and on both sides", true, true, false, 0.0f, 0.0f, false},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Pawns not wanted in a row are sent 500, 1000 and 1500 units off, out of reach of a
        // 30-unit step and clear of one another.
        behind->SetPositionNow(c.behind ? grid->Centre(20, 19) : home + away);
        behind->health = c.behindDead ? 0.0f : CPawn::START_HEALTH;
        left->SetPositionNow(c.sides ? grid->Centre(21, 20) : home + away * 2.0f);
        right->SetPositionNow(c.sides ? grid->Centre(19, 20) : home + away * 3.0f);
        // The rendered position is set by hand to match, so the pawn stands in the same place
        // whichever of the two positions the dodge looks at.
        for (CPawn* p : {behind, left, right})
            p->renderedPosition = p->position;
        int dodges = 0;
        for (int seed = 1; seed < 40; ++seed)
        {
            KvoSrand(seed);
            a->SetPositionNow(home);
            Face(a, CVector3D(0.0f, 0.0f, 1.0f));
            Play(a, "relax");
            const bool dodged = a->TryDodge();
            dodges += dodged ? 1 : 0;
            if (!dodged)
            {
                // A refused dodge must leave the agent exactly where it was, whether chance or the
                // crowd refused it.
                EXPECT_EQ(a->position, home) << seed;
                continue;
            }
            EXPECT_NEAR(std::fabs(a->position.x - home.x), c.dx, 1e-3f) << seed;
            EXPECT_NEAR(a->position.z - home.z, c.dz, 1e-3f) << seed;
        }
        // In the surrounded row not one of the 39 seeds may give a dodge; in the other rows at
        // least one must.
        EXPECT_EQ(dodges > 0, c.dodges);
    }
}

TEST_F(AgentCombat, OnlyThePlayerWorkersAndUnknownBlowsHurtTheRestOnlyStagger)
{
    CPawn* worker = Make<CPawn>("W", 30, 30, "pawn_final");
    CZombie* zombie = MakeZombie("Z", 30, 32);
    CAgent* other = MakeAgent("B", 32, 30);
    CBaseEntity thrown;
    thrown.hitCount = 0;
    MakePlayer(20, 22);
    // The agent starts with 50 and the blow is 10, so a blow that hurts leaves 40. During the
    // player's coffee boost it counts double and leaves 30. The zombie, the other agent and the
    // thrown thing leave all 50.
    struct STCase
    {
        const char* who;
        CBaseEntity* attacker;
        bool coffee;
        float health;
    } cases[] = {
        {"player", &player, false, 40.0f}, {"coffee", &player, true, 30.0f},
        {"worker", worker, false, 40.0f},  {"nobody", nullptr, false, 40.0f},
        {"zombie", zombie, false, 50.0f},  {"agent", other, false, 50.0f},
        {"thrown", &thrown, false, 50.0f},
    };
    int n = 0;
    for (const STCase& c : cases)
    {
        // A new agent on its own tile for each row, so no health loss, stagger or grace period
        // carries over from the row before.
        auto* a = MakeAgent<CSteadyAgent>(("A" + std::to_string(n)).c_str(), 10 + n, 20);
        ++n;
        player.coffeeBoostTime = c.coffee ? 5.0f : 0.0f;
        Play(a, "relax");
        Blow(a, 10.0f, c.attacker);
        EXPECT_FLOAT_EQ(a->health, c.health) << c.who;
        // The stagger is one of several actions with "impact" in their names, so only that part is
        // compared. It is expected even from blows that cost no health.
        EXPECT_NE(Current(a).find("impact"), std::string::npos) << c.who;
    }
    player.coffeeBoostTime = 0.0f;
}

TEST_F(AgentCombat, TheBloodOfABlowSpurtsWhereTheSeedSaysOnAnyCompiler)
{
    // Its offset is drawn across, then up, then along: the first three draws of the blow.
    KvoSrand(5);
    // Three separate statements fix the order of the draws. Written as arguments of one call they
    // could be evaluated in any order, and the expected x, y and z would change places from one
    // compiler to another.
    const float x = RandomFloat(0.0f, 10.0f);
    const float y = RandomFloat(5.0f, 15.0f);
    const float z = RandomFloat(0.0f, 10.0f);
    auto* a = MakeAgent<CSteadyAgent>("A", 20, 20);
    MakePlayer(20, 22);
    Play(a, "relax");
    // Emptied so that the first effect found afterwards is the one this blow made.
    device.fxManager.created.clear();
    SetClock(TestClock() + 1.0f);
    // Seeded again right before the blow, after everything else that might draw. The steady
    // agent's TryDodge draws nothing, so the blow's first three numbers are the ones taken above.
    KvoSrand(5);
    a->TakeHit(10.0f, &player, player.position);
    ASSERT_FALSE(device.fxManager.created.empty());
    const auto& blood = device.fxManager.created.front();
    EXPECT_EQ(blood.type, EFFECT_BLOOD);
    // The offset is measured from the rendered position, not from the agent's logical one.
    const CVector3D offset = blood.position - a->renderedPosition;
    EXPECT_NEAR(offset.x, x, 1e-3f);
    EXPECT_NEAR(offset.y, y, 1e-3f);
    EXPECT_NEAR(offset.z, z, 1e-3f);
}

TEST_F(AgentCombat, BlowsWithinAQuarterSecondCountOnceAndNoneLandDuringTheDoorBlow)
{
    auto* a = MakeAgent<CSteadyAgent>("A", 20, 20);
    MakePlayer(20, 22);
    Play(a, "breakdoor");
    a->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(a->health, 50.0f);
    EXPECT_EQ(Current(a), "breakdoor");
    Play(a, "relax");
    SetClock(100.7f); // 0.2 after the ignored blow, whose time still counts
    a->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(a->health, 50.0f);
    // This is 0.3 after the blow at 100.5, so it lands, although it comes only 0.1 after the one
    // refused at 100.7. A blow refused by the grace period therefore doesn't start the period
    // again.
    SetClock(100.8f);
    a->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(a->health, 40.0f);
    // Back to standing, so that the next refusal comes from the time alone, 0.2 after the blow at
    // 100.8, and not from the stagger.
    Play(a, "relax");
    SetClock(101.0f);
    a->TakeHit(10.0f, &player, player.position);
    EXPECT_FLOAT_EQ(a->health, 40.0f);
}

TEST_F(AgentCombat, TheKillCountRisesForThePlayersKillingBlowOrDynamiteOnly)
{
    MakePlayer(20, 22);
    CPawn* worker = Make<CPawn>("W", 30, 30, "pawn_final");
    struct STCase
    {
        const char* how;
        int raised;
    } cases[] = {{"player's blow", 1},
                 {"worker's blow", 0},
                 {"finisher", 0},
                 {"player's dynamite", 1},
                 {"other blast", 0}};
    int n = 0;
    for (const STCase& c : cases)
    {
        // Made anew for each row and destroyed at its end, so the statistic starts from 3 again
        // and a raise is again a write of 4.
        CKillCount count;
        auto* a = MakeAgent<CSteadyAgent>(("A" + std::to_string(n)).c_str(), 10 + n, 20);
        ++n;
        const std::string how = c.how;
        // With 5 left, a blow of 10 is deadly for certain.
        a->health = 5.0f;
        if (how == "player's blow")
            Blow(a, 10.0f, &player);
        else if (how == "worker's blow")
            Blow(a, 10.0f, worker);
        else if (how == "finisher")
            Play(a, "catchstick1");
        else
            a->BlowToPieces(a->position, how == "player's dynamite" ? &player : nullptr);
        // A deadly blow leaves 0, not 5 - 10 = -5, and the finisher sets 0 when its action starts.
        // BlowToPieces doesn't touch health, so both blast rows keep their 5, and the kill is
        // counted without health reaching 0.
        EXPECT_FLOAT_EQ(a->health, how.find("blast") != std::string::npos ||
                                           how.find("dynamite") != std::string::npos
                                       ? 5.0f
                                       : 0.0f)
            << c.how;
        EXPECT_EQ(count.Raised(), c.raised) << c.how;
        if (how.find("blow") != std::string::npos)
            EXPECT_FLOAT_EQ(a->riseCountdown, 0.0f) << c.how; // never rises from blows
    }
}

TEST_F(AgentCombat, ZombieGrabsAreEscapedFiveInSixThenTwoInThreeAndNeverOnTheRoof)
{
    CAgent* a = MakeAgent("A", 20, 20);
    KvoSrand(1);
    // The second and third rows sit on either side of the story state where the odds change: one
    // state earlier a zombie's grab still succeeds one time in six, from that state on one time in
    // three. The roof scene overrides the odds and each struggle is lost.
    struct STCase
    {
        int state;
        bool roofScene;
        double caught;
    } cases[] = {{STORY_STATE_FIRST_AGENT, false, 1.0 / 6.0},
                 {STORY_STATE_ON_THE_WAY_UP - 1, false, 1.0 / 6.0},
                 {STORY_STATE_ON_THE_WAY_UP, false, 1.0 / 3.0},
                 {STORY_STATE_ON_THE_WAY_UP, true, 1.0}};
    CTimeLine roof(ETimeLine::ZombiesAppearInRoof);
    for (const STCase& c : cases)
    {
        CGameStateManager::GetInstance()->m_state = c.state;
        CTimeLineManager::GetInstance()->SetCurrent(c.roofScene ? &roof : nullptr);
        int caught = 0;
        const int draws = 6000;
        for (int i = 0; i < draws; ++i)
            caught += a->ResolveCatchStruggle() == CATCH_LOST ? 1 : 0;
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        // Over 6000 draws a chance of one third has a standard deviation of about 0.006, so 0.02
        // allows just over three of them.
        EXPECT_NEAR(double(caught) / draws, c.caught, 0.02) << c.state;
    }
    // Invulnerable time left on the agent settles the struggle as an escape, here in the later
    // story state with no scene running.
    a->invulnerableTime = 1.0f;
    EXPECT_EQ(a->ResolveCatchStruggle(), CATCH_ESCAPED);
}

TEST_F(AgentCombat, ALostCatchBleedsThenRisesAsAnInfectedAgentFromTheFloor)
{
    CAgent* a = MakeAgent("A", 20, 20);
    CZombie* z = MakeZombie("Z", 20, 21);
    z->StartCatch(a, 0);
    Play(a, "zombiecatchfrontfail");
    std::vector<int> bleeding;
    // Played one frame at a time so that a rise in the trail count can be tied to the exact frame
    // that caused it.
    for (int frame = 1; frame <= 140; ++frame)
    {
        const int before = device.fxManager.bloodTrails;
        PlayTo(a, frame);
        if (device.fxManager.bloodTrails != before)
            bleeding.push_back(frame);
    }
    EXPECT_EQ(bleeding, (std::vector<int>{10, 15, 20, 25}));
    EXPECT_FALSE(a->killed);
    EXPECT_TRUE(Made("zombie_agent").empty());
    // The change happens at one frame: at 140 the agent is still itself, at 141 it is killed and
    // an infected one has been made in its place.
    PlayTo(a, 141);
    EXPECT_TRUE(a->killed);
    const std::vector<CBaseEntity*> risen = Made("zombie_agent");
    ASSERT_EQ(risen.size(), 1u);
    auto* infected = dynamic_cast<CZombieAgent*>(risen[0]);
    ASSERT_NE(infected, nullptr);
    EXPECT_TRUE(infected->armed);
    const std::string fall = Current(infected);
    EXPECT_TRUE(fall == "impact3back" || fall == "impact4back") << fall;
    // The fall is entered part of the way through and not from its start, so the infected agent
    // takes over from a body already going down.
    EXPECT_GT(infected->actions->current->elapsed, 0.26f);
    EXPECT_NE(infected->syncedAction, nullptr); // activated
    // Later frames of the replaced agent change nothing.
    PlayTo(a, 150);
    EXPECT_EQ(Made("zombie_agent").size(), 1u);
}

TEST_F(AgentCombat, InTheFirstAgentSceneAWonCatchBacksAwayShootingForTenSeconds)
{
    CAgent* a = MakeAgent("A", 20, 20);
    CTimeLine scene(ETimeLine::FirstAgent);
    struct STCase
    {
        const char* won;
        CVector3D direction;
        int gait;
    } cases[] = {{"zombiecatchfrontwin", CVector3D(0.0f, 0.0f, -1.0f), 0},
                 {"zombiecatchfloorwin", CVector3D(0.25f, 0.0f, -1.0f), 1}};
    for (const STCase& c : cases)
    {
        // Gait, forced move and action are reset because the row before leaves the agent shooting
        // and backing away.
        a->gait = GAIT_WALK;
        a->forcedMove.timeLeft = 0.0f;
        Play(a, "relax");
        CTimeLineManager::GetInstance()->SetCurrent(&scene);
        // The handler is called directly with the won catch, so no catch has to be played out. The
        // scene is current only during this call, and the manager lets go of the local scene
        // before anything is checked.
        a->OnActionChanged(c.won, "relax");
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        EXPECT_EQ(Current(a), "shoot") << c.won;
        EXPECT_FLOAT_EQ(a->forcedMove.timeLeft, 10.0f);
        EXPECT_FLOAT_EQ(a->forcedMove.direction.x, c.direction.x);
        EXPECT_FLOAT_EQ(a->forcedMove.direction.z, c.direction.z);
        EXPECT_EQ(a->gait, c.gait);
    }
    // Out of the scene a won catch is just over.
    a->forcedMove.timeLeft = 0.0f;
    Play(a, "relax");
    a->OnActionChanged("zombiecatchfrontwin", "relax");
    EXPECT_EQ(Current(a), "relax");
    EXPECT_FLOAT_EQ(a->forcedMove.timeLeft, 0.0f);
}

TEST_F(AgentCombat, TheGunThrownOnAFrameWithoutTimeGetsAFiniteForceAndGoesOnce)
{
    CAgent* a = MakeAgent("A", 20, 20);
    // Set before the throw: a force worked out by dividing by this zero would be infinite or not a
    // number, which the finite checks below would catch.
    a->frameTime = 0.0f;
    a->DropGun(50.0f);
    std::vector<CBaseEntity*> guns = Made("gun");
    ASSERT_EQ(guns.size(), 1u);
    for (float v : {guns[0]->force.x, guns[0]->force.y, guns[0]->force.z, guns[0]->position.x,
                    guns[0]->position.y, guns[0]->position.z})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(guns[0]->force.z, 0.0f); // thrown ahead
    EXPECT_EQ(guns[0]->throwerName, "A");
    EXPECT_FALSE(a->IsArmed());
    // The first throw disarmed the agent, so neither a second throw nor breaking into pieces may
    // make another gun.
    a->DropGun(50.0f);
    a->BreakIntoPieces();
    EXPECT_EQ(Made("gun").size(), 1u);
}

TEST_F(AgentCombat, EachFinisherLetsTheGunGoAtItsFrameAndBreaksTheWeaponOnTheHead)
{
    MakePlayer(20, 18);
    // The gun may go before the weapon breaks (16 and 18 for catchstick1), after it (18 and 15 for
    // catchstick3) or on the same frame (17 for catchplank1), so the two frames are listed
    // separately.
    struct STCase
    {
        const char* action;
        int gunFrame;
        bool backwards;
        int crushFrame;
    } cases[] = {{"catchstick1", 16, true, 18},    {"catchstick2", 14, true, 18},
                 {"catchstick3", 18, false, 15},   {"catchstick4", 19, false, 15},
                 {"catchplank1", 17, true, 17},    {"catchplank2", 23, false, 17},
                 {"catchplank2_2", 19, false, 17}, {"catchchair", 11, true, 15}};
    int n = 0;
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.action);
        CAgent* a = MakeAgent(("A" + std::to_string(n)).c_str(), 4 + 2 * n, 20);
        ++n;
        // The player is given a chair again for each row, since the finisher before it used up the
        // held item. The same item serves for the stick and plank actions too.
        player.SetHeldItem(CKvoString("chair1"));
        // The partner and the active scene must be set before Play, because the start of the
        // action already takes the agent's health to 0.
        a->syncedAction->partnerName = "ORRIN";
        a->syncedAction->active = true;
        // Guns from earlier rows are still in the list, so the row checks for one more than this
        // count.
        const size_t guns = Made("gun").size();
        Play(a, c.action);
        EXPECT_FLOAT_EQ(a->health, 0.0f); // the player's finisher has begun
        // Nothing may happen before the earlier of the two frames, and both must have happened by
        // the later one. For catchstick3 that is min(18, 15) = 15, so frame 14 still shows no new
        // gun and the chair in hand, and frame 18 shows both changes.
        const int first = std::min(c.gunFrame, c.crushFrame);
        PlayTo(a, first - 1);
        EXPECT_EQ(Made("gun").size(), guns);
        EXPECT_STREQ(player.GetHeldItemName(), "chair1");
        PlayTo(a, std::max(c.gunFrame, c.crushFrame));
        ASSERT_EQ(Made("gun").size(), guns + 1);
        // The newest gun is last in the list; a negative z force means it was thrown backwards.
        EXPECT_EQ(Made("gun").back()->force.z < 0.0f, c.backwards);
        EXPECT_STREQ(player.GetHeldItemName(), "");
        a->syncedAction->active = false;
    }
}
