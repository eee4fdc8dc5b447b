// The helicopter and its tail: the arrival curve, the hover sweep, the descent and landing, the
// take-off into strafing runs, the leaving flight, the hit and the crash, the rotor loop, the
// tracers' rate, ring and hits, and the tail's fall, landing and hold during the explosion.
#include "FurnitureTestKit.h"

#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"
#include "app/ResourceStartup.h"
#include "entities/CharacterEntity.h"
#include "entities/Rail.h"
#include "props/Vehicles.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/StoryStates.h"
#include "story/sequences/TimeLineBuildingExplodes.h"
#include "story/sequences/TimeLineHelicopterArnold.h"
#include "story/sequences/TimeLineHelicopterHit.h"
#include "supply/WeaponTable.h"

#include <V7R/RenderValues.h>

#include <cmath>
#include <string>

namespace
{
// A unit vector, so its dot product with a facing is the cosine of the angle between them: 1 when
// the helicopter looks straight along negative z, 0 when it looks sideways.
const CVector3D ROOF_WAY(0.0f, 0.0f, -1.0f);

// The argument is taken by value because Normalize works in place; the caller's vector keeps its
// length.
CVector3D Unit(CVector3D v)
{
    v.Normalize();
    return v;
}

// A character of the player's kind that counts the blows that would blow it apart.
class CBlastTarget : public CCharacterEntity
{
  public:
    // The base version is not called, so the target stays as it was and a second blow would still
    // be counted.
    void BlowToPieces(const CVector3D&, CBaseEntity* pKiller) override
    {
        ++blasts;
        killer = pKiller;
    }
    int blasts = 0;
    CBaseEntity* killer = nullptr;
};

// One fixture serves three suites: the aliases below give the tests different suite names over the
// same set-up. The helpers all work on heli, which MakeHelicopter must set before any of them
// runs.
class HelicopterTest : public FurnitureTest
{
  protected:
    void SetUp() override
    {
        // The base set-up goes first, since it creates the world, the device and the player that
        // the lines below rely on.
        FurnitureTest::SetUp();
        CTimer::GetInstance().m_fDelta = FRAME;
        // A fade target equal to the device's current power means no fade is under way; the rotor
        // test moves the target away from it to start one.
        world->fadeTarget = device.fadePower;
        // These ends decide how long the tests have to wait. Run(0.6f) outlasts the take-off of
        // 0.5 and Run(1.0f) the landing of 0.8, while Run(0.3f) still falls inside "mountorrin".
        // Changing a value here means checking those waits.
        for (const char* name : {"fly", "relax", "flyburden"})
            device.modelAnimationEnds[name] = 0.4f;
        device.modelAnimationEnds["land"] = 0.8f;
        device.modelAnimationEnds["takeoff"] = 0.5f;
        device.modelAnimationEnds["impact"] = 0.3f;
        device.modelAnimationEnds["mountorrin"] = 0.5f;
    }
    // Tests call this once per case. Run and RunWhileIn step only the newest helicopter, so one
    // from an earlier case stays where it was.
    CHelicopter* MakeHelicopter(const CVector3D& at)
    {
        heli = Make<CHelicopter>("helicopter", "HELICOPTER", at);
        return heli;
    }
    void Run(float seconds)
    {
        // Rounding matters: 0.6 divided by a thirtieth may come out just under 18 in floats, and
        // cutting off the fraction would lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i)
            heli->Update(FRAME);
    }
    // Frames until the state changes (at most the limit).
    int RunWhileIn(int32_t state, int limit = 2000)
    {
        // The update that changes the state is counted too. If the state never changes, the limit
        // ends the loop and the caller's next check on the state fails instead of the test
        // hanging.
        int frames = 0;
        for (; heli->state == state && frames < limit; ++frames)
            heli->Update(FRAME);
        return frames;
    }
    bool Current(const char* action) const
    {
        return heli->actions && heli->actions->current == heli->actions->GetAction(action);
    }
    // Counts everything created since the list was last cleared, so a test that loops over cases
    // has to clear device.fxManager.created between them.
    int Effects(int type) const
    {
        int count = 0;
        for (const auto& e : device.fxManager.created)
            count += e.type == type ? 1 : 0;
        return count;
    }
    // Makes the sequence current, which is where the helicopter and its tail look for it. The
    // result is null if the current sequence is not a T.
    template <class T> T* Sequence(ETimeLine id)
    {
        CTimeLineManager::GetInstance()->Play(id);
        return dynamic_cast<T*>(CTimeLineManager::GetInstance()->GetCurrent());
    }
    // A character standing at the point, of that kind.
    CBaseEntity* Stand(const char* name, EEntityKind kind, const CVector3D& at)
    {
        // A bare entity with full health: a hit shows as health 0 or as killed, and anything less
        // than a hit leaves 100. The kind decides how a tracer treats it.
        auto owned = std::make_unique<CBaseEntity>();
        owned->kind = kind;
        owned->health = owned->maxHealth = 100.0f;
        owned->radius = 4.0f;
        return Adopt(std::move(owned), name, at);
    }

