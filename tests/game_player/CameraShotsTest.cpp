// The scripted camera shots on the fake device: every shot row's eye target, look point and
// blend rates, the shots that leave the camera alone or hand it to the follow framing, and the
// ZombiesKillBrad dolly that lasts the whole program run.
#include "GameHarness.h"

#include "entities/BaseEntity.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The fixed poses of the anchors.
const CVector3D PLAYER_AT(10, 0, 20), PLAYER_FACING(0, 0, 1);
// Position, rendered position and heading all differ, so a row shows which one its shot reads.
// OrrinWarnsDick shot 1 looks at DICK_AT plus twice the heading, (-28, 0, 60), while shot 2 starts
// from DICK_SHOWN and looks at (-24, 0, 58). If the two points were equal, a shot reading the
// wrong one would still pass.
const CVector3D DICK_AT(-30, 0, 60), DICK_SHOWN(-28, 0, 58), DICK_HEADING(1, 0, 0);
const CVector3D WARN_ZOMBIE_AT(40, 0, -20);
const CVector3D HELICOPTER_AT(0, 300, 0);
const CVector3D AMBUSH_AT(150, 0, -150), AMBUSH_FACING(0, 0, -1);
// Facing and heading are at right angles, so mixing them up moves the look point far beyond the
// tolerance. FirstAgent shot 8 looks 40 along the facing and 20 up, at (210, 20, -100); along the
// heading it would be (250, 20, -60).
const CVector3D AGENT_AT(250, 0, -100), AGENT_FACING(-1, 0, 0), AGENT_HEADING(0, 0, 1);
const CVector3D ARNOLD_AT(-100, 0, 100);
// The device camera and the stored pose before each shot.
const CVector3D DEVICE_AT(5, 5, 5), DEVICE_VIEW(0, 0, 1);
// This pose must stay different from the device's pose in both position and direction, because
// that difference is what lets the one-frame check tell which of the two a blend started from.
const CVector3D STORED_AT(1, 2, 3), STORED_VIEW(0, 1, 0);

// How the expected pose is worked out from a row; the switch in the row test has one branch for
// each value.
enum class EHow
{
    // Position and direction blend separately, and the aim is taken from the final eye (or
    // aimFrom), not from where the camera has got to.
    Smooth,
    // The frame lands on the eye and the aim at once, so the row's kp, kd and stored play no part.
    Cut,
    // The position blends first and the aim is then taken from the blended position, so the view
    // depends on both rates.
    AimedAfter,
    // Only the direction blends; the position is expected to be exactly the row's eye, with kp
    // unused.
    DirectionOnly
};

// One shot row: its eye target and look point with the sway phase at 0 after the frame's step,
// where the aim is taken from when not from E, the blends and whether they start from the
// stored pose.
struct STShotCase
{
    ETimeLine sequence;
    // Where this is -1, Play still writes it into the sequence, so such a row also shows that the
    // shot runs with a number of -1.
    int number; // the shot number; -1: the row needs no number (flag or always)
    CVector3D eye;
    CVector3D look;
    // Blend rates per second for position (kp) and direction (kd). Each is multiplied by the
    // scaled frame time to give the blend fraction.
    float kp, kd;
    EHow how;
    // True when the blend starts from the pose kept in CGameCamera, false when it starts from the
    // device camera's pose.
    bool stored;
    // The test starts the phase this far behind zero, times the frame time, so a wrong rate here
    // leaves the sway off zero and shifts the expected eye or look point.
    float phaseRate = 0.0f; // how fast the sway phase moves in this shot
    // Set where the aim is not measured from the eye itself. OrrinWarnsDick shot 7 has its eye at
    // height 118 but aims as if from 120.
    std::optional<CVector3D> aimFrom;
    // Checked only when set. It can differ from kp: HelicopterHit shot 1 blends its position at 5
    // but leaves a rate of 1.
    std::optional<float> positionRateAfter; // the camera's rate the shot leaves
};

// Takes its argument by value, so normalising in place does not touch the caller's vector.
CVector3D Norm(CVector3D v)
{
    v.Normalize();
    return v;
}

CVector3D Lerp(const CVector3D& a, const CVector3D& b, float t)
{
    // Without the clamp, a long frame would overshoot: rate 4 over 33.3 s gives a fraction of 133,
    // which has to count as 1, meaning arrived.
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    return a * (1.0f - t) + b * t;
}

