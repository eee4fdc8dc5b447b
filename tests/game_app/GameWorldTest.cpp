// The world's mode switch and screen fade, on the fake device.
#include "world/GameWorld.h"

#include "GameHarness.h"
#include "RecordingMode.h"
#include "app/SteamManager.h"

#include <gtest/gtest.h>

// Checks the two things the world does over time: switching modes and fading the screen. A switch
// is a name left in modeRequest, which ApplyModeChange consumes when it finds a match and leaves
// in place when it does not. A fade moves the device's fade power towards a target with each
// UpdateFade call. Two recording modes share one log, so the order of leaving and entering can be
// compared, and the exit and restart tests combine fades with requests.
class GameWorldTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        // Two recording modes ahead of the real ones (the world deletes them with the others).
        world->gameModes.PushFront(new CRecordingMode("OPTIONS", &log));
        // Pushed last, so it ends up at the very front, ahead of OPTIONS.
        world->gameModes.PushFront(new CRecordingMode("PAUSE", &log));
    }

    CGameHarness game;
    CGameWorld* world = nullptr;
    std::vector<std::string> log;
};

TEST_F(GameWorldTest, InitLeavesNoModeCurrentAndListsTheThirteenModesInOrder)
{
    EXPECT_EQ(world->currentMode, nullptr);
    EXPECT_TRUE(world->GetModeName() == "");
    std::vector<std::string> names;
    for (auto* pNode = world->gameModes.GetHead(); pNode; pNode = pNode->next)
        names.push_back(pNode->value->GetName().GetText());
    // The two recording modes come first, then the thirteen of the world itself.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "PAUSE", "OPTIONS", "INGAME", "INTROTITLE", "INGAMEMENU", "OPTIONSMENU",
                         "GAMEPLAYOPTIONSMENU", "GRAPHICSOPTIONSMENU", "SOUNDOPTIONSMENU",
                         "CONFIRMRESTARTCHECKPOINT", "CONFIRMSTARTNEWGAME", "CONFIRMEXITGAME",
                         "CREDITS", "VIEWCONTROLS", "CONFIGPAD"}));
}

TEST_F(GameWorldTest, ModeSwitchRunsOneLeaveAndOneEnterAndKeepsThePreviousName)
{
    // The first switch has no mode to leave.
    world->modeRequest = "options";
    // The request is in lower case and still finds OPTIONS: names match whatever their case.
    world->ApplyModeChange();
    EXPECT_EQ(log, (std::vector<std::string>{"OPTIONS OnEnter"}));
    EXPECT_TRUE(world->GetModeName() == "OPTIONS");
    EXPECT_TRUE(world->previousModeName == "");
    EXPECT_TRUE(world->modeRequest == "");

    log.clear();
    world->modeRequest = "PAUSE";
    world->ApplyModeChange();
    // The first call emptied the request, so this one must add nothing to the log.
    world->ApplyModeChange(); // nothing pending any more
    EXPECT_EQ(log, (std::vector<std::string>{"OPTIONS OnLeave", "PAUSE OnEnter"}));
    EXPECT_TRUE(world->previousModeName == "OPTIONS");

    // The current mode asked for again is left and entered again.
    log.clear();
    world->modeRequest = "Pause";
    world->ApplyModeChange();
    EXPECT_EQ(log, (std::vector<std::string>{"PAUSE OnLeave", "PAUSE OnEnter"}));
    // Entering the current mode again makes it its own predecessor.
    EXPECT_TRUE(world->previousModeName == "PAUSE");
}

