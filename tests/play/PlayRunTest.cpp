// mrvn_play on the built content under an Xvfb of its own, as the end-to-end checks use it: the
// pause scripts by pad and by keyboard end with status 0 and nothing on stderr, keep two
// different pictures that are not one flat colour, and replay identically; started with
// --editor, play begins in the level editor, whose menu a picture keeps; a worker spawned
// ahead of the player is watched; the player walks up to a co-worker and looks at him; a run that
// never quits ends with status 3; and nothing of the script player is in the game program. The
// keyboard's pause run plays the whole intro first; the others begin in play at once.
#include "PlayRunKit.h"
#include "ProbeFields.h"
#include "ShirtColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A thrown chair comes to rest at least this far from the player.
constexpr float THROWN_AWAY = 20.0f;
// The game camera keeps the player in the middle of the picture: its x stays near his.
constexpr float CAMERA_FOLLOWS_X = 20.0f;
// Standing beside a co-worker: no farther from him than this, having walked at least this far.
constexpr float BESIDE = 20.0f;
constexpr float WALKED_TO_HIM = 10.0f;

void ExpectPauseRun(const STRun& run, const std::string& playShot, const std::string& pauseShot)
{
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 1u) << run.out;
    EXPECT_NE(run.probes[0].find("mode=INGAMEMENU"), std::string::npos) << run.probes[0];
    // The story's start without saved progress: Orrin on the second floor where the level
    // began, standing.
    for (const char* field : {" floor=floor2.ssd ", " player=-25.00,", " action=relax "})
        EXPECT_NE(run.probes[0].find(field), std::string::npos) << field << run.probes[0];
    STPicture play, pause;
    ASSERT_TRUE(play.Read(Artefacts() / (playShot + ".png")));
    ASSERT_TRUE(pause.Read(Artefacts() / (pauseShot + ".png")));
    EXPECT_FALSE(pause.FlatColour());
    EXPECT_NE(play.rgb, pause.rgb);
}
// The chair scripts' six probes: bare hands, twice stopped by the corridor's wall, the chair
// held and gone from the floor, the thrown chair at rest on the floor away from the player, the
// chair held again, the camera following the player all along; and different pictures of the
// wall, holding and throwing.
void ExpectChairRun(const STRun& run, const std::string& suffix)
{
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 6u) << run.out;
    const std::string &before = run.probes[0], &holding = run.probes[3], &thrown = run.probes[4],
                      &again = run.probes[5];
    EXPECT_EQ(ProbeField(before, "held"), "-") << before;
    const CVector3D start = ProbePoint(ProbeField(before, "player"));
    for (const std::string* pAtWall : {&run.probes[1], &run.probes[2]})
        EXPECT_TRUE(StoppedByTheCorridorWall(*pAtWall, start)) << *pAtWall;
    for (const std::string& probe : run.probes)
    {
        const CVector3D player = ProbePoint(ProbeField(probe, "player"));
        const CVector3D camera = ProbePoint(ProbeField(probe, "camera"));
        EXPECT_NEAR(camera.x, player.x, CAMERA_FOLLOWS_X) << probe;
    }
    EXPECT_EQ(ProbeField(holding, "held"), "chair1") << holding;
    EXPECT_EQ(ProbeField(holding, "routechair"), "-") << holding;
    EXPECT_EQ(ProbeField(thrown, "held"), "-") << thrown;
    STProbeItem chair;
    ASSERT_TRUE(FindProbeItem(thrown, "chair1", &chair)) << thrown;
    EXPECT_TRUE(chair.resting) << thrown;
    const CVector3D player = ProbePoint(ProbeField(thrown, "player"));
    EXPECT_GT(CVector3D::SqrDist(chair.position.CutY(), player.CutY()), THROWN_AWAY * THROWN_AWAY)
        << thrown;
    EXPECT_GE(chair.position.y, 0.0f) << thrown;
    EXPECT_EQ(ProbeField(again, "held"), "chair1") << again;
    STPicture wall, holdingShot, thrownShot;
    ASSERT_TRUE(wall.Read(Artefacts() / ("wall" + suffix + ".png")));
    ASSERT_TRUE(holdingShot.Read(Artefacts() / ("holding" + suffix + ".png")));
    ASSERT_TRUE(thrownShot.Read(Artefacts() / ("thrown" + suffix + ".png")));
    EXPECT_FALSE(wall.FlatColour());
    EXPECT_FALSE(holdingShot.FlatColour());
    // The HUD's portrait at the top left of play (the wall's picture is taken while play still
    // fades in).
    for (const STPicture* pShot : {&holdingShot, &thrownShot})
        EXPECT_GE(ShirtPixels(pShot->rgb, pShot->width, pShot->height, 0.0f, 0.0f, PORTRAIT_RIGHT,
                              PORTRAIT_BOTTOM),
                  SHIRT_PIXELS_SEEN);
    EXPECT_NE(wall.rgb, holdingShot.rgb);
    EXPECT_NE(holdingShot.rgb, thrownShot.rgb);
}
} // namespace

TEST(PlayRun, PadStartOpensThePauseMenuAndTheRunReplaysIdentically)
{
    const STRun first = RunPlay(MRVN_PLAY_SCRIPTS "/pause_pad.play", Artefacts());
    ExpectPauseRun(first, "play", "pause");
    const STRun second = RunPlay(MRVN_PLAY_SCRIPTS "/pause_pad.play", Artefacts() / "replay");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(first.probes, second.probes);
}