// The tolerance is absolute and applies to each axis, so it is much looser for a unit direction
// than for a position in the hundreds. The label names the row, since all rows share these three
// lines.
void ExpectNear(const CVector3D& got, const CVector3D& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 2e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 2e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 2e-3f) << what;
}

// Builds a small world with the player and the named entities the shots look up, and drives the
// real CGameCamera over a fake device camera. Tests call Play to choose a shot, ResetPoses to fix
// the starting poses and Frame to run one update, in that order.
class CameraShotsTest : public ::testing::Test
{
  protected:
    // The order matters: the scenario is made current before the mode change is applied, the
    // player is registered before being placed, and the anchors are registered in a second pass
    // after they have all been added.
    void SetUp() override
    {
        camera = CGameCamera::GetInstance();
        world = CGameWorld::GetInstance();
        floor = new CScenario();
        world->scenariosByName.Add("floor3.ssd", floor); // the world deletes it
        world->currentScenario = floor;
        world->modeRequest = "INGAME";
        world->ApplyModeChange();
        world->CreatePlayer();
        world->RegisterPendingEntities();
        world->player->SetPositionNow(PLAYER_AT);
        world->player->facing = PLAYER_FACING;
        // Anchor gives both positions the same value, so the rendered one is moved afterwards
        // through the returned pointer.
        Anchor("DICK", DICK_AT, CVector3D(0, 0, 1), DICK_HEADING)->renderedPosition = DICK_SHOWN;
        Anchor("ZOMBIE_WARN_DICK_1", WARN_ZOMBIE_AT);
        Anchor("HELICOPTER", HELICOPTER_AT);
        Anchor("ZOMBIEAMBUSH", AMBUSH_AT, AMBUSH_FACING);
        Anchor("MRAGENT1", AGENT_AT, AGENT_FACING, AGENT_HEADING);
        Anchor("ARNOLD_RIZADI", ARNOLD_AT);
        world->RegisterPendingEntities();
        // The harness supplies CFakeCamera as the device camera, so this unchecked cast gives
        // access to the recorded pose and call count.
        device = static_cast<CFakeCamera*>(camera->deviceCamera);
    }
    // Clears what a test left in the singletons: the playing sequence, the focus name and the time
    // scale. The scenario is only detached, not deleted, because the world owns it. This runs
    // before the harness member is destroyed.
    void TearDown() override
    {
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        camera->focusName = "";
        world->timeScale = 1.0f;
        world->currentScenario = nullptr;
    }

    // Only adds the entity to the world. The caller must call RegisterPendingEntities afterwards,
    // and can still change fields through the returned pointer.
    CBaseEntity* Anchor(const char* pszName, const CVector3D& at,
                        const CVector3D& facing = CVector3D(0, 0, 1),
                        const CVector3D& heading = CVector3D(0, 0, 1))
    {
        CBaseEntity* pEntity = new CBaseEntity(); // the world deletes it
        pEntity->name = pszName;
        pEntity->position = pEntity->renderedPosition = at;
        pEntity->facing = facing;
        pEntity->heading = heading;
        world->AddEntity(pEntity);
        return pEntity;
    }

    // Makes a sequence current at a given shot without running its script. The camera flag is
    // always raised here, so a test that needs it down must lower it on the returned sequence
    // before the next Frame.
    CTimeLine* Play(ETimeLine id, int number)
    {
        CTimeLine* pSequence = CTimeLineManager::GetInstance()->Get(id);
        pSequence->m_shotNumber = number;
        pSequence->m_cameraFlag = true;
        CTimeLineManager::GetInstance()->SetCurrent(pSequence);
        return pSequence;
    }

    // Call this before each measured frame, since the camera writes both poses and the next blend
    // would otherwise start from the last result. Shake time is cleared too, so no leftover shake
    // takes part in the comparison.
    void ResetPoses()
    {
        device->position = DEVICE_AT;
        device->direction = DEVICE_VIEW;
        camera->position = STORED_AT;
        camera->direction = STORED_VIEW;
        camera->shakeTime = 0.0f;
    }

