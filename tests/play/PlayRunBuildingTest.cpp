// The lift in the real program: a ride from the second floor to the third, its doors closing
// and its cabin opening on the third in the pictures, which stay in the artefacts. The other
// runs through the building go headless (HeadlessRunBuildingTest.cpp).
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
void ExpectCleanRun(const STRun& run, size_t probes)
{
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), probes) << run.out;
}

STPicture Shot(const char* name)
{
    STPicture picture;
    EXPECT_TRUE(picture.Read(Artefacts() / (std::string(name) + ".png"))) << name;
    EXPECT_FALSE(picture.FlatColour()) << name;
    return picture;
}
} // namespace

TEST(PlayRunBuilding, TheLiftCarriesThePlayerFromTheSecondFloorToTheThird)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/lift_ride.play", Artefacts());
    ExpectCleanRun(run, 2);
    const std::string &atPanel = run.probes[0], &arrived = run.probes[1];
    EXPECT_EQ(ProbeField(atPanel, "usable"), "LIFTFLOOR2A") << atPanel;
    EXPECT_EQ(ProbeField(arrived, "floor"), "floor3.ssd") << arrived;
    // He rode in the cabin: where he stood on floor 2 is where he stands on floor 3.
    const CVector3D before = ProbePoint(ProbeField(atPanel, "player"));
    const CVector3D after = ProbePoint(ProbeField(arrived, "player"));
    EXPECT_LT(CVector3D::SqrDist(before.CutY(), after.CutY()), 20.0f * 20.0f) << arrived;
    EXPECT_NE(Shot("lift_closing").rgb, Shot("lift_floor3").rgb);
}
