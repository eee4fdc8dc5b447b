/*
 * The chair of floor 2's play route in the whole game on the fake device: the corridor's wall
 * stops the player running into it, the pad's A picks the chair up, A while running throws it,
 * it flies and comes to rest on the floor away from the player, and A picks it up again. Driven
 * by the play script of the Xvfb run.
 */
#include "GameHarness.h"
#include "InRunFolder.h"
#include "HeadlessPlay.h"
#include "ProbeFields.h"

#include "story/GameStateManager.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// The fake models' animations: the route's actions as long as the content makes them (frames
// at 30 per second, tools/content/data/characters/actions.txt), so that the player moves as
// in the real program; every other one lasts a second.
constexpr float ANIMATION_SECONDS = 1.0f;
const std::pair<const char*, int> ROUTE_ACTION_FRAMES[] = {
    {"relax", 60},           {"relaxchair", 60},       {"run", 25},        {"runchair", 25},
    {"runinit", 8},          {"runinitchair", 8},      {"runendleft", 14}, {"runendright", 14},
    {"runendchairleft", 14}, {"runendchairright", 14}, {"pickchair", 20},  {"throwchair", 18},
};
// The chair comes to rest at least this far from the player who threw it.
constexpr float THROWN_AWAY = 20.0f;
// Its resting height: on the floor, not under it.
constexpr float LOWEST_REST = 0.0f;
constexpr float HIGHEST_REST = 20.0f;

// The start of the story without saved progress: the player on floor 2, in play, among
// models that animate.
void StartOnTheSecondFloor(CGameHarness& game)
{
    game.device.makeModels = true;
    game.device.modelAnimationSeconds = ANIMATION_SECONDS;
    for (const auto& [name, frames] : ROUTE_ACTION_FRAMES)
        game.device.modelAnimationEnds[name] = static_cast<float>(frames) / 30.0f;
    CGameWorld::GetInstance()->LoadFloors();
    CGameStateManager::GetInstance()->ContinueFromCheckpoint();
}
} // namespace

TEST(ChairThrow, ThePlayRouteChairIsPickedUpThrownAndPickedUpAgain)
{
    CInRunFolder runFolder;
    STPlayScript script;
    std::string error;
    ASSERT_TRUE(LoadPlayScript(MRVN_PLAY_SCRIPTS "/chair_pad.play", &script, &error)) << error;
    CGameHarness game;
    StartOnTheSecondFloor(game);
    const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 2000);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(result.quit);
    // Probes: before, twice against the wall, holding, thrown and at rest, holding again.
    ASSERT_EQ(result.probes.size(), 6u);
    for (const std::string& probe : result.probes)
        EXPECT_EQ(ProbeField(probe, "floor"), "floor2.ssd") << probe;
    const std::string &before = result.probes[0], &holding = result.probes[3],
                      &thrown = result.probes[4], &again = result.probes[5];
    EXPECT_EQ(ProbeField(before, "held"), "-") << before;
    EXPECT_NE(ProbeField(before, "routechair"), "-") << before;
    const CVector3D start = ProbePoint(ProbeField(before, "player"));
    for (const std::string* pAtWall : {&result.probes[1], &result.probes[2]})
        EXPECT_TRUE(StoppedByTheCorridorWall(*pAtWall, start)) << *pAtWall;
    EXPECT_EQ(ProbeField(holding, "held"), "chair1") << holding;
    EXPECT_EQ(ProbeField(holding, "routechair"), "-") << holding;

    EXPECT_EQ(ProbeField(thrown, "held"), "-") << thrown;
    STProbeItem chair;
    ASSERT_TRUE(FindProbeItem(thrown, "chair1", &chair)) << thrown;
    EXPECT_TRUE(chair.resting) << thrown;
    const CVector3D player = ProbePoint(ProbeField(thrown, "player"));
    EXPECT_GT(CVector3D::SqrDist(chair.position.CutY(), player.CutY()), THROWN_AWAY * THROWN_AWAY)
        << thrown;
    EXPECT_GE(chair.position.y, LOWEST_REST) << thrown;
    EXPECT_LT(chair.position.y, HIGHEST_REST) << thrown;

    EXPECT_EQ(ProbeField(again, "held"), "chair1") << again;
    EXPECT_FALSE(FindProbeItem(again, "chair1", &chair)) << again;
    EXPECT_EQ(result.shots, (std::vector<std::string>{"wall", "holding", "thrown", "again"}));
}