    CHelicopter* heli = nullptr;
};

using Helicopter = HelicopterTest;
using Tracers = HelicopterTest;
using HeliTail = HelicopterTest;
} // namespace

TEST_F(Helicopter, TheArrivalFollowsItsCurveTurnsToTheRoofAndFiresOnceItFacesIt)
{
    struct Case
    {
        CVector3D from;
        float bend; // of the control point against the midpoint
    };
    // The curve bends up when the flight starts above the target and down when it starts below.
    // From (-600, 300, 0) the midpoint is (-300, 190, 75) and the control point has height 290;
    // from height 0 the midpoint is at 40 and the control point at -60.
    const CVector3D target(0, 80, 150);
    for (const Case& c :
         {Case{CVector3D(-600, 300, 0), 100.0f}, Case{CVector3D(-600, 0, 0), -100.0f}})
    {
        SCOPED_TRACE(c.bend);
        MakeHelicopter(c.from);
        // Facing along x gives a cosine of 0 with the roof way, so the flight has to turn before
        // it may fire.
        heli->FaceDirection(CVector3D(1, 0, 0));
        heli->FlyTo(target);
        const CVector3D control = (c.from + target) * 0.5f + CVector3D(0, c.bend, 0);
        ExpectNear(heli->flightControl, control, 1e-3f);
        EXPECT_EQ(heli->state, CHelicopter::ARRIVE);

        bool firedBefore = false;
        int frames = 0;
        for (; heli->flightProgress < 1.0f && frames < 400; ++frames)
        {
            // Update places the helicopter at the progress it had on entry and then moves the
            // progress on, so the expected point needs the value from before the call.
            const float t = heli->flightProgress;
            // The flight reads the facing drawn so far, before this frame turns it.
            const float alignment = CVector3D::Dot(heli->renderedFacing, ROOF_WAY);
            heli->Update(FRAME);
            ExpectNear(heli->position, QuadraticBezier(c.from, control, target, t), 1e-2f);
            // Together the two checks pin the threshold from both sides: the first firing frame
            // must have more than 0.7 alignment, and a frame without firing must have at most 0.7.
            if (heli->approaching && !firedBefore)
            {
                EXPECT_GT(alignment, 0.7f) << "frame " << frames;
            }
            if (!heli->approaching)
            {
                EXPECT_LE(alignment, 0.7f) << "frame " << frames;
            }
            firedBefore = firedBefore || heli->approaching;
            // The turn is complete by seven tenths of the way, well before the flight ends.
            if (heli->flightProgress >= 0.7f)
                ExpectNear(heli->facing, ROOF_WAY, 1e-4f);
        }
        EXPECT_NEAR(frames, 300, 1); // ten seconds
        EXPECT_TRUE(firedBefore);
        // The loop above stops as soon as the progress reaches 1, which may be before the state
        // has changed; this allows the updates still needed.
        RunWhileIn(CHelicopter::ARRIVE);
        EXPECT_EQ(heli->state, CHelicopter::HOVER);
        EXPECT_FLOAT_EQ(heli->approachCountdown, 10.0f);
    }
}

TEST_F(Helicopter, ItHoversSweepingThenDescendsAndLandsAndLandingTellsTheBriefing)
{
    // The pass with the briefing has to come first: the last check of each pass reads a count that
    // the first pass leaves at 1.
    for (bool briefing : {true, false})
    {
        SCOPED_TRACE(briefing);
        MakeHelicopter(CVector3D(0, 80, 150));
        CTimeLineHelicopterArnold* pScene =
            briefing ? Sequence<CTimeLineHelicopterArnold>(ETimeLine::HelicopterArnold) : nullptr;
        if (!briefing)
            CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        // The state and the firing flag are set by hand to skip the arrival, which would normally
        // set both.
        heli->state = CHelicopter::HOVER;
        heli->approaching = 1;
        const struct
        {
            float after; // seconds of hovering
            CVector3D facing;
        } sweep[] = {{1.0f, Unit(CVector3D(0.8f, 0, -1))},
                     {5.0f, Unit(CVector3D(-0.8f, 0, -1))},
                     {9.0f, ROOF_WAY}};
        float hovered = 0.0f;
        // The times count from the start of the hover, so each step runs only the difference: 1, 4
        // and 4 seconds.
        for (const auto& s : sweep)
        {
            Run(s.after - hovered);
            hovered = s.after;
            ExpectNear(heli->facing, s.facing, 1e-4f);
            EXPECT_TRUE(heli->approaching);
        }
        RunWhileIn(CHelicopter::HOVER);
        EXPECT_EQ(heli->state, CHelicopter::DESCEND);
        // Read after the change of state, because the frame that ends the hover is not part of the
        // measured second. The descent runs at 25 units a second, so 80 units would take 3.2
        // seconds.
        const float height = heli->position.y;
        Run(1.0f);
        EXPECT_NEAR(heli->position.y, height - 25.0f, 0.01f);
        RunWhileIn(CHelicopter::DESCEND);
        EXPECT_EQ(heli->state, CHelicopter::LANDED);
        EXPECT_FLOAT_EQ(heli->position.y, 0.0f);
        EXPECT_FALSE(heli->approaching);
        EXPECT_TRUE(Current("land"));
        Run(1.0f);
        EXPECT_TRUE(Current("relax"));
        if (pScene)
        {
            EXPECT_EQ(pScene->landings, 1);
        }
        // The manager keeps the same sequence object whether or not it is current, so its count
        // survives from the first pass and would show 2 if a landing without the briefing were
        // reported as well.
        auto* pStandIn = dynamic_cast<CTimeLineHelicopterArnold*>(
            CTimeLineManager::GetInstance()->Get(ETimeLine::HelicopterArnold));
        EXPECT_EQ(pStandIn->landings, 1); // the run without the briefing added none
    }
}

