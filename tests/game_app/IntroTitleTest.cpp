// The intro on the fake device with a driven clock: the order of its states with and without a
// keyboard, a joystick and a saved pad configuration, the title zoom that ends it, the preload
// of the archives' names, the loading frames drawn from inside a long load, and the floors it
// loads.
#include "GameHarness.h"
#include "app/IntroTitle.h"
#include "gui/GUIButton.h"
#include "sound/SoundManager.h"
#include "app/ArchiveSet.h"
#include "shared/FilePacker.h"
#include "story/ProgressFile.h"
#include "floor/FloorFileRecords.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
CIntroTitle* FindIntro()
{
    for (auto* node = CGameWorld::GetInstance()->gameModes.GetHead(); node; node = node->next)
        if (node->value->GetName() == "INTROTITLE")
            return dynamic_cast<CIntroTitle*>(node->value);
    return nullptr;
}

std::string ModeName()
{
    return CGameWorld::GetInstance()->GetModeName().GetText();
}

// What one run of the intro showed, frame by frame at 60 frames a second.
struct STIntroRun
{
    std::vector<int> states;        // each state once, in the order they came
    std::vector<std::string> modes; // each mode once, in the order they came
    bool recommendationShown = false;
    float secondsToGameplay = -1.0f;
    float titleWidth = 0.0f, titleHeight = 0.0f; // when play began
};

STIntroRun RunIntro(CGameHarness& game, int maxFrames = 60 * 60)
{
    STIntroRun run;
    CGameWorld* world = CGameWorld::GetInstance();
    world->modeRequest = "INTROTITLE";
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        game.Frame();
        CIntroTitle* intro = FindIntro();
        const std::string mode = ModeName();
        if (run.modes.empty() || run.modes.back() != mode)
            run.modes.push_back(mode);
        if (mode == "INTROTITLE" && (run.states.empty() || run.states.back() != intro->GetState()))
            run.states.push_back(intro->GetState());
        if (intro->m_pRecommendation && intro->m_pRecommendation->m_bVisible)
            run.recommendationShown = true;
        if (mode == "INGAME")
        {
            run.secondsToGameplay = (frame + 1) / 60.0f;
            run.titleWidth = world->titleCard->m_vSize.x;
            run.titleHeight = world->titleCard->m_vSize.z;
            break;
        }
        if (mode == "CONFIGPAD")
            break;
    }
    return run;
}

// Sound devices are not what these tests look at.
ALCdevice* NoDevice(const ALCchar*)
{
    return nullptr;
}

class IntroTitleTest : public ::testing::Test
{
  protected:
    IntroTitleTest() { CSoundManager::SetDeviceOpener(&NoDevice); }
    ~IntroTitleTest() override { CSoundManager::SetDeviceOpener(nullptr); }
};
} // namespace

TEST_F(IntroTitleTest, StatesFollowTheKeyboardTheJoystickAndThePadConfiguration)
{
    struct
    {
        const char* name;
        bool keyboard, joystick, padConfig;
        bool recommendation;
        std::vector<std::string> modes;
    } cases[] = {
        {"keyboard", true, false, false, true, {"INTROTITLE", "INGAME"}},
        {"pad only", false, false, false, false, {"INTROTITLE", "INGAME"}},
        {"joystick, configured", true, true, true, true, {"INTROTITLE", "INGAME"}},
        {"joystick, not configured", true, true, false, true, {"INTROTITLE", "CONFIGPAD"}},
    };
    for (const auto& c : cases)
    {
        CGameHarness game;
        game.device.keyboardInUse = c.keyboard;
        game.device.joystickPresent = c.joystick;
        if (c.padConfig)
            std::ofstream((GetSaveFolder() + "padconfig.cfg").GetText(), std::ios::binary)
                << "1234";
        const STIntroRun run = RunIntro(game);
        EXPECT_EQ(run.modes, c.modes) << c.name;
        EXPECT_EQ(run.recommendationShown, c.recommendation) << c.name;
        const std::vector<int> untilPadCheck = {0, 1, 2};
        if (c.modes.back() == "CONFIGPAD")
        {
            EXPECT_EQ(run.states, untilPadCheck) << c.name;
        }
        else
            EXPECT_EQ(run.states, (std::vector<int>{0, 1, 2, 3, 4})) << c.name;
    }
}