TEST(PlayRun, EscapeOnTheKeyboardOpensThePauseMenu)
{
    ExpectPauseRun(RunPlay(MRVN_PLAY_SCRIPTS "/pause_keyboard.play", Artefacts(), {}, true),
                   "play_keyboard", "pause_keyboard");
}

TEST(PlayRun, ThePlayRouteChairIsPickedUpThrownAndPickedUpAgainWithThePad)
{
    ExpectChairRun(RunPlay(MRVN_PLAY_SCRIPTS "/chair_pad.play", Artefacts()), "");
}

TEST(PlayRun, ThePlayRouteChairIsPickedUpThrownAndPickedUpAgainWithTheKeyboard)
{
    ExpectChairRun(RunPlay(MRVN_PLAY_SCRIPTS "/chair_keyboard.play", Artefacts()), "_keyboard");
}

TEST(PlayRun, StartedWithEditorPlayBeginsInTheLevelEditorMenu)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/editor_menu.play", Artefacts(), {"--editor"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("MRVN: gameplay started (level editor)"), std::string::npos) << run.out;
    ASSERT_EQ(run.probes.size(), 1u) << run.out;
    for (const char* field : {"mode=INGAME", "floor=floor2.ssd", "player=-", "editor=1"})
        EXPECT_NE(run.probes[0].find(field), std::string::npos) << field << ": " << run.probes[0];
    STPicture menu;
    ASSERT_TRUE(menu.Read(Artefacts() / "editor_menu.png"));
    EXPECT_FALSE(menu.FlatColour());
}

TEST(PlayRun, AWorkerSpawnedAheadOfThePlayerIsWatchedOnTheSecondFloor)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/spawn_worker.play", Artefacts());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 2u) << run.out;
    const std::string &before = run.probes[0], &after = run.probes[1];
    for (const std::string* probe : {&before, &after})
    {
        EXPECT_EQ(ProbeField(*probe, "floor"), "floor2.ssd") << *probe;
        EXPECT_EQ(ProbeField(*probe, "state"), "0") << *probe;
    }
    EXPECT_EQ(ProbeField(before, "worker"), "-") << before;
    const CVector3D player = ProbePoint(ProbeField(after, "player"));
    const CVector3D worker = ProbePoint(ProbeField(after, "worker"));
    EXPECT_LT(CVector3D::SqrDist(worker.CutY(), player.CutY()), 40.0f * 40.0f) << after;
    EXPECT_EQ(ProbeField(after, "worker.health"), "50.0") << after;
    EXPECT_NE(ProbeField(after, "worker.action"), "-") << after;
    STPicture beforeShot, afterShot;
    ASSERT_TRUE(beforeShot.Read(Artefacts() / "spawn_before.png"));
    ASSERT_TRUE(afterShot.Read(Artefacts() / "spawn_after.png"));
    EXPECT_FALSE(beforeShot.FlatColour());
    EXPECT_FALSE(afterShot.FlatColour());
    EXPECT_NE(beforeShot.rgb, afterShot.rgb);
}

TEST(PlayRun, ThePlayerWalksToACoWorkerAndLooksAtHimOnTheSecondFloor)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/look_coworker.play", Artefacts());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 2u) << run.out;
    const std::string &before = run.probes[0], &beside = run.probes[1];
    EXPECT_EQ(ProbeField(before, "look"), "-") << before;
    EXPECT_EQ(ProbeField(beside, "floor"), "floor2.ssd") << beside;
    const CVector3D start = ProbePoint(ProbeField(before, "player"));
    const CVector3D player = ProbePoint(ProbeField(beside, "player"));
    // The co-worker goes about his day once spawned: the player reached where he stood.
    const CVector3D spawnedAt(-13.0f, 0.0f, 28.0f);
    EXPECT_NE(ProbeField(beside, "coworker"), "-") << beside;
    EXPECT_GT(player.z, start.z + WALKED_TO_HIM) << beside;
    EXPECT_LT(CVector3D::SqrDist(spawnedAt, player.CutY()), BESIDE * BESIDE) << beside;
    EXPECT_EQ(ProbeField(beside, "look"), "coworker") << beside;
    STPicture shot;
    ASSERT_TRUE(shot.Read(Artefacts() / "look_coworker.png"));
    EXPECT_FALSE(shot.FlatColour());
}

TEST(PlayRun, ARunThatNeverQuitsEndsWithStatusThree)
{
    const fs::path script =
        fs::temp_directory_path() / ("mrvn-noquit-" + std::to_string(::getpid()) + ".play");
    std::ofstream(script) << "at 0 probe\n";
    const STRun run = RunPlay(script.string(), Artefacts(), {"--max-frames", "5"});
    fs::remove(script);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("did not quit"), std::string::npos) << run.err;
    ASSERT_EQ(run.probes.size(), 1u);
    EXPECT_EQ(run.probes[0].rfind("MRVN-PLAY probe frame=0 mode=", 0), 0u) << run.probes[0];
}

TEST(PlayRun, TheGameProgramHoldsNothingOfTheScriptPlayer)
{
    const std::string command = std::string(MRVN_NM) + " -C " MRVN_RUN_DIR "/MRVN";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string symbols;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        symbols.append(buffer.data(), n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_NE(symbols.find("RunGame"), std::string::npos) << "nm read the program";
    for (const char* name : {"PlayScript", "CPlayScheduler", "VirtualPad", "IPlayBackend"})
        EXPECT_EQ(symbols.find(name), std::string::npos) << name;
}