    // One camera frame of 1/30 s at the time scale; h is what the shots see.
    float Frame(float timeScale)
    {
        world->timeScale = timeScale;
        camera->Update(1.0f / 30.0f);
        return (1.0f / 30.0f) * timeScale;
    }

    // Declared first, so the harness exists before the raw pointers below are filled in SetUp and
    // is destroyed after TearDown has used them. None of those pointers owns its object.
    CGameHarness game;
    CScenario* floor = nullptr;
    CGameCamera* camera = nullptr;
    CGameWorld* world = nullptr;
    CFakeCamera* device = nullptr;
};
} // namespace

// Runs each row twice from the same starting poses. The first, very long frame checks the targets
// alone; the second, ordinary frame checks the rates and the starting pose, which the first cannot
// show because its blends are complete.
TEST_F(CameraShotsTest, EveryShotRowPlacesItsEyeAimsAtItsLookAndBlendsAtItsRates)
{
    const CVector3D P = PLAYER_AT, F = PLAYER_FACING;
    // Halfway between player and Dick: (10, 0, 20) and (-30, 0, 60) give (-10, 0, 40).
    const CVector3D mid7 = (P + DICK_AT) * 0.5f;
    // Halfway between agent and player, (130, 0, -40).
    const CVector3D agentMid = (AGENT_AT + P) * 0.5f;
    // HelicopterHit shot 1 both looks at this point and measures its eye from it: 200 units away,
    // along the line towards (100, 360, -488).
    const CVector3D hitLook(-20, 30, -138);
    // Entries built from P or an anchor follow that entity, so changing an anchor constant moves
    // the expectation too; plain triples are fixed world points and do not.
    const std::vector<STShotCase> cases = {
        {ETimeLine::Initial, -1, P + CVector3D(-80, 120, -60), P + CVector3D(20, 0, -10), 0, 0,
         EHow::Cut, false, 1},
        {ETimeLine::Fred,
         -1,
         {-200, 300, -300},
         {-100, 0, -150},
         0.5f,
         0.5f,
         EHow::AimedAfter,
         false},
        {ETimeLine::OrrinWarnsDick, 1, DICK_AT + CVector3D(0, 140, -120),
         DICK_AT + DICK_HEADING * 2.0f, 0, 0, EHow::Cut, false, 1},
        {ETimeLine::OrrinWarnsDick, 2, DICK_AT + CVector3D(-20, 140, -120),
         DICK_SHOWN + DICK_HEADING * 4.0f, 4, 2, EHow::Smooth, true},
        {ETimeLine::OrrinWarnsDick, 3, DICK_AT + CVector3D(20, 140, -120), mid7, 4, 2, EHow::Smooth,
         true},
        {ETimeLine::OrrinWarnsDick, 4, WARN_ZOMBIE_AT + CVector3D(150, 80, 0),
         P + CVector3D(0, -70, 0), 2, 2, EHow::AimedAfter, false},
        {ETimeLine::OrrinWarnsDick, 7, CVector3D(-340, 118, -70), mid7 + CVector3D(0, -10, 50), 0,
         0, EHow::Cut, false, 2, CVector3D(-340, 120, -70)},
        {ETimeLine::OrrinWarnsDick,
         8,
         {250, 300, -800},
         {-80, -350, 0},
         5,
         5,
         EHow::AimedAfter,
         false,
         0,
         std::nullopt,
         5.0f},
        {ETimeLine::OrrinWarnsDick, 9, CVector3D(-400, 118, -70), mid7 + CVector3D(0, -10, 50), 0,
         0, EHow::Cut, false, 2, CVector3D(-400, 120, -70)},
        {ETimeLine::OrrinWarnsDick,
         10,
         {-340, 120, -70},
         mid7 + CVector3D(0, -10, 50),
         1,
         1,
         EHow::Smooth,
         true,
         0,
         STORED_AT},
        {ETimeLine::OrrinWarnsDick,
         11,
         {-340, 120, -70},
         mid7 + CVector3D(0, -10, 10),
         1,
         1,
         EHow::Smooth,
         true,
         0,
         STORED_AT},
        // Dick has no model and no action: his head is the origin and his frame 0.
        {ETimeLine::OrrinWarnsDick, 12, {0, 45, -85}, {0, 0, 0}, 5, 5, EHow::Smooth, false},
        {ETimeLine::OrrinWarnsDick, 13, CVector3D(-330, 119.85f, -140), mid7, 2, 2,
         EHow::AimedAfter, false, 1},
        {ETimeLine::BuildingExplodes,
         0,
         {-200, 900, -700},
         {0, -500, 100},
         4,
         5,
         EHow::Smooth,
         false},
        {ETimeLine::BuildingExplodes,
         1,
         {-500, 1000, -700},
         {0, 1500, 100},
         0.75f,
         0.5f,
         EHow::Smooth,
         false},
        {ETimeLine::ZombiesAppearInRoof, 0, P + CVector3D(-80, 150, -180),
         P + F * 30.0f - CVector3D(0, 20, 0), 2, 2, EHow::Smooth, false},
        {ETimeLine::ZombiesAppearInRoof,
         1,
         P + CVector3D(-60, 160, -190),
         {300, -120, 10},
         0.5f,
         4,
         EHow::Smooth,
         false},
        {ETimeLine::ZombiesAppearInRoof, 2, STORED_AT, P + F * 20.0f, 0, 2, EHow::DirectionOnly,
         false, 0, STORED_AT},
        {ETimeLine::ZombiesAppearInRoof,
         3,
         {-70, 180, -180},
         {-210, -30, -50},
         0.2f,
         0.2f,
         EHow::Smooth,
         false},
        {ETimeLine::ZombiesAppearInRoof,
         4,
         {-50, 120, 60},
         {170, -100, 220},
         2,
         4,
         EHow::Smooth,
         false},
        {ETimeLine::ZombiesAppearInRoof,
         5,
         {40, 80, 120},
         {170, -60, 250},
         4,
         4,
         EHow::Smooth,
         false},
        {ETimeLine::ZombiesAppearInRoof, 6, {-20, 80, -40}, {7, 30, 54}, 0, 0, EHow::Cut, false},
        {ETimeLine::ZombiesAppearInRoof, 7, {7, 30, 5}, {7, 30, 54}, 4, 4, EHow::Smooth, false},
        {ETimeLine::ZombiesAppearInRoof,
         8,
         {0, 200, -500},
         {0, -60, 300},
         4,
         2,
         EHow::Smooth,
         false},
        {ETimeLine::HelicopterHit, 1, hitLook + Norm(CVector3D(100, 360, -488) - hitLook) * 200.0f,
         hitLook, 5, 2, EHow::Smooth, true, 0, std::nullopt, 1.0f},
        {ETimeLine::HelicopterHit, 2, P + Norm(CVector3D(-80, 260, -438) - P) * 200.0f, P, 5, 2,
         EHow::Smooth, true, 0, std::nullopt, 1.0f},
        {ETimeLine::ConvinceBrad,
         0,
         {180, 140, -120},
         {135, -20, 40},
         0.5f,
         1,
         EHow::Smooth,
         true,
         1},
        {ETimeLine::ConvinceBrad, 1, {250, 100, -80}, {350, -100, 100}, 1, 1, EHow::Smooth, true},
        {ETimeLine::ConvinceBrad, 2, {210, 120, -100}, {320, -100, 100}, 2, 2, EHow::Smooth, true},
        {ETimeLine::KillBradZombie,
         -1,
         P + CVector3D(50, 120, -40),
         {100, 20, 20},
         1,
         1,
         EHow::Smooth,
         false},
        {ETimeLine::AgentsZombieAmbush,
         1,
         {26, 120, -250},
         {149, -20, -153},
         3,
         3,
         EHow::Smooth,
         false},
        {ETimeLine::AgentsZombieAmbush,
         2,
         {220, 150, -270},
         {-80, -60, -136},
         2,
         5,
         EHow::Smooth,
         false},
        {ETimeLine::AgentsZombieAmbush, 3, AMBUSH_AT + CVector3D(-60, 100, -80),
         AMBUSH_AT + AMBUSH_FACING * 5.0f, 5, 4, EHow::Smooth, false},
        {ETimeLine::AgentsZombieAmbush,
         4,
         {250, 80, -60},
         {155, -10, -161},
         0,
         0,
         EHow::Cut,
         false},
        {ETimeLine::AgentsZombieAmbush,
         5,
         {0, 120, -250},
         {180, -20, -153},
         0,
         0,
         EHow::Cut,
         false},
        {ETimeLine::AgentsZombieAmbush, 6, P + CVector3D(30, 100, -100), P + F * 5.0f, 4, 4,
         EHow::Smooth, false},
        {ETimeLine::DickHeadEscapes, 1, {120, 120, -120}, {181, 0, -23}, 1, 1, EHow::Smooth, true},
        {ETimeLine::DickHeadEscapes,
         2,
         CVector3D(120, 150, -128.75f),
         {250, -60, 112},
         2,
         2,
         EHow::Smooth,
         true,
         1,
         CVector3D(120, 150, -130)},
        {ETimeLine::PickDynamite, -1, P + CVector3D(0, 10, 0) + CVector3D(-120, 120, -80),
         P + CVector3D(0, 10, 0), 1, 1, EHow::Smooth, false},
        {ETimeLine::FirstAgent, 2, {272, 170, -119}, {-47, -90, 114}, 4, 4, EHow::Smooth, false},
        {ETimeLine::FirstAgent, 3, P + CVector3D(30, 120, 90), agentMid, 4, 4, EHow::Smooth, false,
         1},
        {ETimeLine::FirstAgent, 4, ARNOLD_AT + CVector3D(50, 100, -120),
         ARNOLD_AT + CVector3D(-40, -10, 10), 0, 0, EHow::Cut, false, 1, std::nullopt, 1.0f},
        {ETimeLine::FirstAgent, 5, P + CVector3D(30, 120, 90), agentMid, 0, 0, EHow::Cut, false, 1},
        {ETimeLine::FirstAgent, 6, {200, 130, -80}, {-7, -70, 54}, 0, 0, EHow::Cut, false},
        // The agent has no model: his left hand is at the origin.
        {ETimeLine::FirstAgent,
         7,
         AGENT_AT + CVector3D(20, 80, 80),
         {0, 0, 0},
         4,
         4,
         EHow::Smooth,
         false,
         5},
        {ETimeLine::FirstAgent, 8, AGENT_AT + CVector3D(30, 100, 100),
         AGENT_AT + AGENT_FACING * 40.0f + CVector3D(0, 20, 0), 4, 4, EHow::Smooth, false, 1},
        {ETimeLine::StealthTuto, -1, P + CVector3D(20, 90, 100), AGENT_AT + CVector3D(0, -60, 0), 4,
         4, EHow::Smooth, false},
        {ETimeLine::ZombieFire, 2, {200, 60, -30}, {250, -20, 56}, 10, 10, EHow::Smooth, false},
        {ETimeLine::ZombieFire, 3, {180, 100, -70}, {232, -10, 20}, 5, 5, EHow::Smooth, false},
        {ETimeLine::BlockWindow,
         1,
         {-245, 100, -400},
         {-255, -30, -300},
         4,
         4,
         EHow::Smooth,
         false},
        {ETimeLine::BlockWindow,
         2,
         {-200, 120, -480},
         {-255, -20, -300},
         3,
         2,
         EHow::Smooth,
         false},
        {ETimeLine::BlockWindow,
         3,
         {-220, 160, -410},
         {P.x - 40, -200, -250},
         4,
         4,
         EHow::Smooth,
         false,
         1},
        {ETimeLine::BlockWindow,
         4,
         {-220, 140, -410},
         {P.x, -100, -250},
         1,
         1,
         EHow::Smooth,
         false,
         1},
        {ETimeLine::BlockWindow,
         6,
         {-220, 140, -410},
         {P.x, -100, -250},
         1,
         1,
         EHow::Smooth,
         false,
         1},
        {ETimeLine::FinalStealth, 1, {30, 120, 4.25f}, {-100, -50, 170}, 0, 0, EHow::Cut, false, 1},
        {ETimeLine::FinalStealth,
         2,
         {-100, 160, -240},
         P + CVector3D(0, -60, 0),
         4,
         2,
         EHow::Smooth,
         false,
         1},
        {ETimeLine::AgentsArrive,
         1,
         CVector3D(-50, 150, -518.75f),
         {-200, -200, 40},
         0,
         0,
         EHow::Cut,
         false,
         1,
         CVector3D(-50, 150, -520)},
        {ETimeLine::AgentsArrive, 2, P + CVector3D(-70, 80, -80), P + CVector3D(0, 0, 40), 0, 0,
         EHow::Cut, false},
        {ETimeLine::Final, 0, {-180, 120, 185}, {-60, -30, 300}, 0, 0, EHow::Cut, false, 1},
        {ETimeLine::Final, 1, P + CVector3D(-60, 120, -70), P + CVector3D(20, 0, -10), 2, 2,
         EHow::Smooth, true},
        {ETimeLine::Final, 2, {-300, 500, -400}, {0, -100, 0}, 0.5f, 0.5f, EHow::Smooth, true},
    };

    for (const STShotCase& c : cases)
    {
        const std::string what =
            std::to_string(static_cast<int>(c.sequence)) + "/" + std::to_string(c.number);
        // Called once per row, so the second frame runs with the shot already under way; only the
        // poses, rates and phase are put back between the two.
        Play(c.sequence, c.number);
        // A time scale so large that every blend arrives: the frame shows E and L themselves;
        // then a plain 1/30 s frame shows the rates.
        for (const float timeScale : {1000.0f, 1.0f})
        {
            ResetPoses();
            // Starts from 0.5 because no row expects that value afterwards, so a shot that fails
            // to set its rate is noticed.
            camera->positionRate = camera->directionRate = 0.5f;
            // Either 33.3 or 0.033 seconds. At 33.3 even the slowest blend, 0.2, reaches a
            // fraction of 6.7 and is clamped to full arrival.
            const float h = (1.0f / 30.0f) * timeScale;
            // With a rate of 5 and the long frame the phase starts at about -166.7, and the shot's
            // own step brings it back to 0.
            camera->sequenceSwayPhase = -h * c.phaseRate; // 0 once the shot has moved it
            const int directionsSent = device->setDirectionCount;
            // This call runs the frame. The exact comparison holds because Frame computes its
            // result with the same expression as h.
            EXPECT_EQ(Frame(timeScale), h);
            // Exactly one direction must be sent, which shows that a single shot or framing drove
            // the camera in this frame.
            EXPECT_EQ(device->setDirectionCount, directionsSent + 1) << what;

            const CVector3D fromAt = c.stored ? STORED_AT : DEVICE_AT;
            const CVector3D fromView = c.stored ? STORED_VIEW : DEVICE_VIEW;
            // With a Cut this is the final view; for AimedAfter it is replaced, since the aim
            // there starts from the blended position.
            const CVector3D aim = Norm(c.look - c.aimFrom.value_or(c.eye));
            CVector3D at = c.eye, view = aim;
            switch (c.how)
            {
            case EHow::Cut:
                break;
            case EHow::Smooth:
                // ZombieFire shot 2 has rate 10, so an ordinary frame covers a third of the way: x
                // goes from 5 towards 200 and reaches 70.
                at = Lerp(fromAt, c.eye, c.kp * h);
                view = Lerp(fromView, aim, c.kd * h);
                break;
            case EHow::DirectionOnly:
                // The position stays at the row's eye, which is STORED_AT for this kind, so the
                // device must be moved there from DEVICE_AT.
                view = Lerp(fromView, aim, c.kd * h);
                break;
            case EHow::AimedAfter:
                at = Lerp(fromAt, c.eye, c.kp * h);
                // Uses the new position, not the eye. In Fred's ordinary frame x has only moved
                // from 5 to about 1.58, so aiming from -200 would give a different view. The blend
                // is normalised again here, unlike in the Smooth case.
                view = Norm(Lerp(fromView, Norm(c.look - at), c.kd * h));
                break;
            }
            const std::string label = what + (timeScale > 1.0f ? " arrived" : " one frame");
            ExpectNear(device->position, at, label + " position");
            ExpectNear(device->direction, view, label + " direction");
            // The stored pose must follow the device, because shots with stored set start their
            // next blend from it.
            ExpectNear(camera->position, at, label + " stored position");
            if (c.positionRateAfter)
            {
                EXPECT_EQ(camera->positionRate, *c.positionRateAfter) << what;
            }
        }
    }
}

