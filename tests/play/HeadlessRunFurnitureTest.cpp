// Headless at full speed: on floor 2 the player takes a chair and strikes a desk with it, light
// and heavy blows; a probe sees the desk below half health, a later one sees it gone and its
// pieces lying about.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(HeadlessRunFurniture, ADeskStruckWithAChairIsDamagedAndThenBreaksIntoPieces)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/desk_struck.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 3u) << run.out;
    const std::string &whole = run.probes[0], &struck = run.probes[1], &after = run.probes[2];
    EXPECT_EQ(ProbeField(whole, "held"), "chair1") << whole;
    EXPECT_EQ(ProbeField(whole, "TESTDESK.health"), "40.0") << whole;
    const float health = std::strtof(ProbeField(struck, "TESTDESK.health").c_str(), nullptr);
    // Below half: the desk shows its wrecked mesh.
    EXPECT_GE(health, 1.0f) << struck;
    EXPECT_LE(health, 19.0f) << struck;
    EXPECT_EQ(ProbeField(after, "TESTDESK"), "-") << after;
    EXPECT_NE(ProbeField(after, "loose").find("desk1_"), std::string::npos) << after;
}