TEST_F(IntroTitleTest, PlayBeginsWhenTheTitleRestsAboutHalfAMinuteAfterTheStart)
{
    // Screens of several shapes: the zoom must end on every one of them.
    const int sizes[][2] = {{1280, 720}, {1024, 768}, {1366, 768}, {1600, 900}};
    for (const auto& size : sizes)
    {
        CGameHarness game;
        game.device.screenWidth = size[0];
        game.device.screenHeight = size[1];
        const STIntroRun run = RunIntro(game);
        ASSERT_EQ(run.modes.back(), "INGAME") << size[0] << "x" << size[1];
        // Logo 3 s, advice 3 s, four 1 s fades, then the title's 18 s zoom.
        EXPECT_GT(run.secondsToGameplay, 27.0f);
        EXPECT_LT(run.secondsToGameplay, 31.0f);
        float restWidth = 0.0f, restHeight = 0.0f;
        CIntroTitle::GetTitleRestSize(float(size[0]) / float(size[1]), &restWidth, &restHeight);
        EXPECT_EQ(run.titleWidth, restWidth);
        EXPECT_EQ(run.titleHeight, restHeight);
        // Play starts on the start floor with the story at its beginning.
        CGameWorld* world = CGameWorld::GetInstance();
        ASSERT_NE(world->currentScenario, nullptr);
        EXPECT_EQ(std::string(world->currentScenario->name.GetText()), "floor2.ssd");
        EXPECT_FALSE(game.device.only2D);
    }
}

TEST_F(IntroTitleTest, BackFromThePadSetUpItLoadsAtOnceAndAMissingSetUpScreenDoesNotStopIt)
{
    {
        CGameHarness game;
        game.device.joystickPresent = true;
        ASSERT_EQ(RunIntro(game).modes.back(), "CONFIGPAD");
        CGameWorld::GetInstance()->modeRequest = "INTROTITLE";
        game.Frame();
        CIntroTitle* intro = FindIntro();
        EXPECT_EQ(intro->GetState(), CIntroTitle::STATE_LOADING);
        EXPECT_FALSE(intro->m_pLogo->m_bVisible);
        EXPECT_FALSE(intro->m_pRecommendation->m_bVisible);
    }
    {
        // Without a pad set-up screen the request could never be met: the intro goes on.
        CGameHarness game;
        game.device.joystickPresent = true;
        CGameWorld* world = CGameWorld::GetInstance();
        for (auto* node = world->gameModes.GetHead(); node; node = node->next)
            if (node->value->GetName() == "CONFIGPAD")
            {
                delete node->value;
                world->gameModes.Remove(node->value);
                break;
            }
        EXPECT_EQ(RunIntro(game).modes.back(), "INGAME");
    }
}

TEST_F(IntroTitleTest, PreloadVisitsModelsTexturesAnimationsAndSoundsByName)
{
    CGameHarness game;
    CFilePacker resources;
    for (const char* name :
         {"models/zombie/zombie.cds", "models/zombie/Anm/walk.anm", "./models/door/Anm/open.anm",
          "textures/a.tga", "textures/b.bmp", "readme.txt", "x.anm", "models/zombie/model.ini"})
        resources.m_FileNames.PushBack(CKvoString(name));
    game.device.calls.clear();
    FindIntro()->Preload(&resources, nullptr);

    std::vector<std::string> loads;
    for (const std::string& call : game.device.calls)
        if (call.rfind("Get", 0) == 0 || call.rfind("Load", 0) == 0)
            loads.push_back(call);
    EXPECT_EQ(loads, (std::vector<std::string>{
                         "GetModelResource models/zombie/zombie.cds",
                         "LoadAnimation models/zombie/zombie.cds models/zombie/Anm/walk.anm",
                         "LoadAnimation models/door/door.cds ./models/door/Anm/open.anm",
                         "LoadTexture textures/a.tga", "LoadTexture textures/b.bmp"}));
}