TEST_F(Helicopter, TheEndOfTheTakeOffStartsStrafingRunsFromSideToSide)
{
    MakeHelicopter(CVector3D(0, 0, 150));
    // Only the end of the "takeoff" action is under test, so the landed state and the action are
    // set directly; 0.6 seconds then carry the action past its end at 0.5.
    heli->state = CHelicopter::LANDED;
    PlacePlayer(CVector3D(0, 0, 300), CVector3D(0, 0, 1)); // far from the roof's near edge
    heli->actions->SetAction(heli->actions->GetAction("takeoff"));
    Run(0.6f);
    ASSERT_EQ(heli->state, CHelicopter::STRAFE);
    ExpectNear(heli->flightEnd, CVector3D(350, 80, 300), 1e-4f);
    EXPECT_FLOAT_EQ(heli->flightControl.z, 200.0f);
    const struct
    {
        float progress;
        bool firing;
    } windows[] = {{0.1f, false}, {0.3f, true}, {0.55f, false}, {0.75f, true}, {0.95f, false}};
    // The samples rise through a single run from west to east, which holds two spells of firing
    // with pauses before, between and after them.
    for (const auto& w : windows)
    {
        while (heli->flightProgress < w.progress)
            heli->Update(FRAME);
        EXPECT_EQ(heli->approaching != 0, w.firing) << w.progress;
        // It aims at the far west corner while it heads east.
        ExpectNear(heli->facing, Unit(CVector3D(-200, 0, -200) - Flat(heli->position)), 1e-3f);
    }
    // A new run shows by its end point switching to the other side. The bound of 1.5 lies past the
    // end of a run and stops the loop if no new one begins.
    while (heli->flightEnd.x > 0.0f && heli->flightProgress < 1.5f)
        heli->Update(FRAME);
    ExpectNear(heli->flightEnd, CVector3D(-350, 80, 300), 1e-4f);
    EXPECT_EQ(heli->state, CHelicopter::STRAFE);
    EXPECT_LT(heli->flightProgress, 0.01f);
    EXPECT_FLOAT_EQ(heli->flightControl.z, 200.0f);

    // A player near the roof's edge is aimed at instead.
    PlacePlayer(CVector3D(40, 0, 20), CVector3D(0, 0, 1));
    // One update is enough to change the aim. The expected direction is taken from the position
    // after it, since the helicopter moves in the same update.
    heli->Update(FRAME);
    ExpectNear(heli->facing, Unit(CVector3D(40, 0, 20) - Flat(heli->position)), 1e-3f);
}

TEST_F(Helicopter, FlyingAwayTwiceKeepsTheFirstCurveAndWaitsWhileTheRiderMountsOrrin)
{
    MakeHelicopter(CVector3D(0, 80, 150));
    heli->FlyAway();
    EXPECT_EQ(heli->state, CHelicopter::FLY_AWAY);
    // From (0, 80, 150) the control point lies 100 to the west, 100 up and 100 nearer the roof.
    ExpectNear(heli->flightControl, CVector3D(-100, 180, 50), 1e-4f);
    ExpectNear(heli->flightEnd, CVector3D(-800, 500, 800), 1e-4f);
    // The helicopter is moved so that a second call that rebuilt the curve would show up as a
    // start at (50, 90, 100).
    heli->SetPositionNow(CVector3D(50, 90, 100));
    heli->FlyAway();
    ExpectNear(heli->flightStart, CVector3D(0, 80, 150), 1e-4f);

    heli->actions->SetAction(heli->actions->GetAction("mountorrin"));
    // After 0.3 seconds the mounting, 0.5 long, still plays, so neither progress nor position may
    // change. The next half second passes its end and the flight starts.
    Run(0.3f);
    EXPECT_FLOAT_EQ(heli->flightProgress, 0.0f);
    ExpectNear(heli->position, CVector3D(50, 90, 100), 1e-4f);
    Run(0.5f);
    EXPECT_TRUE(Current("flyburden"));
    EXPECT_GT(heli->flightProgress, 0.0f);
    EXPECT_FALSE(heli->approaching);
}

