// The application's start-up against the fake device and its frame: the time cap, the Steam
// pump, the mode switch after drawing, suspended rendering, and shutdown.
#include "app/ZombiesApp.h"

#include "FakeSteamClient.h"
#include "GameHarness.h"
#include "RecordingMode.h"
#include "app/GameModeNames.h"
#include "app/SteamManager.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "player/GameCamera.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

// Brings the application up on a fake device that logs its calls, then steps it frame by frame
// through the harness. The recording mode writes to the same log, so one list shows how updates,
// drawing and mode switches follow each other. A frame updates the current mode, draws, and only
// then applies a requested switch, so a new mode gets its first update one frame later. Shutdown
// destroys the world, so tests that go that far ask whether it exists before touching it.
TEST(AppInit, BringsTheGameUpOnTheDevice)
{
    CGameHarness game;
    EXPECT_FALSE(game.steamStarted); // no Steam client: tolerated
    const std::vector<std::string> expected = {"Init", "CreateTextureFont Textures/fontx2.tga",
                                               "CreateTextureFont Textures/font2x2.tga"};
    // Only the first three calls are compared; start-up may make more after them.
    EXPECT_EQ(std::vector<std::string>(game.device.calls.begin(), game.device.calls.begin() + 3),
              expected);
    ASSERT_EQ(game.device.lightManager.lights.size(), 1u);
    const CVector3D& light = game.device.lightManager.lights[0].direction;
    // 0.57735 is one divided by the square root of three, the size of each part of a unit vector
    // whose three parts are equal.
    EXPECT_NEAR(light.x, 0.57735f, 1e-5f);
    EXPECT_NEAR(light.y, -0.57735f, 1e-5f);
    EXPECT_EQ(game.device.lightManager.lights[0].diffuse[1], 0.9f);
    // This is one sixtieth of a second as a float, the shortest frame the timer allows.
    EXPECT_EQ(CTimer::GetInstance().m_fMinFrameTime, 0.016666668f);
    // The camera set's five cameras, then the game camera's, which is on top of set camera 4.
    ASSERT_EQ(game.device.cameras.size(), 6u);
    CFakeCamera* pGameCamera = game.device.cameras[5];
    EXPECT_EQ(pGameCamera->type, 0);
    EXPECT_EQ(pGameCamera->direction.z, 1.0f);
    EXPECT_EQ(CGameCamera::GetInstance()->deviceCamera, pGameCamera);
    EXPECT_EQ(game.device.cameraStack,
              (std::vector<CFakeCamera*>{game.device.cameras[4], pGameCamera}));
    EXPECT_EQ(CGameWorld::GetInstance()->renderDevice, &game.device);
}

TEST(AppInit, VolumesComeFromTheOptions)
{
    CGameHarness game; // no options file: the defaults
    EXPECT_EQ(CSoundManager::GetInstance()->GetVolume(), 1.0f);
    // The options hold volumes in tenths: the default music volume of 8 becomes 0.8, and the
    // default sound volume of 10 becomes 1.
    EXPECT_FLOAT_EQ(CMusicPlayer::GetInstance()->m_fVolume, 0.8f);
}

TEST(AppShutdown, TheMusicPlayerIsDeletedOnce)
{
    CGameHarness game;
    ASSERT_TRUE(CMusicPlayer::HasInstance());
    game.app.Shutdown(); // the world deletes it and clears its pointer
    EXPECT_FALSE(CMusicPlayer::HasInstance());
    CZombiesApp::DeleteMusicPlayer(); // the exit-time work then finds nothing to delete
    EXPECT_FALSE(CMusicPlayer::HasInstance());
}

TEST(AppInit, DeviceThatFailsToStartIsNotKept)
{
    CFakeRenderDevice device;
    // A result other than success makes the start fail; the application must then drop its device
    // pointer and ask for no fonts.
    device.initResult = 2;
    CZombiesApp app;
    EXPECT_FALSE(app.InitWithDevice(&device, nullptr));
    EXPECT_EQ(app.GetRenderDevice(), nullptr);
    EXPECT_EQ(device.Count("CreateTextureFont Textures/fontx2.tga"), 0);
}

class AppLoopTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Sharing the device's log puts the mode's calls and the drawing calls in one order. The
        // world takes ownership of the mode, so the fixture does not delete it.
        mode = new CRecordingMode("TESTMODE", &game.device.calls);
        CGameWorld::GetInstance()->gameModes.PushFront(mode);
        // Start-up calls are dropped, so each test compares only what its own frames did.
        game.device.calls.clear();
    }

    CGameHarness game;
    CRecordingMode* mode = nullptr;
};