TEST(IntroTitleSounds, PreloadRegistersEverySoundOfTheArchiveByTheLastPieceOfItsName)
{
    CGameHarness game;
    if (!CSoundManager::GetInstance()->IsActive())
        GTEST_SKIP() << "no sound device";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(MRVN_RUN_DIR);
    CArchiveSet::GetInstance()->OpenSounds();
    FindIntro()->Preload(nullptr, CArchiveSet::GetInstance()->GetSounds());
    std::filesystem::current_path(previous);

    CSoundManager* sound = CSoundManager::GetInstance();
    EXPECT_TRUE(sound->HasSound("metalhit01.wav"));
    EXPECT_TRUE(sound->HasSound("menu_off.wav"));
    EXPECT_FALSE(sound->HasSound("sounds/metalhit01.wav"));
}

TEST_F(IntroTitleTest, LoadingFramesCountEveryOtherIntervalAndCapTheirStep)
{
    CGameHarness game;
    CIntroTitle* intro = FindIntro();
    struct
    {
        int ticks; // sixtieths of a second before the call
        bool drawn;
        float delta; // the step the drawn frame animates with
    } calls[] = {
        {1, false, 0.0f},  // marks
        {12, true, 0.1f},  // 0.2 s counted, the step capped; 1/60 - 0.2 s left to wait
        {30, false, 0.0f}, // marks: this interval does not count
        {6, false, 0.0f},  // still below 1/60 s
        {1, false, 0.0f},  // marks
        {9, true, 0.0666667f},
    };
    for (const auto& c : calls)
    {
        game.clock.Advance(c.ticks);
        const int before = game.device.Count("BeginScene");
        intro->RenderLoadingFrame();
        EXPECT_EQ(game.device.Count("BeginScene") - before, c.drawn ? 1 : 0) << c.ticks;
        if (c.drawn)
        {
            EXPECT_NEAR(intro->m_fFrameDelta, c.delta, 1e-5f);
        }
    }
}

TEST(Floors, TheEightFloorsLoadFromTheirFilesAndDamagedFilesAreNamedAndLeftEmpty)
{
    CTempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::filesystem::create_directories("scenarios");
    const std::vector<unsigned char> empty = WriteFloorFile(STFloorFile());
    for (int i = 0; i < 8; ++i)
    {
        std::ofstream file("scenarios/floor" + std::to_string(i) + ".ssd", std::ios::binary);
        file.write(reinterpret_cast<const char*>(empty.data()), std::streamsize(empty.size()));
    }
    // floor5: one entity whose name says it is 300 bytes long; floor6: gone.
    {
        std::ofstream file("scenarios/floor5.ssd", std::ios::binary);
        const unsigned char bad[] = {1, 0, 0, 0, 0x2c, 0x01, 'x'};
        file.write(reinterpret_cast<const char*>(bad), sizeof(bad));
    }
    std::filesystem::remove("scenarios/floor6.ssd");

    testing::internal::CaptureStderr();
    CGameWorld world;
    world.LoadFloors();
    const std::string errors = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(previous);

    for (int i = 0; i < 8; ++i)
        EXPECT_NE(world.FindFloor(("floor" + std::to_string(i) + ".ssd").c_str()), nullptr) << i;
    EXPECT_NE(errors.find("scenarios/floor5.ssd"), std::string::npos) << errors;
    EXPECT_NE(errors.find("scenarios/floor6.ssd"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    EXPECT_EQ(world.FindFloor("FLOOR2.SSD"), world.FindFloor("floor2.ssd"));
}
