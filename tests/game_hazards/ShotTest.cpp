/*
 * Shots: the muzzle behind a wall, the blast and what it spares, a shot that stops at the
 * nearest character in its way, the alert of the player's shot, the helicopter shot, and the
 * pool's reset.
 */
#include "HazardTestKit.h"
#include "TestClock.h"
#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "ai/agents/AIAgent.h"
#include "player/GameCamera.h"
#include "props/PooledEffects.h"
#include "props/Vehicles.h"
#include "shared/maths/Polygon.h"
#include <V7R/RenderValues.h>

namespace
{

// A behaviour that perceives, registered with the controller that then owns it.
CAIBehaviour* AddOwnBehaviour(CAIBase* pController)
{
    auto* pBehaviour = new CAIBehaviour(pController, EBehaviourType::GoToAndCallback);
    pController->AddBehaviour(pBehaviour);
    return pBehaviour;
}

// A controller that counts the enemies it was shown.
class CWatchfulAI : public CAIBase
{
  public:
    // Without perceives the controller gets no behaviour of its own, which gives the alert test a
    // watcher that should notice nothing.
    CWatchfulAI(CBaseEntity* pOwner, bool perceives) : CAIBase(pOwner)
    {
        if (perceives)
            currentBehaviour = AddOwnBehaviour(this);
    }
    // Keeps the enemies in the order they were reported, so a test can check who came first as
    // well as whether anyone was seen.
    void OnEnemySeen(CBaseEntity* pEnemy) override { seen.push_back(pEnemy); }
    std::vector<CBaseEntity*> seen;
};

// An agent's controller that counts the noises it hears.
class CListeningAI : public CAIAgent
{
  public:
    explicit CListeningAI(CBaseEntity* pOwner) : CAIAgent(pOwner)
    {
        currentBehaviour = AddOwnBehaviour(this);
    }
    // Replaces the agent's own reaction, so a noise is counted and the listener does nothing about
    // it.
    void GetAlerted(const CVector3D& noisePosition, CBaseEntity* pSource) override { ++heard; }
    int heard = 0;
};

// Counts hits in place of the helicopter's own reaction to them.
class CCountingHelicopter : public CHelicopter
{
  public:
    void OnShotHit() override { ++hits; }
    int hits = 0;
};

// Fixture with a standing wall at x 20. Shots come from the world's pool, while their recording
// models and the wall polygons belong to the fixture.
class Shot : public HazardTest
{
  protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        // A wall across x = 20, z -100..100, up to 60 high.
        const CVector3D a(20, 0, -100), b(20, 0, 100), c(20, 60, 100), d(20, 60, -100);
        // Two triangles sharing the diagonal from a to c make up the rectangle. The unique
        // pointers own the polygons and the list lends them to the floor.
        for (auto points : {std::array<CVector3D, 3>{a, b, c}, std::array<CVector3D, 3>{a, c, d}})
        {
            wall.push_back(std::make_unique<CPolygon>());
            wall.back()->Set(points.data(), 3);
            wallList.PushBack(wall.back().get());
        }
        floor.AddPolygons(wallList);
        floor.BuildCollisionTree();
        // The camera is a singleton, so shaking left over from an earlier test would spoil the
        // checks on it.
        CGameCamera::GetInstance()->shakeTime = 0.0f;
    }
    // Pooled shots can outlive the fixture's models, so their model pointers are cleared first. A
    // shot handed out twice by the pool may be in the list twice, which does no harm here.
    void TearDown() override
    {
        for (CShot* pShot : shots)
            pShot->model = nullptr;
        floor.FreeQuadLeaves();
        floor.RemovePolygons(wallList);
        HazardTest::TearDown();
    }

    // Fires through the world as the game does, then gives the shot a recording model and
    // remembers it for TearDown. A null shot is passed on to the caller.
    CShot* Fire(CBaseEntity* pShooter, const CVector3D& from, const CVector3D& to)
    {
        CShot* pShot = world->FireShot(pShooter, from, to);
        if (pShot)
        {
            pShot->model = NewModel();
            shots.push_back(pShot);
        }
        return pShot;
    }
    // Flies the shot until it is killed, at most a second, the game clock going along.
    static void FlyOut(CShot* pShot)
    {
        for (int i = 0; i < 30 && !pShot->killed; ++i)
        {
            // The clock moves before each update, so the shot sees time pass in step with its
            // frames.
            AdvanceTestClock(FRAME);
            pShot->Update(FRAME);
        }
    }

    std::vector<std::unique_ptr<CPolygon>> wall;
    CKvoDList<CPolygon*> wallList;
    std::vector<CShot*> shots;
};
} // namespace