TEST_F(Helicopter, AShotHitOnlyCountsDuringTheHitSequenceWhereItFallsCrashesAndLeavesDebris)
{
    MakeHelicopter(CVector3D(0, 80, 150));
    // No hit sequence is current yet, so the shot must leave the state, the fire and the effects
    // alone.
    heli->state = CHelicopter::STRAFE;
    heli->OnShotHit();
    EXPECT_EQ(heli->state, CHelicopter::STRAFE);
    EXPECT_FALSE(heli->burning);
    EXPECT_EQ(Effects(EFFECT_FIREBALL), 0);

    auto* pScene = Sequence<CTimeLineHelicopterHit>(ETimeLine::HelicopterHit);
    ASSERT_NE(pScene, nullptr);
    heli->SetPositionNow(CVector3D(-200, 120, 250));
    // Turned a quarter round, the blast's offset from the engine bone turns with the hull.
    heli->SetRotationNow(CVector3D(0.0f, 1.5707964f, 0.0f));
    // The blast sits 20 above the engine bone and 60 ahead of it in the hull's own space, so a
    // bone at height 56 gives (0, 76, 60). The quarter turn carries the 60 over to world x, which
    // is why the blast must lie more than 50 from x = -200.
    CMatrix4x4 engine;
    engine.SetTranslation(CVector3D(0, 56, 0), true);
    ModelOf(heli)->bones["bone03"] = engine;
    heli->OnShotHit();
    EXPECT_EQ(pScene->shots, 1);
    EXPECT_EQ(heli->state, CHelicopter::FALLING);
    EXPECT_TRUE(heli->burning);
    ASSERT_EQ(Effects(EFFECT_FIREBALL), 1);
    CVector3D blast;
    heli->LocalToWorld(blast, CVector3D(0, 76, 60));
    ExpectNear(device.fxManager.created[0].position, blast, 1e-3f);
    EXPECT_GT(std::fabs(blast.x + 200.0f), 50.0f); // the offset did turn
    EXPECT_EQ(Effects(EFFECT_BURNING), 1);
    EXPECT_TRUE(Current("impact"));
    // The height of the control point is fixed at 40 above the start of 120, while x and z are
    // only held to within 150 of the start.
    EXPECT_NEAR(heli->flightControl.y, 160.0f, 1e-3f);
    EXPECT_LE(std::fabs(heli->flightControl.x + 200.0f), 150.0f);
    EXPECT_LE(std::fabs(heli->flightControl.z - 250.0f), 150.0f);

    // The sequence stays current through the fall.
    for (int i = 0; i < 119; ++i)
        heli->Update(FRAME);
    // 119 frames are just under four seconds. The crash has to come later, but within the 63
    // frames of the next run.
    EXPECT_FALSE(pScene->IsFinished());
    EXPECT_EQ(pScene->crashes, 0);
    EXPECT_NE(heli->rotation.y, 0.0f); // it spins
    Run(2.1f);
    EXPECT_EQ(pScene->crashes, 1);
    EXPECT_TRUE(pScene->IsFinished());
    ExpectNear(heli->position, CVector3D(100, 80, 150), 0.5f);
    EXPECT_TRUE(heli->killed);
    for (const char* piece : {"heli_piece1", "heli_piece2", "heli_piece3"})
        EXPECT_EQ(Pending(piece).size(), 1u) << piece;
    // The test goes on updating a helicopter that is already killed, to show that the crash is
    // reported once.
    Run(0.5f);
    EXPECT_EQ(pScene->crashes, 1);
}

TEST_F(Helicopter, TheLandedHelicopterTakesTheCellsUnderItsFootprintAndShrugsOffBlows)
{
    MakeHelicopter(CVector3D(0, 0, 0));
    heli->OccupyCurrentTile();
    // Samples at 0, 16, 32, 48 and 64 fit into 70, and six from 0 to 80 fit into 90. Each of the
    // 30 falls in a cell of its own, so the number of cells equals the number of samples.
    int taken = 0;
    for (int i = 0; i < CTile::COUNT; ++i)
        if (CTile* pCell = floor.GetTile(i))
            taken += pCell->occupants.Contains(heli) ? 1 : 0;
    EXPECT_EQ(taken, 5 * 6); // 70 by 90 sampled every 16
    heli->TakeHit(500.0f, player, CVector3D(0, 0, 0));
    EXPECT_FLOAT_EQ(heli->health, 1000.0f);
}