// Tells the two outcomes apart by whether a direction reaches the device: a frozen camera sends
// none, while the follow framing sends one. For the follow cases only that is checked, not the
// framing's pose.
TEST_F(CameraShotsTest, SomeNumbersFreezeTheCameraOthersHandItToTheFollowFraming)
{
    struct STCase
    {
        ETimeLine sequence;
        int number;
        bool frozen;
    };
    const STCase cases[] = {
        {ETimeLine::OrrinWarnsDick, 5, true},       {ETimeLine::OrrinWarnsDick, 6, true},
        {ETimeLine::OrrinWarnsDick, 14, true},      {ETimeLine::AgentsArrive, 0, true},
        {ETimeLine::AgentsArrive, 3, false},        {ETimeLine::BlockWindow, 5, false},
        {ETimeLine::ConvinceBrad, 3, true},         {ETimeLine::HelicopterHit, 3, true},
        {ETimeLine::BuildingExplodes, 2, true},     {ETimeLine::Final, 3, true},
        {ETimeLine::ZombieFire, 1, false},          {ETimeLine::FirstAgent, 1, false},
        {ETimeLine::ZombiesAppearInRoof, 9, false}, {ETimeLine::Intro, 0, false},
    };
    for (const STCase& c : cases)
    {
        Play(c.sequence, c.number);
        for (int frame = 0; frame < 3; ++frame) // for as long as the number stays
        {
            ResetPoses();
            const int directionsSent = device->setDirectionCount;
            Frame(1.0f);
            const std::string what =
                std::to_string(static_cast<int>(c.sequence)) + "/" + std::to_string(c.number);
            // Compares two truth values, so it fails both when a frozen shot sends a direction and
            // when a follow case sends none.
            EXPECT_EQ(device->setDirectionCount == directionsSent, c.frozen) << what;
            if (c.frozen)
            {
                // The stored pose differs from DEVICE_AT, so this also catches a frozen shot that
                // copies the stored pose to the device.
                EXPECT_EQ(device->position, DEVICE_AT) << what;
            }
        }
    }
}