TEST_F(Shot, AMuzzleBehindAWallExplodesInTheFirstFrame)
{
    CTestCharacter* pAgent = PlaceCharacter("AGENT", EEntityKind::Agent, CVector3D(0, 0, 0));
    // The agent at x 0 and the muzzle at x 25 have the wall at x 20 between them. The path from
    // the muzzle on to x 200 does not cross that wall, so the explosion has to come from the check
    // between shooter and muzzle.
    CShot* pHidden = Fire(pAgent, CVector3D(25, 10, 0), CVector3D(200, 10, 0));
    ASSERT_NE(pHidden, nullptr);
    pHidden->Update(FRAME);
    EXPECT_TRUE(pHidden->killed);
    EXPECT_EQ(EffectsOfType(EFFECT_FIREBALL), 1);
    EXPECT_EQ(EffectsOfType(EFFECT_FLARE_TRAIL), 0);

    // This muzzle is on the agent's side and the shot flies along the wall, so it survives its
    // first frame and gets its trail.
    CShot* pClear = Fire(pAgent, CVector3D(5, 10, 0), CVector3D(5, 10, 200));
    pClear->Update(FRAME);
    EXPECT_FALSE(pClear->killed);
    EXPECT_EQ(EffectsOfType(EFFECT_FLARE_TRAIL), 1);
    // Handles are indices into the created list, so size minus two means that one more effect, of
    // another type, was created after the flare trail.
    EXPECT_EQ(pClear->trailEffects[0], int(game.device.fxManager.created.size()) - 2);
}

TEST_F(Shot, TheBlastHarmsWhatStandsAroundExceptTheSparedOnes)
{
    CTestCharacter* pAgent = PlaceCharacter("AGENT", EEntityKind::Agent, CVector3D(0, 0, 0));
    struct Case
    {
        // An empty type makes a test character of the given kind. Otherwise a plain entity carries
        // the type name, which is how props spared or harmed by name are covered.
        const char* type;
        EEntityKind kind;
        // The entity stands at x + 25 and the blast is at x -15, both at z 30. So -40 lands
        // exactly on the blast's x, -50 is 10 away and -90 is 50 away, out of reach.
        float x;
        bool invulnerable;
        bool harmed;
    } cases[] = {
        {"", EEntityKind::OfficeWorker, -40, false, true},
        {"", EEntityKind::Zombie, -50, false, true},
        {"", EEntityKind::Zombie, -40, true, false},
        {"", EEntityKind::Agent, -40, false, false},        // the shooter's kind
        {"", EEntityKind::OfficeWorker, -90, false, false}, // out of reach
        {"chair1", EEntityKind::DynamicCollision, -40, false, true},
        {"door", EEntityKind::Door, -40, false, true},
        {"crystalwall", EEntityKind::Wall, -40, false, true}, // glass breaks whatever its kind
        {"wallbig", EEntityKind::Wall, -40, false, false},
        {"cables", EEntityKind::Plain, -40, false, false},
        {"cupboard", EEntityKind::DynamicCollision, -40, false, false},
        {"tvsurveillance", EEntityKind::DynamicCollision, -40, false, false},
        {"arnold_final", EEntityKind::Plain, -40, false, false},
        {"firezone", EEntityKind::DynamicCollision, -40, false, false},
    };
    std::vector<CBaseEntity*> around;
    for (const Case& c : cases)
    {
        const std::string name = "E" + std::to_string(around.size());
        CBaseEntity* pEntity = nullptr;
        if (c.type[0])
        {
            pEntity =
                Place(std::make_unique<CBaseEntity>(), name.c_str(), CVector3D(c.x + 25, 0, 30));
            pEntity->typeName = c.type;
            pEntity->kind = c.kind;
        }
        else
        {
            CTestCharacter* pCharacter =
                PlaceCharacter(name.c_str(), c.kind, CVector3D(c.x + 25, 0, 30));
            // A positive time left means invulnerable, a negative one means it has run out.
            pCharacter->invulnerableTime = c.invulnerable ? 1.0f : -1.0f;
            pEntity = pCharacter;
        }
        around.push_back(pEntity);
    }
    CShot* pShot = Fire(pAgent, CVector3D(0, 10, 0), CVector3D(0, 10, 1));
    // The shot is moved to the blast point and exploded by hand, so no flight or collision has a
    // say in who is harmed.
    pShot->SetPositionNow(CVector3D(-15, 10, 30));
    // No frame is drawn in this test, so the rendered positions are brought in line by hand before
    // the blast.
    for (CBaseEntity* pEntity : around)
        pEntity->renderedPosition = pEntity->position;
    pShot->Explode();
    // The entities were added in the order of the cases, so the same index fits both lists.
    for (size_t i = 0; i < around.size(); ++i)
    {
        SCOPED_TRACE(std::string(cases[i].type) + " " + std::to_string(int(cases[i].kind)));
        EXPECT_EQ(around[i]->killed, cases[i].harmed);
    }
    EXPECT_TRUE(pShot->killed);
    EXPECT_FALSE(pAgent->killed);
}

