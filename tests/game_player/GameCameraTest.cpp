// The game camera's follow framing and output on the fake device: the frame-time cap and the
// time scale, the blend per frame, the conversation framing's range, the rate ramp after a
// blocked view (also across a minute of the clock), the subject's speed and the power-off
// offset, the sideways wall probe, the agents the camera turns to, the surveillance view and
// the in-cover framing along the rail's normal.
#include "GameHarness.h"
#include "TestClock.h"

#include "entities/BaseEntity.h"
#include "player/GameCamera.h"
#include "player/GameCameraWorld.h"
#include "entities/Rail.h"
#include "player/Player.h"
#include "props/TVCamera.h"
#include "shared/maths/Polygon.h"
#include "shared/Timer.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class GameCameraTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_pCamera = CGameCamera::GetInstance();
        m_pWorld = CGameWorld::GetInstance();
        m_pWorld->currentScenario = &m_Floor;
        m_Subject.name = "subject";
        m_Subject.position = m_Subject.renderedPosition = CVector3D(10.0f, 0.0f, 20.0f);
        m_Subject.heading = CVector3D(0.0f, 0.0f, 1.0f);
        // Long after any blocked view, so no ramp applies.
        SetTestClock(100.0f);
        m_pCamera->occludedStamp = -100.0f;
    }
    void TearDown() override { m_pWorld->currentScenario = nullptr; }

    CGameHarness m_Game;
    CScenario m_Floor;
    CBaseEntity m_Subject;
    CGameCamera* m_pCamera = nullptr;
    CGameWorld* m_pWorld = nullptr;
};

void ExpectVector(const CVector3D& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}
} // namespace

TEST_F(GameCameraTest, TheDefaultFramingStandsBehindAndAboveTheSubject)
{
    const STCameraFraming f = m_pCamera->FrameSubject(&m_Subject, 1.0f / 30.0f);
    ExpectVector(f.eye, 10.0f, 150.0f, -120.0f);
    ExpectVector(f.look, 10.0f, 0.0f, 22.0f);
    EXPECT_EQ(f.positionRate, 2.0f);
    EXPECT_EQ(f.directionRate, 2.0f);
}

TEST_F(GameCameraTest, BlendsAFifteenthOfTheWayPerFrameAndJumpsWhenTheRateCarriesPastIt)
{
    CFakeCamera* pDevice = static_cast<CFakeCamera*>(m_pCamera->deviceCamera);
    pDevice->position = CVector3D(0.0f, 0.0f, 0.0f);
    m_pCamera->hasPreviousFrame = 1;
    STCameraFraming f;
    f.eye = CVector3D(150.0f, 0.0f, 0.0f);
    f.look = CVector3D(150.0f, 0.0f, 100.0f);
    m_pCamera->ApplyFraming(f, 1.0f / 30.0f);
    EXPECT_NEAR(pDevice->position.x, 10.0f, 1e-4f);
    f.positionRate = f.directionRate = 40.0f; // 40 / 30 is past the whole way
    m_pCamera->ApplyFraming(f, 1.0f / 30.0f);
    EXPECT_NEAR(pDevice->position.x, 150.0f, 1e-4f);
    // Without a previous frame, or with a snap time running, it cuts.
    f.positionRate = f.directionRate = 2.0f;
    f.eye = CVector3D(-50.0f, 0.0f, 0.0f);
    m_pCamera->snapTime = 0.5f;
    m_pCamera->ApplyFraming(f, 1.0f / 30.0f);
    EXPECT_NEAR(pDevice->position.x, -50.0f, 1e-4f);
    EXPECT_NEAR(m_pCamera->snapTime, 0.5f - 1.0f / 30.0f, 1e-6f);
}

