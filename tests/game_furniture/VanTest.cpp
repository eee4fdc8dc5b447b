// The agents' van: the length of a drive at two frame rates, the engine loop and its stop,
// the arrival's actions, sounds and smoke, the callback run once, a second drive, and the
// parked van that follows its position at once.
#include "FurnitureTestKit.h"

#include "props/Vehicles.h"
#include "shared/Functor.h"

#include <V7R/RenderValues.h>

#include <cmath>
#include <functional>
#include <utility>

namespace
{
// Runs the test's check at every call.
class CArrivalCall : public IFunctor
{
  public:
    explicit CArrivalCall(std::function<void()> check) : m_Check(std::move(check)) {}
    void Invoke() override { m_Check(); }
    void Call() override { Invoke(); }

  private:
    std::function<void()> m_Check;
};

class Van : public FurnitureTest
{
  protected:
    void SetUp() override
    {
        FurnitureTest::SetUp();
        for (const char* name : {"move", "brake", "open", "relaxopen", "close", "relaxclosed"})
            device.modelAnimationEnds[name] = 0.3f;
        StartSound({"vanloop", "vanbrake", "vandooropen"});
        van = Make<CVan>("van", "VAN", CVector3D(0, 0, -300));
    }
    // Counts its calls and notes what the van had done by the first one.
    IFunctor* NewCall()
    {
        return new CArrivalCall(
            [this]
            {
                if (calls++ > 0)
                    return;
                brakingAtCall = van->actions && van->actions->IsPlaying("brake");
                smokeAtCall = Smokes() == 3;
                van->LocalToWorld(smokeAtArrival, CVector3D(18, 0, 80));
            });
    }
    int Smokes()
    {
        int count = 0;
        for (const auto& e : device.fxManager.created)
            count += e.type == EFFECT_SMOKE_TRAIL ? 1 : 0;
        return count;
    }
    // Frames until the van has arrived.
    int DriveFrames(float dt)
    {
        int frames = 0;
        for (; van->driveState == CVan::DRIVING && frames < 1000; ++frames)
            van->Update(dt);
        return frames;
    }

    CVan* van = nullptr;
    int calls = 0;
    bool brakingAtCall = false;
    bool smokeAtCall = false;
    CVector3D smokeAtArrival;
};
} // namespace

TEST_F(Van, ADriveLastsTwoAndAHalfSecondsAtAnyFrameRateAndEndsExactlyAtItsEnd)
{
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f})
    {
        SCOPED_TRACE(dt);
        van->DriveTo(CVector3D(100, 0, 0), nullptr);
        EXPECT_EQ(van->driveProgress, 0.0f);
        const int frames = DriveFrames(dt);
        EXPECT_NEAR(static_cast<float>(frames) * dt, 2.5f, dt * 1.01f);
        EXPECT_EQ(van->driveProgress, 1.0f);
        EXPECT_EQ(van->driveState, CVan::ARRIVED);
        // It stands where the curve was a step before its end; arrived, nothing moves it.
        EXPECT_LT(CVector3D::SqrDist(van->position, CVector3D(100, 0, 0)), 100.0f);
        const CVector3D arrived = van->position;
        van->Update(dt);
        ExpectNear(van->position, arrived);
        van->SetPositionNow(CVector3D(0, 0, -300));
    }
}

TEST_F(Van, ItBrakesOpensAndCallsBackOnceInTheArrivalUpdate)
{
    EXPECT_TRUE(van->actions->IsPlaying("relaxclosed"));
    van->DriveTo(CVector3D(100, 0, 0), NewCall());
    EXPECT_TRUE(van->actions->IsPlaying("move"));
    const int32_t engine = van->engineSource;
    ASSERT_NE(engine, -1);
    EXPECT_TRUE(Playing(engine));
    const int sources = Sources();
    DriveFrames(1.0f / 30.0f);

    EXPECT_FALSE(Playing(engine));
    EXPECT_EQ(van->engineSource, -1);
    EXPECT_EQ(Sources(), sources + 1); // "vanbrake"
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(brakingAtCall);
    EXPECT_TRUE(smokeAtCall);
    EXPECT_EQ(van->onArrival, nullptr);
    ASSERT_EQ(Smokes(), 3);
    // Below the van's rear corner (its model still easing in), stepping 5 along -x.
    const float scales[] = {0.5f, 0.5f, 0.75f};
    const float offsets[] = {0, 5, 10};
    const CVector3D first = device.fxManager.created[0].position;
    EXPECT_LT(CVector3D::SqrDist(first, smokeAtArrival - CVector3D(0, 10, 0)), 5.0f * 5.0f);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(device.fxManager.created[i].type, EFFECT_SMOKE_TRAIL);
        ExpectNear(device.fxManager.created[i].position, first - CVector3D(offsets[i], 0, 0));
        EXPECT_FLOAT_EQ(device.fxManager.created[i].scale, scales[i]);
    }

    // "brake" runs into "open" with its door sound, then into the open rest.
    for (int f = 0; f < 12 && !van->actions->IsPlaying("open"); ++f)
        van->Update(1.0f / 30.0f);
    EXPECT_TRUE(van->actions->IsPlaying("open"));
    EXPECT_EQ(Sources(), sources + 2);
    for (int f = 0; f < 30; ++f)
        van->Update(1.0f / 30.0f);
    EXPECT_TRUE(van->actions->IsPlaying("relaxopen"));
    EXPECT_EQ(calls, 1) << "never again";
    EXPECT_EQ(Sources(), sources + 2);
}

TEST_F(Van, ASecondDriveStartsFromWhereItStandsWithANewLoopAndCallback)
{
    van->DriveTo(CVector3D(100, 0, 0), NewCall());
    DriveFrames(1.0f / 30.0f);
    const CVector3D stood = van->position;
    van->DriveTo(CVector3D(100, 0, 200), NewCall());
    ExpectNear(van->driveStart, stood);
    ExpectNear(van->driveControl, CVector3D(stood.x, stood.y, 100));
    EXPECT_EQ(van->driveProgress, 0.0f);
    EXPECT_TRUE(Playing(van->engineSource));
    const int32_t second = van->engineSource;
    // Called again before it arrived, the running loop stops and the old callback goes.
    van->Update(1.0f / 30.0f);
    van->DriveTo(CVector3D(100, 0, 300), NewCall());
    EXPECT_FALSE(Playing(second));
    DriveFrames(1.0f / 30.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(Van, ItNeverBreaksAndParkedItsModelFollowsItsPositionAtOnce)
{
    EXPECT_EQ(van->kind, EEntityKind::Van);
    EXPECT_FLOAT_EQ(van->health, 1000.0f);
    const int pending = world->pendingEntities.GetCount();
    van->BreakIntoPieces();
    EXPECT_EQ(world->pendingEntities.GetCount(), pending);
    EXPECT_FALSE(van->killed);

    van->position = CVector3D(40, 0, 12);
    van->Update(1.0f / 30.0f);
    ExpectNear(ModelOf(van)->position, CVector3D(40, 0, 12));
    EXPECT_TRUE(ModelOf(van)->shadowCaster);
    EXPECT_FALSE(ModelOf(van)->staticShadowCaster);
}