// Runs each case with a long frame and decides whether the shot ran by whether the device ended on
// its eye position.
TEST_F(CameraShotsTest, FlagShotsAndTakeDickHeadOutNeedTheirConditions)
{
    CBaseEntity* pDickhead = Anchor("DICKHEAD", CVector3D(-60, 0, 0));
    world->RegisterPendingEntities();
    camera->focusName = "DICKHEAD";
    // The offset from the focused entity at (-60, 0, 0) gives (-10, 80, -80).
    const CVector3D eye = pDickhead->position + CVector3D(50, 80, -80);
    struct STCase
    {
        ETimeLine sequence;
        const char* typeName;
        bool flag;
        bool shot;
    };
    for (const STCase& c :
         {STCase{ETimeLine::TakeDickHeadOut, "DickHead", true, true},
          STCase{ETimeLine::TakeDickHeadOut, "zombie_final", true, false},
          STCase{ETimeLine::Fred, "", true, true}, STCase{ETimeLine::Fred, "", false, false},
          STCase{ETimeLine::KillBradZombie, "", false, false}})
    {
        pDickhead->typeName = c.typeName;
        // The flag is set after Play because Play raises it.
        Play(c.sequence, 0)->m_cameraFlag = c.flag;
        ResetPoses();
        Frame(1000.0f);
        const CVector3D expected = c.sequence == ETimeLine::Fred ? CVector3D(-200, 300, -300) : eye;
        // Only x and z are compared; height is left out.
        const bool bShot = std::fabs(device->position.x - expected.x) < 1e-3f &&
                           std::fabs(device->position.z - expected.z) < 1e-3f;
        EXPECT_EQ(bShot, c.shot) << static_cast<int>(c.sequence) << " " << c.typeName;
    }
}