TEST_F(GameCameraTest, FrameTimeIsCappedAndTheTimeScaleSlowsBlendsButNotTheShake)
{
    CFakeCamera* pDevice = static_cast<CFakeCamera*>(m_pCamera->deviceCamera);
    m_pWorld->player = nullptr;
    m_pCamera->focusName = "";
    m_pWorld->modeRequest = "INGAME";
    m_pWorld->ApplyModeChange();
    m_pCamera->shakeTime = 1.0f;
    m_pCamera->shakeAmplitude = 0.0f;
    m_pWorld->timeScale = 0.5f;
    m_pCamera->Update(0.1f);
    EXPECT_NEAR(m_pCamera->shakeTime, 1.0f - 1.0f / 30.0f, 1e-6f);
    // No subject: the device camera keeps its pose.
    EXPECT_EQ(pDevice->position.x, 0.0f);

    // With a subject the blend runs on the scaled time: a capped frame at half speed moves
    // the camera as far as a sixtieth of a second at full speed, less than a whole frame.
    CBaseEntity& walker = *new CBaseEntity(); // the world deletes it
    walker.name = "walker";
    walker.position = walker.renderedPosition = m_Subject.position;
    walker.heading = m_Subject.heading;
    m_pWorld->AddEntity(&walker);
    m_pWorld->RegisterPendingEntities();
    m_pCamera->focusName = "walker";
    m_pCamera->shakeTime = 0.0f;
    const auto step = [&](float dt, float scale)
    {
        pDevice->position = CVector3D(0.0f, 0.0f, 0.0f);
        m_pCamera->hasPreviousFrame = 1;
        m_pCamera->snapTime = 0.0f;
        m_pWorld->timeScale = scale;
        m_pCamera->Update(dt);
        return pDevice->position;
    };
    const CVector3D halfSpeed = step(0.1f, 0.5f);
    const CVector3D sixtieth = step(1.0f / 60.0f, 1.0f);
    const CVector3D wholeFrame = step(1.0f / 30.0f, 1.0f);
    ExpectVector(halfSpeed, sixtieth.x, sixtieth.y, sixtieth.z);
    EXPECT_GT(std::fabs(halfSpeed.y), 0.0f);
    EXPECT_LT(std::fabs(halfSpeed.y), std::fabs(wholeFrame.y));
    m_pCamera->focusName = "";
    m_pWorld->timeScale = 1.0f;
}

TEST_F(GameCameraTest, ATalkingPairIsFramedTogetherOnlyWithinRange)
{
    CBaseEntity& partner = *new CBaseEntity(); // the world deletes it
    partner.name = "partner";
    m_pWorld->AddEntity(&partner);
    m_pWorld->RegisterPendingEntities();
    m_Subject.lookAtFlag = true;
    m_Subject.lookAtName = "partner";
    struct
    {
        float squaredDistance;
        bool together;
    } cases[] = {{20000.0f, true}, {22500.0f, false}};
    for (const auto& c : cases)
    {
        partner.renderedPosition =
            m_Subject.renderedPosition + CVector3D(std::sqrt(c.squaredDistance), 0, 0);
        const STCameraFraming f = m_pCamera->FrameSubject(&m_Subject, 1.0f / 30.0f);
        if (c.together)
        {
            const CVector3D mid = (m_Subject.renderedPosition + partner.renderedPosition) * 0.5f;
            ExpectVector(f.eye, mid.x, 130.0f, mid.z - 120.0f);
            EXPECT_EQ(f.positionRate, 0.6f);
        }
        else
        {
            ExpectVector(f.eye, 10.0f, 150.0f, -120.0f);
            EXPECT_EQ(f.positionRate, 0.5f);
            EXPECT_EQ(f.directionRate, 0.6f);
        }
    }
    m_pWorld->DeleteEntity(&partner);
    m_pWorld->FlushDeletedEntities();
}

TEST_F(GameCameraTest, RatesRampUpOverASecondAfterABlockedViewButNotAcrossAMinute)
{
    struct
    {
        float occluded;
        float now;
        float rate;
    } cases[] = {
        {100.0f, 100.0f, 0.2f}, // at once: a tenth of 2
        {100.0f, 100.5f, 1.0f}, // half way
        {100.0f, 101.0f, 2.0f}, // recovered
        {59.9f, 100.1f, 2.0f},  // 0:00:59.9 to 0:01:00.1 reads as 40 apart
    };
    for (const auto& c : cases)
    {
        m_pCamera->occludedStamp = c.occluded;
        SetTestClock(c.now);
        const STCameraFraming f = m_pCamera->FrameSubject(&m_Subject, 1.0f / 30.0f);
        EXPECT_NEAR(f.positionRate, c.rate, 1e-4f) << c.occluded << " " << c.now;
        EXPECT_NEAR(f.directionRate, c.rate, 1e-4f);
    }
}

