/*
 * Looking through a surveillance camera: the blinking caption, the comment said once per
 * floor, the hint on the very first view, spotting Mr. Dick, and the player's A and B.
 */
#include "../game_hazards/HazardTestKit.h"
#include "props/Machines.h"
#include "props/TVCamera.h"

#include <string>

namespace
{
class SurveillanceView : public HazardTest
{
  protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        world->currentScenario = &floor;
        CGameStateManager* story = CGameStateManager::GetInstance();
        for (bool& heard : story->m_cameraCommentHeard)
            heard = false;
        story->m_dickSeenOnCamera = false;
    }
    void TearDown() override
    {
        world->currentScenario = nullptr;
        world->nextFloorRequest = "";
        HazardTest::TearDown();
    }
    // Watches the camera of that floor file for that long, the current floor being it.
    CTVCamera& Watch(const char* floorFile, int floorIndex, float seconds)
    {
        floor.name = floorFile;
        floor.floorIndex = floorIndex;
        camera.Set(floorFile, CVector3D(0, 100, 0), CVector3D(0, 0, 10));
        for (float t = 0.0f; t < seconds; t += FRAME)
            camera.UpdateView(FRAME);
        return camera;
    }
    CTVCamera camera;
};
} // namespace

TEST_F(SurveillanceView, TheCaptionIsGreenOverFourBlackCopiesWithABlinkingCursor)
{
    game.device.printed.clear();
    Watch("floor3.ssd", 3, FRAME / 2);
    ASSERT_EQ(game.device.printed.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game.device.printed[i].g, 0.0f);
    const auto& caption = game.device.printed[4];
    EXPECT_EQ(caption.text, "FLOOR 02 CAMERA_");
    EXPECT_FLOAT_EQ(caption.g, 1.0f);
    EXPECT_FLOAT_EQ(caption.r, 0.0f);
    EXPECT_FLOAT_EQ(caption.a, 0.8f);
    EXPECT_FLOAT_EQ(caption.scale, 1.5f);
    camera.viewTime = 0.2f;
    game.device.printed.clear();
    camera.UpdateView(0.0f);
    EXPECT_EQ(game.device.printed.back().text, "FLOOR 02 CAMERA") << "the cursor's off half";
}

TEST_F(SurveillanceView, EachFloorsCommentIsSaidOnce)
{
    struct Case
    {
        const char* floorFile;
        int floorIndex;
        int state;
        const char* comment; // "": none
    } cases[] = {
        {"floor3.ssd", 3, 10, "What a mess..."},
        {"floor1.ssd", 1, 10, ""},
        {"floor5.ssd", 5, 10, ""},
        {"floor0.ssd", 0, 10,
         "Mmmmh... this is the main computer.|I must access it to unseal the exit doors!"},
        {"floor0.ssd", 0, 17, "Mmmmh... this is the main computer."},
        {"floor4.ssd", 4, 36, ""},
    };
    CGameStateManager* story = CGameStateManager::GetInstance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.floorFile) + " " + std::to_string(c.state));
        for (bool& heard : story->m_cameraCommentHeard)
            heard = false;
        story->m_state = c.state;
        player->StopTalking();
        player->speech.text = "";
        camera.viewTime = camera.effectTime = 0.0f;
        Watch(c.floorFile, c.floorIndex, 0.4f);
        EXPECT_STREQ(player->speech.text.GetText(), "") << "not before half a second";
        Watch(c.floorFile, c.floorIndex, 0.3f);
        EXPECT_STREQ(player->speech.text.GetText(), c.comment);
        player->StopTalking();
        player->speech.text = "";
        camera.viewTime = 0.0f;
        Watch(c.floorFile, c.floorIndex, 1.0f);
        EXPECT_STREQ(player->speech.text.GetText(), "") << "once per game";
    }
}

TEST_F(SurveillanceView, SpottingMrDickMovesTheStoryOnButNeverBack)
{
    CGameStateManager* story = CGameStateManager::GetInstance();
    auto* pDick = PlaceCharacter("DICKZOMBIE", EEntityKind::Zombie, CVector3D(10, 0, 10));
    for (int state : {12, 20})
    {
        SCOPED_TRACE(state);
        story->m_state = state;
        story->m_dickSeenOnCamera = false;
        static_cast<CRecordingModel*>(pDick->model)->inFrustum = false;
        camera.viewTime = camera.effectTime = 0.0f;
        Watch("floor5.ssd", 5, 0.2f);
        EXPECT_FALSE(story->m_dickSeenOnCamera) << "out of view";
        static_cast<CRecordingModel*>(pDick->model)->inFrustum = true;
        Watch("floor5.ssd", 5, 0.2f);
        EXPECT_TRUE(story->m_dickSeenOnCamera);
        EXPECT_STREQ(player->speech.text.GetText(), "Mr. Dick is on the 4th floor!");
        EXPECT_EQ(story->m_state, state < 13 ? 13 : state);
        EXPECT_GT(camera.effectTime, 0.0f);
    }
    floor.RemoveEntity(pDick);
}

TEST_F(SurveillanceView, ShowingAFloorAsksForItThenFadesItIn)
{
    floor.name = "floor2.ssd";
    camera.Set("floor0.ssd", CVector3D(0, 100, 0), CVector3D(0, 0, 10));
    camera.ShowFloor();
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor0.ssd");
    world->nextFloorRequest = "";
    floor.name = "floor0.ssd";
    camera.ShowFloor();
    EXPECT_FLOAT_EQ(world->fadeTarget, 1.0f);
    EXPECT_TRUE(world->nextFloorRequest.GetLength() == 0);
}

TEST_F(SurveillanceView, TheDeskOffersItselfWithinReachAndStartsTheView)
{
    auto* pDesk = Place(std::make_unique<CTVSurveillance>(), "TESTDESK", CVector3D(0, 0, 0));
    pDesk->Activate();
    struct Case
    {
        CVector3D at;
        bool powerOff;
        bool offered;
    } cases[] = {{CVector3D(0, 0, 20), false, true},
                 {CVector3D(0, 0, 31), false, true},
                 {CVector3D(0, 0, 33), false, false},
                 {CVector3D(0, 0, 20), true, false}};
    for (const Case& c : cases)
    {
        CGameStateManager::GetInstance()->m_powerOff = c.powerOff;
        player->SetPositionNow(c.at);
        EXPECT_EQ(pDesk->CanInteract(), c.offered) << c.at.z;
    }
    CGameStateManager::GetInstance()->m_powerOff = false;
    player->SetPositionNow(CVector3D(0, 0, 20));
    pDesk->Interact();
    EXPECT_TRUE(player->watchingCameras);
    EXPECT_FLOAT_EQ(world->fadeTarget, 0.0f);
    player->watchingCameras = false;
}