// The dolly outlives the sequence, so the test cannot assume a starting value. It works the value
// out from the first frame and checks later frames relative to that.
TEST_F(CameraShotsTest, TheZombiesKillBradDollyKeepsGoingWhenTheSequencePlaysAgain)
{
    CBaseEntity* pZombie = Anchor("BRADZOMBIE", CVector3D(0, 0, 0));
    pZombie->kind = EEntityKind::Zombie;
    world->RegisterPendingEntities();
    camera->focusName = "BRADZOMBIE";
    // The dolly before a frame, from where that frame puts the eye and aims.
    const auto dollyOf = [&]()
    {
        if (device->position.x < 150.0f - 1e-3f)
            return device->position.x - 30.0f;
        // E = (150, 150, -70) and L = (200 + g, -50, 32): D is along (50 + g, -200, 102).
        return -200.0f * device->direction.x / device->direction.y - 50.0f;
    };
    Play(ETimeLine::ZombiesKillBrad, 0);
    // The step is about 33.3 seconds, so at 22 units per second each long frame adds about 733 and
    // carries the dolly well past the eye's limit.
    const float h = Frame(1000.0f);
    const float first = dollyOf();
    Frame(1000.0f);
    EXPECT_NEAR(device->position.x, 150.0f, 1e-3f);
    EXPECT_NEAR(dollyOf(), first + 22.0f * h, 0.5f);

    // Over, then played again: the dolly goes on from where it stopped.
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    // A frame with no sequence playing must not advance the dolly. At 22 per second it would add
    // about 0.73, more than the 0.5 allowed below.
    Frame(1.0f);
    Play(ETimeLine::ZombiesKillBrad, 0);
    Frame(1000.0f);
    EXPECT_NEAR(device->position.x, 150.0f, 1e-3f);
    // Two steps, not three: each reading gives the dolly before its own frame, so the frame just
    // run is not yet counted.
    EXPECT_NEAR(dollyOf(), first + 44.0f * h, 0.5f);

    // The player is never its subject: the follow framing runs.
    camera->focusName = "";
    // Moves the device off x = 150, where the last dolly frame left it, so the check below does
    // not start from the value it rules out.
    ResetPoses();
    Frame(1000.0f);
    EXPECT_NE(device->position.x, 150.0f);
}