TEST_F(GameCameraTest, TheSubjectsSpeedScalesTheRatesAndPowerOffLowersTheEye)
{
    struct
    {
        float speed;
        float rate;
    } cases[] = {{1.1f, 2.0f * 1.1f * 1.2f}, {0.5f, 1.0f}, {1.0f, 2.0f}};
    for (const auto& c : cases)
    {
        m_Subject.animationSpeed = c.speed;
        const STCameraFraming f = m_pCamera->FrameSubject(&m_Subject, 1.0f / 30.0f);
        EXPECT_NEAR(f.positionRate, c.rate, 1e-5f) << c.speed;
    }
    CGameStateManager::GetInstance()->m_powerOff = true;
    const STCameraFraming dark = m_pCamera->FrameSubject(&m_Subject, 1.0f / 30.0f);
    EXPECT_NEAR(dark.eye.y, 130.0f, 1e-4f);
    EXPECT_NEAR(dark.positionRate, 1.0f, 1e-5f); // halved after the clear-view check
    CGameStateManager::GetInstance()->m_powerOff = false;
}

TEST_F(GameCameraTest, WalkingSidewaysTowardANearWallMovesTheEyeOffIt)
{
    // A panel across x from z 0 to 40, taller than the subject; the subject stands at (10, 0, 20).
    struct
    {
        float panelX;
        CVector3D heading;
        int floorIndex;
        CVector3D eye;
        float positionRate;
    } cases[] = {
        {40.0f, {1.0f, 0.0f, 0.0f}, -1, {-70.0f, 150.0f, -130.0f}, 0.7f}, // wall 30 ahead
        {-20.0f, {-1.0f, 0.0f, 0.0f}, -1, {90.0f, 150.0f, -130.0f}, 0.7f},
        {80.0f, {1.0f, 0.0f, 0.0f}, -1, {10.0f, 150.0f, -120.0f}, 2.0f},  // beyond 50
        {40.0f, {-1.0f, 0.0f, 0.0f}, -1, {10.0f, 150.0f, -120.0f}, 2.0f}, // behind
        // Mostly into the screen: the probe would cross the panel at x 20 but is not cast.
        {20.0f, {0.5f, 0.0f, 0.8660254f}, -1, {10.0f, 150.0f, -120.0f}, 2.0f},
        // The first storey-4 scene keeps its framing.
        {40.0f, {1.0f, 0.0f, 0.0f}, 4, {10.0f, 150.0f, -120.0f}, 2.0f},
    };
    for (const auto& c : cases)
    {
        std::vector<std::unique_ptr<CPolygon>> panel;
        const CVector3D quads[2][3] = {
            {{c.panelX, -10, 0}, {c.panelX, 60, 40}, {c.panelX, 60, 0}},
            {{c.panelX, -10, 0}, {c.panelX, -10, 40}, {c.panelX, 60, 40}}};
        for (const auto& triangle : quads)
        {
            panel.push_back(std::make_unique<CPolygon>());
            panel.back()->Set(triangle, 3);
            m_Floor.polygons.PushBack(panel.back().get());
        }
        m_Floor.BuildCollisionTree();
        m_Floor.floorIndex = c.floorIndex;
        m_Subject.heading = c.heading;

        const STCameraFraming f = m_pCamera->FrameSubject(&m_Subject, 1.0f / 30.0f);
        ExpectVector(f.eye, c.eye.x, c.eye.y, c.eye.z);
        EXPECT_NEAR(f.positionRate, c.positionRate, 1e-5f) << c.panelX << " " << c.heading.x;

        m_Floor.polygons.Clear();
        m_Floor.FreeQuadLeaves();
    }
    m_Floor.floorIndex = -1;
}

