// Closable walls: the leaves' movements and the lock mesh through opening and closing, the
// closing delay while Orrin warns Dick, the sealed rule on activation, and a wall without
// leaves.
#include "BuildingTestKit.h"

#include "player/GameCamera.h"
#include "props/Walls.h"
#include "shared/maths/Polygon.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"

namespace
{
constexpr float FRAME = 1.0f / 30.0f;
const CVector3D AT(40.0f, 0.0f, -20.0f);

class ClosableWall : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        for (const char* type : {"exteriorwindow", "exteriordoor"})
            WriteModelPane(type, "lockobject.obj", -20, 20, 0, 43, 0);
        WriteModelPane("exteriorwindow", "windowframe.obj", -25, 25, 0, 43, 1.5f);
    }
    template <class T> T* MakeWall(const char* type)
    {
        T* pWall = Make<T>(type, type, AT);
        pWall->Activate();
        return pWall;
    }
    static bool LockCollides(const CClosableWall* pWall)
    {
        return pWall->lockPolygons.GetHead()->value->IsCollisionEnabled();
    }
    static float LeafX(const CClosableWall* pWall) { return pWall->firstLeaf->position.x; }
};
} // namespace

TEST_F(ClosableWall, MovementsRepeatedAreIgnoredAndAReversalStartsWhereTheLeavesAre)
{
    auto* pWindow = MakeWall<CExteriorWindow>("exteriorwindow");
    ASSERT_TRUE(pWindow->firstLeaf && pWindow->secondLeaf);
    ASSERT_EQ(pWindow->lockPolygons.GetCount(), 2);
    EXPECT_EQ(pWindow->state, EClosableWallState::Open);
    EXPECT_NEAR(LeafX(pWindow), AT.x - 19.0f, 1e-3f);

    pWindow->SetClosed();
    pWindow->Open();
    pWindow->Update(0.4f); // half of the 0.8 s opening
    EXPECT_NEAR(LeafX(pWindow), AT.x - 9.5f, 1e-3f);
    pWindow->Open(); // ignored: the opening keeps its time
    pWindow->Update(0.4f);
    EXPECT_EQ(pWindow->state, EClosableWallState::Open);
    EXPECT_NEAR(LeafX(pWindow), AT.x - 19.0f, 1e-3f);
    EXPECT_NEAR(pWindow->secondLeaf->position.x, AT.x + 19.0f, 1e-3f);

    // Closing from half-way open: three times as fast, from where the leaves are.
    pWindow->SetClosed();
    pWindow->Open();
    pWindow->Update(0.4f);
    pWindow->Close();
    EXPECT_EQ(pWindow->state, EClosableWallState::Closing);
    pWindow->Update(0.4f / 3.0f);
    EXPECT_NEAR(LeafX(pWindow), AT.x - 4.75f, 1e-3f);
    pWindow->Close(); // ignored
    pWindow->Update(0.4f / 3.0f + 0.001f);
    EXPECT_EQ(pWindow->state, EClosableWallState::Closed);
    EXPECT_NEAR(LeafX(pWindow), AT.x, 1e-3f);
}

TEST_F(ClosableWall, TheLockCollidesDuringAnOpeningWhileItsFractionIsBelowTheThreshold)
{
    struct Case
    {
        const char* type;
        float threshold;
        bool atQuarter, atThreeQuarters, whenOpen;
    };
    auto* pWindow = MakeWall<CExteriorWindow>("exteriorwindow");
    auto* pDoor = MakeWall<CExteriorDoor>("exteriordoor");
    for (const Case c : {Case{"exteriorwindow", 1.0f, true, true, false},
                         Case{"exteriordoor", 0.5f, true, false, false}})
    {
        CClosableWall* pWall = c.threshold == 1.0f ? static_cast<CClosableWall*>(pWindow) : pDoor;
        EXPECT_EQ(pWall->collisionThreshold, c.threshold);
        pWall->SetClosed();
        pWall->Update(FRAME);
        EXPECT_TRUE(LockCollides(pWall)) << c.type;
        pWall->Open();
        // The door sets its own opening time as it starts.
        const float duration = pWall->movementDuration;
        pWall->Update(0.25f * duration);
        EXPECT_EQ(LockCollides(pWall), c.atQuarter) << c.type;
        pWall->Update(0.5f * duration);
        EXPECT_EQ(LockCollides(pWall), c.atThreeQuarters) << c.type;
        pWall->Update(0.25f * duration);
        pWall->Update(FRAME);
        EXPECT_EQ(LockCollides(pWall), c.whenOpen) << c.type;
    }
}

