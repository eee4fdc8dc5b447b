// A play script on the game harness: the pad part of the pause script reaches the pause menu
// on the fake device, and key commands are refused there.
#include "GameHarness.h"
#include "HeadlessPlay.h"

#include "world/GameWorld.h"

#include <gtest/gtest.h>

TEST(HeadlessPlay, PadStartFromTheScriptOpensThePauseMenu)
{
    STPlayScript script;
    std::string error;
    ASSERT_TRUE(LoadPlayScript(MRVN_PLAY_SCRIPTS "/pause_pad.play", &script, &error)) << error;
    CGameHarness game;
    CGameWorld::GetInstance()->modeRequest = "INGAME";
    const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 600);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.quit);
    ASSERT_EQ(result.probes.size(), 1u);
    EXPECT_NE(result.probes[0].find("mode=INGAMEMENU"), std::string::npos) << result.probes[0];
    EXPECT_EQ(result.shots, (std::vector<std::string>{"play", "pause"}));
}

TEST(HeadlessPlay, KeyCommandsNeedTheRealProgram)
{
    STPlayScript script;
    std::string error;
    ASSERT_TRUE(LoadPlayScript(MRVN_PLAY_SCRIPTS "/pause_keyboard.play", &script, &error));
    CGameHarness game;
    const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 10);
    EXPECT_NE(result.error.find("key commands need the real program"), std::string::npos);
    EXPECT_EQ(result.frames, 0);
}