TEST_F(GameCameraTest, AgentsNearAPointAreTheLivingVisibleOnesNearestFirst)
{
    auto agent = [&](const char* name, float x, float health, bool hidden, bool killed)
    {
        auto* pAgent = new CBaseEntity(); // the floor deletes it
        pAgent->name = name;
        pAgent->kind = EEntityKind::Agent;
        pAgent->position = pAgent->renderedPosition = CVector3D(x, 0.0f, 0.0f);
        pAgent->health = health;
        pAgent->hidden = hidden;
        pAgent->killed = killed;
        m_Floor.AddEntity(pAgent);
        return pAgent;
    };
    CBaseEntity* pFar = agent("far", 200.0f, 100.0f, false, false);
    CBaseEntity* pNear = agent("near", -50.0f, 100.0f, false, false);
    agent("beyond", 260.0f, 100.0f, false, false);
    agent("dead", 10.0f, 0.0f, false, false);
    agent("hidden", 20.0f, 100.0f, true, false);
    agent("killed", 30.0f, 100.0f, false, true);
    auto* pWorker = new CBaseEntity();
    pWorker->name = "worker";
    pWorker->kind = EEntityKind::OfficeWorker;
    m_Floor.AddEntity(pWorker);

    const std::vector<CBaseEntity*> found =
        CameraAgentsNear(&m_Floor, CVector3D(0.0f, 0.0f, 0.0f), 250.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], pNear);
    EXPECT_EQ(found[1], pFar);
    EXPECT_TRUE(CameraAgentsNear(nullptr, CVector3D(0.0f, 0.0f, 0.0f), 250.0f).empty());
}

TEST_F(GameCameraTest, ThePlayersSurveillanceCameraAndCoverRailPlaceTheView)
{
    CFakeCamera* pDevice = static_cast<CFakeCamera*>(m_pCamera->deviceCamera);
    m_pWorld->modeRequest = "INGAME";
    m_pWorld->ApplyModeChange();
    m_pCamera->focusName = "";
    m_pWorld->fadeTarget = 1.0f; // play has faded in
    auto player = std::make_unique<CPlayer>();
    player->name = "orrin";
    player->floor = &m_Floor;
    player->position = player->renderedPosition = CVector3D(10.0f, 0.0f, 20.0f);
    m_pWorld->player = player.get();

    // Through the chosen surveillance camera, without smoothing; none chosen leaves the view.
    ASSERT_GT(player->tvCameras.GetCount(), 0u);
    CTVCamera* pTv = player->tvCameras.At(0);
    pTv->position = CVector3D(10.0f, 50.0f, -30.0f);
    pTv->lookAt = CVector3D(10.0f, 0.0f, 30.0f);
    player->watchingCameras = true;
    player->tvCameraIndex = 0;
    m_pCamera->Update(1.0f / 30.0f);
    ExpectVector(pDevice->position, 10.0f, 50.0f, -30.0f);
    const float length = std::sqrt(50.0f * 50.0f + 60.0f * 60.0f);
    ExpectVector(m_pCamera->direction, 0.0f, -50.0f / length, 60.0f / length);
    player->tvCameraIndex = static_cast<int>(player->tvCameras.GetCount());
    pDevice->position = CVector3D(1.0f, 2.0f, 3.0f);
    m_pCamera->Update(1.0f / 30.0f);
    ExpectVector(pDevice->position, 1.0f, 2.0f, 3.0f);
    player->watchingCameras = false;

    // In cover the camera keeps 120 out along the rail's normal, here -x.
    CRail rail(CVector3D(0.0f, 0.0f, 0.0f), CVector3D(0.0f, 0.0f, 40.0f), nullptr);
    ASSERT_NEAR(rail.normal.x, -1.0f, 1e-6f);
    player->cover = &rail;
    pDevice->position = CVector3D(-110.0f, 150.0f, 20.0f);
    for (int frame = 0; frame < 5; ++frame)
        m_pCamera->Update(1.0f / 30.0f);
    ExpectVector(pDevice->position, -110.0f, 150.0f, 20.0f);

    player->cover = nullptr;
    m_pWorld->player = nullptr;
}