TEST_F(ClosableWall, ClosingWhileOrrinWarnsDickWaitsByTheFloorOnceAndShakesTheCamera)
{
    floor.floorIndex = 3;
    auto* pWindow = MakeWall<CExteriorWindow>("exteriorwindow");
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    pTimeLines->RegisterAll();
    pTimeLines->SetCurrent(pTimeLines->Get(ETimeLine::OrrinWarnsDick));
    EXPECT_NEAR(pWindow->GetCloseDelay(), 1.95f, 1e-5f);

    pWindow->Close();
    for (int i = 0; i < 20; ++i) // 2.0 s: the wait is used up, nothing moved yet
        pWindow->Update(0.1f);
    EXPECT_NEAR(LeafX(pWindow), AT.x - 19.0f, 1e-3f);
    pWindow->Update(0.1f);
    EXPECT_GT(LeafX(pWindow), AT.x - 19.0f + 5.0f);

    // Closing takes a third of the 0.8 s, and the camera shakes when the leaves meet.
    CGameCamera* pCamera = CGameCamera::GetInstance();
    pCamera->shakeTime = 0.0f;
    pWindow->Update(0.8f / 3.0f);
    EXPECT_EQ(pWindow->state, EClosableWallState::Closed);
    EXPECT_EQ(pCamera->shakeAmplitude, 3.0f);
    EXPECT_EQ(pCamera->shakeTime, 0.25f);

    // The wait is spent: the next closing under the same delay moves in its first frame.
    pWindow->SetOpen();
    pWindow->Close();
    pWindow->Update(0.1f);
    EXPECT_GT(LeafX(pWindow), AT.x - 19.0f + 5.0f);

    // Outside the sequence there is no delay.
    pTimeLines->SetCurrent(nullptr);
    EXPECT_EQ(pWindow->GetCloseDelay(), 0.0f);
}

TEST_F(ClosableWall, ActivationAndDeactivationShutTheLeavesWhileTheBuildingIsSealed)
{
    auto* pDoor = MakeWall<CExteriorDoor>("exteriordoor");
    struct Case
    {
        int state;
        EClosableWallState expected;
        float leafX;
    };
    for (const Case c : {Case{10, EClosableWallState::Closed, AT.x},
                         Case{0, EClosableWallState::Open, AT.x - 19.0f}})
    {
        story->m_state = c.state;
        pDoor->Activate();
        EXPECT_EQ(pDoor->state, c.expected) << c.state;
        EXPECT_NEAR(LeafX(pDoor), c.leafX, 1e-3f) << c.state;
        pDoor->state = EClosableWallState::Opening;
        pDoor->Deactivate();
        EXPECT_EQ(pDoor->state, c.expected) << c.state;
        EXPECT_FALSE(ModelOf(pDoor)->inScene);
    }
}

TEST_F(ClosableWall, AWallWithoutLeavesUpdatesAsAPlainWall)
{
    auto* pWall = MakeWall<CClosableWall>("exteriorpanel");
    EXPECT_EQ(pWall->firstLeaf, nullptr);
    pWall->Close();
    story->m_emergencyLighting = true;
    pWall->Update(FRAME);
    pWall->Update(1.0f);
    EXPECT_EQ(pWall->state, EClosableWallState::Closing);
    EXPECT_EQ(device.triangles.size(), 4u); // still the exterior overlay
}