TEST_F(Helicopter, TheRotorLoopPlaysOnlyWithALivingPlayerAndNoFadeGameOverOrSilentBlast)
{
    StartSound({"chopperloop"});
    struct Case
    {
        const char* what;
        bool started;
    };
    // The labels are also switches: the loop compares them to decide which condition to change, so
    // a label altered here must be altered there too.
    const Case cases[] = {{"", true},          {"no player", false}, {"dead player", false},
                          {"fade", false},     {"game over", false}, {"silent blast", false},
                          {"loud blast", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        MakeHelicopter(CVector3D(0, 200, 400));
        heli->FlyTo(CVector3D(0, 80, 150));
        // Each condition is written in each case, also when it stays normal, so nothing carries
        // over from the case before.
        world->player = what == "no player" ? nullptr : player;
        player->health = what == "dead player" ? 0.0f : 100.0f;
        world->fadeTarget = what == "fade" ? 1.0f - device.fadePower : device.fadePower;
        world->gameOverDuration = what == "game over" ? 2.0f : -1.0f;
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        // The explosion alone does not silence the rotor, its phase does; hence the same sequence
        // appears once silent and once loud.
        if (what == "silent blast" || what == "loud blast")
            Sequence<CTimeLineBuildingExplodes>(ETimeLine::BuildingExplodes)
                ->SetPhase(what == "silent blast" ? CTimeLineBuildingExplodes::PHASE_SILENT_ROTOR
                                                  : 2);
        soundWorld.seconds += 1.0;
        heli->Update(FRAME);
        EXPECT_EQ(heli->loopSource != -1, c.started);
        EXPECT_EQ(Playing(heli->loopSource), c.started);
        // Kill must leave no source behind, whether or not the loop ever started.
        heli->Kill();
        EXPECT_EQ(heli->loopSource, -1);
    }

    // A running loop stops without a player, during a fade and during a game over.
    for (const char* what : {"no player", "fade", "game over"})
    {
        SCOPED_TRACE(what);
        const std::string stop = what;
        world->player = player;
        player->health = 100.0f;
        world->fadeTarget = device.fadePower;
        world->gameOverDuration = -1.0f;
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        MakeHelicopter(CVector3D(0, 200, 400));
        heli->FlyTo(CVector3D(0, 80, 150));
        soundWorld.seconds += 1.0;
        heli->Update(FRAME);
        // The helicopter forgets its source on stopping, so the number is kept here to ask OpenAL
        // whether that source really fell silent.
        const int32_t source = heli->loopSource;
        ASSERT_NE(source, -1);
        if (stop == "no player")
            world->player = nullptr;
        if (stop == "fade")
            world->fadeTarget = 1.0f - device.fadePower;
        if (stop == "game over")
            world->gameOverDuration = 2.0f;
        heli->Update(FRAME);
        EXPECT_EQ(heli->loopSource, -1);
        EXPECT_FALSE(Playing(source));
    }
    world->gameOverDuration = -1.0f;
}

TEST_F(Tracers, ItFiresEveryTwentiethOfASecondAndEveryTenthInTheRoofBattle)
{
    for (int storyState : {STORY_STATE_ON_THE_ROOF, STORY_STATE_ROOF_BATTLE})
    {
        SCOPED_TRACE(storyState);
        story->m_state = storyState;
        // Each pass counts its own muzzle flashes, so those of the pass before have to go.
        device.fxManager.created.clear();
        MakeHelicopter(CVector3D(0, 80, 150));
        heli->FaceDirection(ROOF_WAY);
        heli->approaching = 1;
        // At 20 frames a second the countdown meets 0 exactly.
        for (int i = 0; i < 20; ++i)
            heli->Update(0.05f);
        // Twenty updates of 0.05 make one second: 20 shots at one every 0.05, 10 at one every 0.1.
        EXPECT_EQ(Effects(EFFECT_FIREBALL_SMALL), storyState == STORY_STATE_ROOF_BATTLE ? 10 : 20);
        int flying = 0;
        for (const STTracerShot& shot : heli->shots)
            flying += shot.owner ? 1 : 0;
        // At 20 shots a second and a life of 0.1, two tracers are in flight at once; the third
        // allows for one that is just ending.
        EXPECT_LE(flying, 3); // each lives a tenth of a second
    }
}

TEST_F(Tracers, WithTheRingFullTheShotSoundsButNoTracerFliesAndTheNextFreeRecordIsTaken)
{
    MakeHelicopter(CVector3D(0, 80, 150));
    heli->FaceDirection(ROOF_WAY);
    // A record with an owner counts as taken, so giving each one an owner fills the ring without
    // firing.
    for (STTracerShot& shot : heli->shots)
        shot.owner = &device;
    heli->nextShot = 3;
    heli->FireShot();
    EXPECT_EQ(Effects(EFFECT_FIREBALL_SMALL), 1);
    // The guns alternate even when no record was free, but nextShot stays, as nothing was taken.
    EXPECT_EQ(heli->leftMuzzle, 1);
    EXPECT_EQ(heli->nextShot, 3);

    heli->shots[1].owner = nullptr; // the search wraps round from 3
    // The search starts at 3, runs to the last record, 19, goes on at 0 and finds 1; nextShot then
    // points to the record after it, 2.
    heli->FireShot();
    EXPECT_EQ(heli->shots[1].owner, &device);
    EXPECT_EQ(heli->nextShot, 2);
    EXPECT_EQ(heli->leftMuzzle, 0);
    CVector3D muzzle;
    heli->LocalToWorld(muzzle, CVector3D(-35, 50, 60));
    ExpectNear(heli->shots[1].start, muzzle, 1e-3f);
    // The end lies 400 units ahead but always at height 0, so the tracer slopes down from the
    // muzzle, here from 80 + 50 = 130.
    EXPECT_FLOAT_EQ(heli->shots[1].end.y, 0.0f);
    ExpectNear(Flat(heli->shots[1].end), Flat(muzzle + ROOF_WAY * 400.0f), 1e-3f);
}

TEST_F(Tracers, ATracerDrawsFiveStreaksAndHitsOnlyTheFirstCharacterOnItsWayInTheFloorsOrder)
{
    struct Case
    {
        const char* what;
        int storyState;
        EEntityKind first, second;
        bool firstBurning;
        bool firstDies, firstBursts, secondDies;
    };
    const Case cases[] = {
        {"zombie before a worker", STORY_STATE_ON_THE_ROOF, EEntityKind::Zombie,
         EEntityKind::OfficeWorker, false, true, false, false},
        {"worker before a zombie", STORY_STATE_ON_THE_ROOF, EEntityKind::OfficeWorker,
         EEntityKind::Zombie, false, true, true, false},
        {"burning zombie", STORY_STATE_ON_THE_ROOF, EEntityKind::Zombie, EEntityKind::Zombie, true,
         true, true, false},
        {"an agent stops it", STORY_STATE_ON_THE_ROOF, EEntityKind::Agent, EEntityKind::Zombie,
         false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        story->m_state = c.storyState;
        MakeHelicopter(CVector3D(0, 80, 150));
        heli->FaceDirection(ROOF_WAY);
        heli->FireShot();
        // Held by reference so that the check after the flight sees the record being freed.
        const STTracerShot& shot = heli->shots[0];
        ASSERT_NE(shot.owner, nullptr);
        // The first on the floor stands further along the way than the second.
        const CVector3D along = shot.end - shot.start;
        // The place in the floor's order decides, not the distance: this one stands at 0.8 of the
        // way, behind the other at 0.4, and still takes the hit. Standing 8 to the side, it also
        // shows that the centre need not be on the line.
        CBaseEntity* pFirst =
            Stand("FIRST", c.first, shot.start + along * 0.8f + CVector3D(8, 0, 0));
        CBaseEntity* pSecond = Stand("SECOND", c.second, shot.start + along * 0.4f);
        // Stand put both on the tracer's sloping line, up in the air. On the ground the tracer
        // passes 26 above the first (130 x 0.2) and 78 above the second (130 x 0.6).
        pFirst->position.y = pFirst->renderedPosition.y = pSecond->position.y =
            pSecond->renderedPosition.y = 0.0f;
        pFirst->burning = c.firstBurning;
        device.triangles.clear();
        heli->Update(FRAME);
        // Five streaks of two triangles each.
        EXPECT_EQ(device.triangles.size(), 10u);
        EXPECT_FLOAT_EQ(device.triangles[0].colour[3], 0.1f);
        // With the update above this makes four frames, 0.133 seconds, which outlasts a tracer's
        // life of 0.1.
        Run(3 * FRAME);
        EXPECT_EQ(shot.owner, nullptr);
        EXPECT_EQ(pFirst->health == 0.0f || pFirst->killed, c.firstDies);
        EXPECT_EQ(pFirst->killed, c.firstBursts);
        EXPECT_EQ(pSecond->health == 0.0f || pSecond->killed, c.secondDies);
        EXPECT_EQ(Effects(EFFECT_SMOKE_PUFF_FAINT), 1);
        device.fxManager.created.clear();
        // Both registers have to let go of the pair, or the next case's tracer could meet them and
        // their names would already be in use.
        world->entitiesByName.Remove("FIRST");
        world->entitiesByName.Remove("SECOND");
        floor.entitiesByName.Remove("FIRST");
        floor.entitiesByName.Remove("SECOND");
    }
}

// The floor's own characters: a zombie in the way falls to the impact from the muzzle, turned
// to it, and stays whole; the next tracer passes his body and bursts the worker behind him.
TEST_F(Tracers, ARealZombieFallsToTheImpactAndTheNextTracerBurstsTheRealWorkerBehindHim)
{
    if (!world->FindWeaponDefinition("chair1"))
        BuildWeaponTable(world->weaponDefinitions);
    story->m_state = STORY_STATE_ON_THE_ROOF;
    MakeHelicopter(CVector3D(0, 80, 150));
    heli->FaceDirection(ROOF_WAY);
    ASSERT_EQ(heli->leftMuzzle, 0);
    heli->FireShot();
    const STTracerShot first = heli->shots[0];
    const CVector3D along = first.end - first.start;
    // The zombie is made before the worker, so he comes first in the floor's order as well as on
    // the tracer's way.
    auto* pZombie = Make<CZombie>("zombie_final", "ZOMBIE", Flat(first.start + along * 0.4f));
    pZombie->FaceDirection(CVector3D(1, 0, 0)); // side on: a blow from the front
    auto* pWorker = Make<CPawn>("pawn_final", "WORKER", Flat(first.start + along * 0.8f));
    ASSERT_EQ(pWorker->kind, EEntityKind::OfficeWorker);
    Run(4 * FRAME);
    EXPECT_FLOAT_EQ(pZombie->health, 0.0f);
    EXPECT_FALSE(pZombie->killed);
    // The fallback text turns a missing action into a failed check rather than a null access.
    // Searching with rfind from 0 tests only the beginning, so any action whose name starts with
    // "impact" passes.
    const std::string impact = pZombie->actions && pZombie->actions->current
                                   ? pZombie->actions->current->name.GetText()
                                   : "";
    EXPECT_EQ(impact.rfind("impact", 0), 0u) << impact;
    ExpectNear(pZombie->facing, ROOF_WAY * -1.0f, 1e-3f); // turned to the muzzle
    EXPECT_FALSE(pWorker->killed);

    heli->leftMuzzle = 0; // the same gun again, along the same line
    heli->FireShot();
    Run(4 * FRAME);
    EXPECT_TRUE(pWorker->killed);
    EXPECT_FALSE(pZombie->killed);
}

TEST_F(Tracers, InTheRoofBattleTwoZombiesInThreeBurst)
{
    story->m_state = STORY_STATE_ROOF_BATTLE;
    MakeHelicopter(CVector3D(0, 80, 150));
    heli->FaceDirection(ROOF_WAY);
    int bursts = 0;
    const int hits = 60;
    for (int i = 0; i < hits; ++i)
    {
        heli->FireShot();
        // FireShot has already moved nextShot past the record it used, so the shot is one back,
        // and a nextShot of 0 means the last record, 19.
        const STTracerShot& shot = heli->shots[heli->nextShot ? heli->nextShot - 1 : 19];
        const std::string name = "ZOMBIE" + std::to_string(i);
        CBaseEntity* pZombie =
            Stand(name.c_str(), EEntityKind::Zombie, (shot.start + shot.end) * 0.5f);
        Run(4 * FRAME);
        EXPECT_EQ(pZombie->health == 0.0f || pZombie->killed, true);
        bursts += pZombie->killed ? 1 : 0;
        // A zombie already hit must not stop the tracers meant for the ones after him.
        pZombie->hidden = true;
    }
    // Two in three of 60 would be 40; anything from 31 to 49 passes, which leaves room for chance.
    EXPECT_GT(bursts, hits / 2);
    EXPECT_LT(bursts, hits * 5 / 6);
}

TEST_F(Tracers, ThePlayerIsBlownApartOnlyInTheRoofBattleAndNotBehindCoverFacingTheRoof)
{
    struct Case
    {
        const char* what;
        int storyState;
        float coverZ; // 0: no cover
        bool blown;
    };
    // The last two cases bracket the limit for cover: 0.6 along the roof way protects the player,
    // 0.4 does not.
    const Case cases[] = {
        {"in the open before the battle", STORY_STATE_ON_THE_ROOF, 0.0f, false},
        {"in the open in the battle", STORY_STATE_ROOF_BATTLE, 0.0f, true},
        {"behind cover facing the roof", STORY_STATE_ROOF_BATTLE, -0.6f, false},
        {"behind cover turned away", STORY_STATE_ROOF_BATTLE, -0.4f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        story->m_state = c.storyState;
        MakeHelicopter(CVector3D(0, 80, 150));
        heli->FaceDirection(ROOF_WAY);
        heli->FireShot();
        const STTracerShot shot = heli->shots[0];
        auto* pTarget =
            Adopt(std::make_unique<CBlastTarget>(), "TARGET", Flat((shot.start + shot.end) * 0.5f));
        pTarget->kind = EEntityKind::Player;
        pTarget->health = 100.0f;
        CBaseEntity* pZombie =
            Stand("BEHIND", EEntityKind::Zombie, Flat(shot.start + (shot.end - shot.start) * 0.9f));
        // Completes a vector of length 1, for example x = 0.8 for z = -0.6, so that z alone is the
        // cosine with the roof way, apart from its sign.
        const float x = std::sqrt(1.0f - c.coverZ * c.coverZ);
        CRail rail(CVector3D(0, 0, 0), CVector3D(x, 0, c.coverZ), nullptr);
        pTarget->cover = c.coverZ != 0.0f ? &rail : nullptr;
        Run(4 * FRAME);
        EXPECT_EQ(pTarget->blasts, c.blown ? 1 : 0);
        if (c.blown)
        {
            EXPECT_EQ(pTarget->killer, heli);
        }
        EXPECT_FLOAT_EQ(pZombie->health, 100.0f); // the player took the tracer
        // The rail lives only for this pass of the loop, so the pointer must go before it does.
        pTarget->cover = nullptr;
        for (const char* name : {"TARGET", "BEHIND"})
        {
            world->entitiesByName.Remove(name);
            floor.entitiesByName.Remove(name);
        }
    }
}

TEST_F(HeliTail, ItFallsFasterEveryUpdateAndItsFirstLandingInTheCrashBurnsAndTellsTheSequence)
{
    std::vector<std::string> names;
    for (int v = 0; v < CResourceStartup::GetGroupInfo(SOUND_GROUP_FIRE_LOOP).variants; ++v)
    {
        std::string file = CResourceStartup::GetVariantFile(SOUND_GROUP_FIRE_LOOP, v).GetText();
        // Cuts off the four characters of ".wav", because StartSound adds the folder and the
        // extension itself.
        names.push_back(file.substr(0, file.size() - 4));
    }
    StartSound(names);
    // The groups ask for their variants by file name.
    for (const std::string& name : names)
        ASSERT_TRUE(CSoundManager::GetInstance()->Load((name + ".wav").c_str(),
                                                       ("sounds/" + name + ".wav").c_str()));
    // The groups are filled only after the variants have been loaded under the file names they ask
    // for.
    CResourceStartup::FillSoundGroups();

    for (bool crash : {false, true})
    {
        SCOPED_TRACE(crash);
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        auto* pScene = crash ? Sequence<CTimeLineHelicopterHit>(ETimeLine::HelicopterHit) : nullptr;
        auto* pTail = Make<CHeliTail>("heli_tail", crash ? "TAIL2" : "TAIL1", CVector3D(0, 100, 0));
        EXPECT_TRUE(pTail->noCollision);
        pTail->Update(FRAME);
        // Speed grows by 250 x FRAME before each move. The first update falls 250 x FRAME squared,
        // about 0.28, the second twice that, which makes 750 x FRAME squared, about 0.83, in all.
        EXPECT_NEAR(pTail->position.y, 100.0f - 250.0f * FRAME * FRAME, 1e-4f);
        pTail->Update(FRAME);
        EXPECT_NEAR(pTail->position.y, 100.0f - 750.0f * FRAME * FRAME, 1e-4f);
        int frames = 0;
        for (; pTail->position.y > 0.0f && frames < 200; ++frames)
            pTail->Update(FRAME);
        EXPECT_FLOAT_EQ(pTail->position.y, 0.0f);
        soundWorld.seconds += 1.0;
        // Further updates on the ground must neither sink the tail nor report a second landing.
        for (int i = 0; i < 10; ++i)
            pTail->Update(FRAME);
        EXPECT_FLOAT_EQ(pTail->position.y, 0.0f);
        EXPECT_EQ(pTail->landed != 0, crash);
        EXPECT_EQ(pTail->noCollision, !crash);
        EXPECT_EQ(Playing(pTail->fireLoopSource), crash);
        if (pScene)
        {
            EXPECT_EQ(pScene->tailLandings, 1);
        }
        // Without the crash this is -1, which Playing reports as silent; with it, the number is
        // needed after Kill has cleared the field.
        const int32_t source = pTail->fireLoopSource;
        pTail->Kill();
        EXPECT_EQ(pTail->fireLoopSource, -1);
        EXPECT_FALSE(Playing(source));
    }
}

TEST_F(HeliTail, DuringTheExplosionItHangsSilentUntilFourSecondsThenFallsThroughTheFloor)
{
    auto* pTail = Make<CHeliTail>("heli_tail", "TAIL", CVector3D(0, 20, 0));
    pTail->fireLoopSource = 12345; // not a source: stopping it is ignored
    auto* pBlast = Sequence<CTimeLineBuildingExplodes>(ETimeLine::BuildingExplodes);
    ASSERT_NE(pBlast, nullptr);
    // The sequence itself is not updated here, so its time stands still at 3.9 through all 30
    // updates of the tail.
    pBlast->m_time = 3.9f;
    for (int i = 0; i < 30; ++i)
        pTail->Update(FRAME);
    EXPECT_FLOAT_EQ(pTail->position.y, 20.0f);
    EXPECT_EQ(pTail->fireLoopSource, -1);
    pBlast->m_time = 4.1f;
    pTail->Update(FRAME);
    // The fall starts far more gently than in the test above: 50 x FRAME squared, about 0.06, in
    // the first update instead of 0.28.
    EXPECT_NEAR(pTail->position.y, 20.0f - 50.0f * FRAME * FRAME, 1e-4f);
    for (int i = 0; i < 200; ++i)
        pTail->Update(FRAME);
    // Height 0 does not stop the tail during the explosion, so it is never marked as landed.
    EXPECT_LT(pTail->position.y, 0.0f);
    EXPECT_FALSE(pTail->landed);
}