TEST_F(Shot, AKilledShotNeverExplodesTwiceAndTheRoofSequenceKeepsTheCameraStill)
{
    CTestCharacter* pAgent = PlaceCharacter("AGENT", EEntityKind::Agent, CVector3D(0, 0, 0));
    CShot* pShot = Fire(pAgent, CVector3D(0, 10, 0), CVector3D(0, 10, 50));
    FlyOut(pShot);
    ASSERT_TRUE(pShot->killed);
    EXPECT_GT(CGameCamera::GetInstance()->shakeTime, 0.0f) << "seen exploding";
    // Further updates of a shot that is already killed must not add a second fireball.
    pShot->Update(FRAME);
    pShot->Update(FRAME);
    EXPECT_EQ(EffectsOfType(EFFECT_FIREBALL), 1);

    // The first explosion left the camera shaking, so the time is cleared to show that the second
    // one adds none. The fireball count keeps running, hence 2 below.
    CGameCamera::GetInstance()->shakeTime = 0.0f;
    PlaySequence(ETimeLine::ZombiesAppearInRoof);
    FlyOut(Fire(pAgent, CVector3D(0, 10, 0), CVector3D(0, 10, -50)));
    EXPECT_EQ(EffectsOfType(EFFECT_FIREBALL), 2);
    EXPECT_EQ(CGameCamera::GetInstance()->shakeTime, 0.0f);
}

TEST_F(Shot, AFlyingShotStopsAtTheNearestCharacterOnItsWay)
{
    CTestCharacter* pAgent = PlaceCharacter("AGENT", EEntityKind::Agent, CVector3D(0, 0, 0));
    // FAR is placed before NEAR, so a shot that simply took the first character registered would
    // pick the wrong one.
    CTestCharacter* pFar = PlaceCharacter("FAR", EEntityKind::OfficeWorker, CVector3D(0, 0, 150));
    CTestCharacter* pNear = PlaceCharacter("NEAR", EEntityKind::OfficeWorker, CVector3D(0, 0, 90));
    // ASIDE is nearer along z than both others but 60 to the side, which is off the path.
    CTestCharacter* pAside =
        PlaceCharacter("ASIDE", EEntityKind::OfficeWorker, CVector3D(60, 0, 40));
    CShot* pShot = Fire(pAgent, CVector3D(0, 10, 5), CVector3D(0, 10, 300));
    FlyOut(pShot);
    ASSERT_TRUE(pShot->killed);
    EXPECT_LT(pShot->position.z, 90.0f);
    // Between 70 and 90 the shot has stopped just short of NEAR at 90, which leaves FAR, at 150,
    // outside the blast.
    EXPECT_GT(pShot->position.z, 70.0f);
    EXPECT_TRUE(pNear->killed);
    EXPECT_FALSE(pFar->killed);
    EXPECT_FALSE(pAside->killed);
}

TEST_F(Shot, ThePlayersShotAlertsThePerceivingCharactersNearItsPath)
{
    RegisterPlayer(CVector3D(0, 0, 0));
    struct Case
    {
        // Distance to the side of the path, which runs along x 0. It is used as -x to keep the
        // watchers on the side away from the wall, and they stand at z 60, 100 and 140, beside the
        // flight from 5 to 200.
        float x;
        bool perceives;
        bool alerted;
    } cases[] = {{20, true, true}, {40, true, false}, {20, false, false}};
    std::vector<CWatchfulAI*> watchers;
    for (const Case& c : cases)
    {
        const std::string name = "W" + std::to_string(watchers.size());
        CTestCharacter* pWatcher = PlaceCharacter(name.c_str(), EEntityKind::OfficeWorker,
                                                  CVector3D(-c.x, 0, 60 + 40.0f * watchers.size()));
        // Each watcher differs from the first in one thing only, being further away or not
        // perceiving, so each refusal has a single cause.
        pWatcher->ai = new CWatchfulAI(pWatcher, c.perceives);
        pWatcher->noCollision = true; // the shot flies past
        watchers.push_back(static_cast<CWatchfulAI*>(pWatcher->ai));
    }
    CShot* pShot = Fire(player.get(), CVector3D(0, 10, 5), CVector3D(0, 10, 200));
    FlyOut(pShot);
    for (size_t i = 0; i < watchers.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(!watchers[i]->seen.empty(), cases[i].alerted);
        if (!watchers[i]->seen.empty())
        {
            EXPECT_EQ(watchers[i]->seen.front(), player.get());
        }
    }
}

