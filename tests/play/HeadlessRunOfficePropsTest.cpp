// The office props on floor 2, headless at full speed: the player picks up a spawned chair
// with A, walks toward a second, watched chair and strikes it with X; half a second after the
// blow it has left its place.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Where the script spawns the struck chair, and how far a blow sends it at least.
const CVector3D STRUCK_CHAIR_PLACE(38.0f, 0.0f, 31.0f);
constexpr float KNOCKED_AWAY = 8.0f;
} // namespace

TEST(HeadlessRun, AChairStruckWithAHeldChairLeavesItsPlaceOnTheSecondFloor)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/chair_strike.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 3u) << run.out;
    const std::string &picked = run.probes[0], &before = run.probes[1], &after = run.probes[2];
    EXPECT_EQ(ProbeField(picked, "floor"), "floor2.ssd") << picked;
    EXPECT_EQ(ProbeField(picked, "held"), "chair1") << picked;

    // Before the blow the chair stands where it was spawned, whole.
    const CVector3D standing = ProbePoint(ProbeField(before, "target"));
    EXPECT_LT(CVector3D::SqrDist(standing.CutY(), STRUCK_CHAIR_PLACE.CutY()), 1.0f) << before;
    EXPECT_EQ(ProbeField(before, "target.health"), "25.0") << before;
    EXPECT_EQ(ProbeField(before, "held"), "chair1") << before;

    // Within a second of the press it was hit and knocked away, still in one piece.
    ASSERT_NE(ProbeField(after, "target"), "-") << after;
    const CVector3D knocked = ProbePoint(ProbeField(after, "target"));
    EXPECT_GT(CVector3D::SqrDist(knocked.CutY(), STRUCK_CHAIR_PLACE.CutY()),
              KNOCKED_AWAY * KNOCKED_AWAY)
        << after;
    EXPECT_LT(std::stof(ProbeField(after, "target.health")), 25.0f) << after;
    EXPECT_EQ(ProbeField(after, "held"), "chair1") << after;
}