// Covers shots that depend on the focused entity as well as the number. HelicopterArnold appears
// twice with the same number, and its framing, sway rate and position rate all change when the
// focus moves from the player to the helicopter.
TEST_F(CameraShotsTest, TheShotsWithRoutinesOfTheirOwnFrameTheirSubject)
{
    CBaseEntity* pHelicopter = world->FindEntity("HELICOPTER", false);
    // Anchor does not set a kind, so it is given here before any case focuses on this entity.
    pHelicopter->kind = EEntityKind::Helicopter;
    struct STCase
    {
        ETimeLine sequence;
        // An empty name leaves the player as the subject, which is why those rows are written
        // relative to P.
        const char* focus;
        CVector3D eye, look;
        float phaseRate;
        float positionRateAfter;
    };
    const CVector3D P = PLAYER_AT, A = ARNOLD_AT, H = HELICOPTER_AT;
    const STCase cases[] = {
        {ETimeLine::HelicopterHit, "", P + CVector3D(100, 350, -400), P + CVector3D(0, 0, -50), 0,
         4},
        {ETimeLine::HelicopterArnold, "", P + CVector3D(50, 95, -120), P + CVector3D(-40, -10, 15),
         1, 0.8f},
        {ETimeLine::HelicopterArnold, "HELICOPTER", H + CVector3D(100, 370, -370),
         H + CVector3D(0, 0, -60), 5, 5},
        {ETimeLine::JumpToHelicopter, "ARNOLD_RIZADI", A + CVector3D(0, 150, -300),
         A + CVector3D(0, -150, 100), 0, 0.5f},
    };
    for (const STCase& c : cases)
    {
        camera->focusName = c.focus;
        Play(c.sequence, 0);
        ResetPoses();
        camera->positionRate = camera->directionRate = 0.5f;
        // Same device as in the row test: the phase starts one long step behind, so it is about 0
        // once the shot has advanced it.
        camera->sequenceSwayPhase = -(1000.0f / 30.0f) * c.phaseRate;
        Frame(1000.0f);
        const std::string what = std::to_string(static_cast<int>(c.sequence)) + " " + c.focus;
        ExpectNear(device->position, c.eye, what + " position");
        // Both sides are normalised, so only where the camera points is compared, not the length
        // of what the device received.
        ExpectNear(Norm(device->direction), Norm(c.look - c.eye), what + " direction");
        // The starting rate was 0.5, so the 4, 0.8 and 5 rows show the shot setting its own, while
        // JumpToHelicopter must end at 0.5.
        EXPECT_EQ(camera->positionRate, c.positionRateAfter) << what;
    }
}