TEST_F(AppLoopTest, RequestedModeBecomesCurrentAfterTheFrameIsDrawn)
{
    CGameWorld::GetInstance()->modeRequest = "TESTMODE";
    // No mode is current yet, so this frame draws an empty scene and enters the mode after
    // EndScene. The next frame updates the mode first and then draws it.
    game.Frame();
    game.Frame();
    EXPECT_EQ(game.device.calls,
              (std::vector<std::string>{"BeginScene", "EndScene", "TESTMODE OnEnter",
                                        "TESTMODE Update 0.016667", "BeginScene", "TESTMODE Render",
                                        "EndScene"}));
    EXPECT_EQ(game.app.GetFramesDrawn(), 2);
}

TEST_F(AppLoopTest, WhileRenderingIsSuspendedTheWorldUpdatesAndRequestsWait)
{
    CGameWorld* world = CGameWorld::GetInstance();
    world->modeRequest = "TESTMODE";
    game.Frame();
    game.device.calls.clear();
    game.device.renderSuspended = true;
    // The switch is applied after drawing, so with nothing drawn this request has to wait until
    // rendering resumes.
    world->modeRequest = "INGAME";
    game.Frame();
    game.Frame();
    EXPECT_EQ(game.device.calls,
              (std::vector<std::string>{"TESTMODE Update 0.016667", "TESTMODE Update 0.016667"}));
    EXPECT_TRUE(world->modeRequest == "INGAME");
    game.device.renderSuspended = false;
    game.Frame();
    EXPECT_TRUE(world->GetModeName() == "INGAME");
    // The first and the last frame were drawn; the two suspended ones do not count.
    EXPECT_EQ(game.app.GetFramesDrawn(), 2);
}

TEST_F(AppLoopTest, AMisspeltModeIsNamedOnceAndStaysPending)
{
    CGameWorld* world = CGameWorld::GetInstance();
    world->RequestMode(GameModeName::INGAME);
    game.Frame();
    // Capturing starts after the valid switch, so the text holds only what the misspelt name
    // causes. Two frames follow, yet the message must appear once.
    testing::internal::CaptureStderr();
    world->RequestMode("INGAMEMNEU");
    game.Frame();
    game.Frame();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "game: no game mode is named \"INGAMEMNEU\"; the switch waits\n");
    EXPECT_TRUE(world->modeRequest == "INGAMEMNEU");
    EXPECT_TRUE(world->GetModeName() == GameModeName::INGAME);
    // A new request replaces the stuck one, so a wrong name does not block later switches.
    world->RequestMode("TESTMODE");
    game.Frame();
    EXPECT_TRUE(world->GetModeName() == "TESTMODE");
}

TEST_F(AppLoopTest, FrameTimeIsCappedAtOneTenthOfASecond)
{
    CGameWorld::GetInstance()->modeRequest = "TESTMODE";
    // This frame only enters the mode; its first update comes with the next one.
    game.Frame();
    // Thirty sixtieths are 0.5 s, which the application cuts to 0.1 s before the mode sees it.
    game.Frame(30); // half a second
    EXPECT_EQ(mode->lastDelta, 0.1f);
    game.Frame(3); // 0.05 s passes as it is
    EXPECT_FLOAT_EQ(mode->lastDelta, 0.05f);
}

TEST_F(AppLoopTest, SteamCallbacksArePumpedEveryThirdSixtiethFrame)
{
    CFakeSteamClient steam;
    std::vector<int> pumpedAfter;
    for (int frame = 1; frame <= 9; ++frame)
    {
        // Comparing the counter around each frame gives the frame numbers of the pumps, not just
        // their total, so uneven spacing would fail too.
        const int before = steam.runCallbacksCount;
        game.Frame();
        if (steam.runCallbacksCount != before)
            pumpedAfter.push_back(frame);
    }
    EXPECT_EQ(pumpedAfter, (std::vector<int>{3, 6, 9}));
}

TEST_F(AppLoopTest, QuitFlagShutsDownOnceAndStopsTheLoop)
{
    CGameWorld::GetInstance()->quitRequested = true;
    // Within this one frame the application sees the flag, destroys the world, clears its device
    // pointer and skips drawing.
    game.Frame();
    EXPECT_FALSE(game.app.IsRunning());
    EXPECT_FALSE(CGameWorld::HasInstance());
    EXPECT_EQ(game.app.GetRenderDevice(), nullptr);
    EXPECT_EQ(game.device.Count("BeginScene"), 0); // the loop does not draw after the end
    game.app.Shutdown();                           // again: every pointer is already clear
    EXPECT_FALSE(CGameWorld::HasInstance());
}
