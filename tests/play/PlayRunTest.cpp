// mrvn_play on the built content under an Xvfb of its own, as the end-to-end checks use it, for
// what needs the window: the pause script by pad (the virtual game controller) ends with status
// 0 and nothing on stderr, keeps two different pictures that are not one flat colour, and
// replays identically; started with --editor, play begins in the level editor, whose menu a
// picture keeps; and in the office the player walks up to a co-worker and looks at him, in a
// picture. The other scripted runs go headless (HeadlessRun*Test.cpp).
#include "PlayRouteChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Standing beside a co-worker: no farther from him than this, having walked at least this far.
constexpr float BESIDE = 20.0f;
constexpr float WALKED_TO_HIM = 10.0f;

void ExpectPauseRun(const STRun& run, const std::string& playShot, const std::string& pauseShot)
{
    ExpectPauseMenuProbe(run);
    STPicture play, pause;
    ASSERT_TRUE(play.Read(Artefacts() / (playShot + ".png")));
    ASSERT_TRUE(pause.Read(Artefacts() / (pauseShot + ".png")));
    EXPECT_FALSE(pause.FlatColour());
    EXPECT_NE(play.rgb, pause.rgb);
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