TEST_F(GameWorldTest, QuitAndUnknownNamesStayPending)
{
    world->modeRequest = "OPTIONS";
    // A real mode is made current first, so a wrong switch would show as an OnLeave in the log.
    world->ApplyModeChange();
    log.clear();
    for (const char* pszName : {"EXITGAME", "exitgame", "MAINMENU", "NOSUCHMODE"})
    {
        world->modeRequest = pszName;
        // Repeated tries show that an unmatched name is neither dropped nor acted on later.
        for (int frame = 0; frame < 3; ++frame)
            world->ApplyModeChange();
        EXPECT_TRUE(world->modeRequest == pszName);
        EXPECT_TRUE(world->GetModeName() == "OPTIONS");
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(GameWorldTest, FadeRunsLinearlyAndEndsExactlyOnItsTarget)
{
    game.device.fadePower = 1.0f;
    world->StartFade(0.0f, 0.5f, true);
    EXPECT_TRUE(world->IsFading());
    std::vector<float> powers;
    // Going from 1 to 0 in 0.5 s takes 0.2 off at each step of 0.1 s: 0.8, 0.6, 0.4, 0.2, 0. The
    // sixth step shows that the fade does not run past its target.
    for (int frame = 0; frame < 6; ++frame)
    {
        world->UpdateFade(0.1f);
        powers.push_back(game.device.fadePower);
        EXPECT_EQ(game.device.overlayFadePower, game.device.fadePower);
        // The highlights fade the opposite way: at a power of 0.8 theirs is 0.2.
        EXPECT_FLOAT_EQ(game.device.highlightFadePower, 1.0f - game.device.fadePower);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(powers[i], 0.8f - 0.2f * i, 1e-6f);
    // The end is compared exactly, since a rounding remainder would keep the fade from counting as
    // finished.
    EXPECT_EQ(powers[4], 0.0f);
    EXPECT_EQ(powers[5], 0.0f);
    EXPECT_FALSE(world->IsFading());
}

TEST_F(GameWorldTest, FadeToThePowerAlreadyThereDoesNothing)
{
    game.device.fadePower = 1.0f;
    world->StartFade(0.0f, 0.5f, false);
    world->UpdateFade(0.1f);
    world->StartFade(1.0f, 2.0f, false); // starts a fade back from 0.8
    // The way from 0.8 to 1 takes 2 s, so one second covers half of it and gives 0.9.
    world->UpdateFade(1.0f);
    EXPECT_NEAR(game.device.fadePower, 0.9f, 1e-6f);
    const float fDuration = world->fadeDuration;
    game.device.fadePower = world->fadeTarget;
    // The power already equals the target, so the 9 s must be ignored and the earlier duration
    // kept.
    world->StartFade(world->fadeTarget, 9.0f, false);
    EXPECT_EQ(world->fadeDuration, fDuration);
    EXPECT_FALSE(world->IsFading());
}

TEST_F(GameWorldTest, FadeToBlackAfterExitEndsTheProgramThroughTheProcessEnd)
{
    // The manager is made here so that its absence at the end proves the exit work ran.
    CSteamManager::GetInstance();
    world->exitAfterFade = true;
    world->StartFade(0.0f, 0.2f, true);
    world->UpdateFade(0.1f);
    EXPECT_TRUE(CGameHarness::s_ExitStatuses.empty());
    // Two steps add up to the 0.2 s of the fade; with the third, the end is reached for certain,
    // and the exit status must still be recorded only once.
    world->UpdateFade(0.1f);
    world->UpdateFade(0.1f); // reaches black: the end
    EXPECT_EQ(CGameHarness::s_ExitStatuses, (std::vector<int>{0}));
    EXPECT_TRUE(world->quitRequested);
    EXPECT_FALSE(CSteamManager::HasInstance());
}

TEST_F(GameWorldTest, RestartAndNewGameFadeInAndReturnToPlay)
{
    game.device.fadePower = 0.0f;
    world->RestartFromCheckpoint();
    EXPECT_EQ(game.device.Count("ClearHighlights"), 1);
    EXPECT_TRUE(world->modeRequest == "INGAME");
    EXPECT_EQ(world->fadeTarget, 1.0f);
    EXPECT_EQ(world->fadeDuration, 1.0f);
    world->StartNewGame();
    // A new game fades in over two seconds, a restart from a checkpoint over one.
    EXPECT_EQ(world->fadeDuration, 2.0f);
}
