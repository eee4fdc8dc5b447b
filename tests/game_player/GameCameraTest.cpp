// The game camera's follow framing and output on the fake device: the frame-time cap and the
// time scale, the blend per frame, the conversation framing's range, the rate ramp after a
// blocked view (also across a minute of the clock), the subject's speed and the power-off
// offset.
#include "GameHarness.h"

#include "entities/BaseEntity.h"
#include "player/GameCamera.h"
#include "shared/Timer.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"

#include <gtest/gtest.h>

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
        CTimer::GetInstance().m_fClock = 100.0f;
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
        CTimer::GetInstance().m_fClock = c.now;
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
