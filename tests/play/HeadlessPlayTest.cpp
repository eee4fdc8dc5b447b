// A play script on the game harness: the pad part of the pause script reaches the pause menu
// on the plain fake device, key commands are refused there, and a script puts play on a floor,
// spawns a worker there and watches him.
#include "GameHarness.h"
#include "HeadlessPlay.h"
#include "InRunFolder.h"
#include "ProbeFields.h"

#include "entities/BaseEntity.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

// Each test turns a play script into an STPlayScript, from a file or from inline text, and hands
// it with a fresh CGameHarness to RunPlayScriptHeadless under a frame limit. The result carries
// everything the checks need: a fatal error, non-fatal problems, the frames run, whether the
// script quit, its shots and its probe lines. The harness and the run share the CGameWorld
// singleton, so a test prepares that world after building the harness and before the run, and can
// still inspect it afterwards.
TEST(HeadlessPlay, PadStartFromTheScriptOpensThePauseMenu)
{
    STPlayScript script;
    std::string error;
    ASSERT_TRUE(LoadPlayScript(MRVN_PLAY_SCRIPTS "/pause_pad.play", &script, &error)) << error;
    CGameHarness game;
    // Play is requested by hand here; the spawn test gets there through its script's level command
    // instead.
    CGameWorld::GetInstance()->modeRequest = "INGAME";
    const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 600);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.quit);
    ASSERT_EQ(result.probes.size(), 1u);
    // The full mode name matters: searching for mode=INGAME would also match ordinary play.
    EXPECT_NE(result.probes[0].find("mode=INGAMEMENU"), std::string::npos) << result.probes[0];
    EXPECT_EQ(result.shots, (std::vector<std::string>{"play", "pause"}));
}

TEST(HeadlessPlay, KeyCommandsNeedTheRealProgram)
{
    STPlayScript script;
    std::string error;
    // Loading must succeed, since key commands are valid script text; it is the run that refuses
    // them.
    ASSERT_TRUE(LoadPlayScript(MRVN_PLAY_SCRIPTS "/pause_keyboard.play", &script, &error));
    CGameHarness game;
    const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 10);
    EXPECT_NE(result.error.find("key commands need the headless play device or the real program"),
              std::string::npos);
    // Zero frames shows the refusal comes before the game is stepped at all, not when the first
    // key command falls due.
    EXPECT_EQ(result.frames, 0);
}

TEST(HeadlessPlay, LevelSpawnAndWatchPutAWorkerOnTheFloorAndDescribeHim)
{
    CInRunFolder runFolder;
    STPlayScript script;
    std::string error;
    ASSERT_TRUE(ParsePlayScript("at 0 watch worker\n"
                                "at 0 probe\n"
                                "at 1 level floor2.ssd 3 -25,0,0\n"
                                "after INGAME 2 spawn pawn_final -25,0,22 worker\n"
                                "after INGAME 2 spawn workplace 0,0,0\n" // a point marker
                                "after INGAME 2 spawn chair1 -25,0,40 spare\n"

                                "after INGAME 2 level floor9.ssd 0 0,0,0\n"
                                "after INGAME 2 checkpoint floor9.ssd 0 0,0,0\n"
                                "after INGAME 10 probe\n"
                                "after INGAME 11 quit\n",
                                "spawn.play", &script, &error))
        << error;
    CGameHarness game;
    game.device.makeModels = true;
    CGameWorld::GetInstance()->LoadFloors();
    const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 200);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.quit);
    // A command that cannot be carried out is noted here in script order and the script goes on,
    // so error stays empty and the later probe and quit still happen.
    EXPECT_EQ(result.problems,
              (std::vector<std::string>{"spawn workplace: the factory makes no entity of that type",
                                        "level floor9.ssd: no such floor is loaded",
                                        "line 8: checkpoint floor9.ssd: no such floor is loaded"}));
    ASSERT_EQ(result.probes.size(), 2u);
    const std::string &before = result.probes[0], &after = result.probes[1];
    // Before play: no story state, no sequence, and nobody of that name.
    const std::pair<const char*, const char*> nobodyYet[] = {{"state", "-1"},
                                                             {"sequence", "-"},
                                                             {"worker", "-"},
                                                             {"worker.health", "-"},
                                                             {"worker.state", "-"}};
    // A watched name with nobody behind it still gets its fields, filled with "-".
    for (const auto& [key, value] : nobodyYet)
        EXPECT_EQ(ProbeField(before, key), value) << key << ": " << before;
    EXPECT_EQ(ProbeField(after, "floor"), "floor2.ssd") << after;
    // This is the 3 given to the level command after the floor name.
    EXPECT_EQ(ProbeField(after, "state"), "3") << after;
    // He was spawned at -25,0,22, so a unit of drift either way is allowed, x from -26 to -24 and
    // z from 21 to 23.
    const CVector3D worker = ProbePoint(ProbeField(after, "worker"));
    EXPECT_NEAR(worker.x, -25.0f, 1.0f) << after;
    EXPECT_NEAR(worker.z, 22.0f, 1.0f) << after;
    EXPECT_EQ(ProbeField(after, "worker.health"), "50.0") << after;
    EXPECT_NE(ProbeField(after, "worker.action"), "-") << after;
    EXPECT_EQ(ProbeField(after, "worker.yaw"), "0.00") << after;
    EXPECT_EQ(ProbeField(after, "worker.state"), "-") << after;
    // A usable one spawned under a name is listed under it, where the player's pick looks.
    const auto* pSpare = CGameWorld::GetInstance()->usableByName.Find("spare");
    // Fatal on failure, because the next check reads through the pointer.
    ASSERT_NE(pSpare, nullptr);
    EXPECT_EQ(pSpare->value->name, "spare");
    // Only the field's presence is checked; even "-" would pass.
    EXPECT_NE(ProbeField(after, "worker.behaviour"), "") << after;
}