TEST_F(Shot, DuringTheHelicopterHitOnlyThePlayersExplosiveShotHitsTheHelicopter)
{
    RegisterPlayer(CVector3D(0, 0, 0));
    auto* pHelicopter =
        Place(std::make_unique<CCountingHelicopter>(), "HELICOPTER", CVector3D(0, 80, 100));
    // Being on the floor is not enough here: the helicopter is also added to the world, which
    // makes it findable by name.
    world->AddEntity(pHelicopter);
    PlaySequence(ETimeLine::HelicopterHit);
    struct Case
    {
        bool explosive;
        // A running total: the explosive shot raises it to 1 and the ordinary shot must leave it
        // there.
        int hits;
        bool workerKilled;
    } cases[] = {{true, 1, false}, {false, 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.explosive);
        CTestCharacter* pWorker = PlaceCharacter(c.explosive ? "W1" : "W2",
                                                 EEntityKind::OfficeWorker, CVector3D(5, 0, 0));
        CShot* pShot = Fire(player.get(), CVector3D(0, 10, 0), CVector3D(0, 10, 1));
        pShot->explosive = c.explosive;
        // The blast is about 122 away from the helicopter, well beyond the 50 that spares a
        // character in the blast test, so the hit comes from the sequence and not from the blast's
        // reach.
        pShot->Explode();
        EXPECT_TRUE(pShot->killed);
        EXPECT_EQ(pHelicopter->hits, c.hits);
        // The worker stands 5 from the blast. The explosive shot spares him during this sequence,
        // while the ordinary one kills him as usual.
        EXPECT_EQ(pWorker->killed, c.workerKilled);
        // The first worker has to leave the floor so that only the second one is near the next
        // blast.
        floor.RemoveEntity(pWorker);
    }
}

TEST_F(Shot, AShotBackFromThePoolStartsAfresh)
{
    CTestCharacter* pAgent = PlaceCharacter("AGENT", EEntityKind::Agent, CVector3D(0, 0, 0));
    CShot* pShot = Fire(pAgent, CVector3D(0, 10, 0), CVector3D(0, 10, 100));
    // One update gives the shot some flight and a trail, so the checks below have something to
    // find reset.
    pShot->Update(FRAME);
    pShot->explosive = true;
    pShot->Kill();
    // Kill only queues the shot. The flush resets it and hands it back to the pool, so the pointer
    // can still be read afterwards.
    world->FlushDeletedEntities();
    ASSERT_TRUE(pShot->poolFree);
    EXPECT_FALSE(pShot->killed);
    EXPECT_FALSE(pShot->explosive);
    EXPECT_EQ(pShot->shooterName.GetLength(), 0);
    EXPECT_FLOAT_EQ(pShot->path.travelled, 0.0f);
    EXPECT_FLOAT_EQ(pShot->path.length, 0.0f);
    EXPECT_FLOAT_EQ(pShot->lastTestClock, 0.0f);
    // -1 means no effect, so a reused shot does not hold on to the trail of its last flight.
    EXPECT_EQ(pShot->trailEffects[0], -1);
    EXPECT_EQ(pShot->trailEffects[1], -1);
}

TEST_F(Shot, ThePlayersBlastIsHeardFarAndShakesThePadExceptOnTheRoofsZombieSequence)
{
    RegisterPlayer(CVector3D(0, 0, -100));
    CTestCharacter* pAgent = PlaceCharacter("LISTENER", EEntityKind::Agent, CVector3D(-150, 0, 0));
    auto* pEars = new CListeningAI(pAgent);
    pAgent->ai = pEars;
    struct Case
    {
        bool roofSequence;
        // A running total: the first blast is heard from 150 away, and the one during the roof
        // sequence adds nothing.
        int heardSoFar;
    } cases[] = {{false, 1}, {true, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.roofSequence);
        // The sequence is not ended afterwards, so the case without it has to come first.
        if (c.roofSequence)
            PlaySequence(ETimeLine::ZombiesAppearInRoof);
        const int rumbles = game.device.Count("SetVibration");
        CShot* pShot = Fire(player.get(), CVector3D(0, 10, 0), CVector3D(0, 10, 1));
        pShot->SetPositionNow(CVector3D(0, 10, 0));
        pShot->Explode();
        EXPECT_EQ(pEars->heard, c.heardSoFar);
        // The pad shakes once for each blast, with or without the sequence. Only the noise is held
        // back.
        EXPECT_EQ(game.device.Count("SetVibration"), rumbles + 1);
    }
    EXPECT_FALSE(pAgent->killed) << "out of the blast's reach";
}
