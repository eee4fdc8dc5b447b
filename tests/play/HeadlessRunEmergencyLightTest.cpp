// The story's emergency lighting in play, headless at full speed: one point of floor 3's
// corridor reached by two checkpoints, before the power fails and once the emergency lights
// are on.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(HeadlessRunEmergencyLight, FloorThreesCorridorIsLitByTheEmergencyLightsInState24Only)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/story_emergency_light.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 2u) << run.out;
    const std::pair<const char*, const char*> expected[] = {{"7", "0"}, {"24", "1"}};
    for (size_t i = 0; i < 2; ++i)
    {
        const std::string& probe = run.probes[i];
        EXPECT_EQ(ProbeField(probe, "floor"), "floor3.ssd") << probe;
        EXPECT_EQ(ProbeField(probe, "state"), expected[i].first) << probe;
        EXPECT_EQ(ProbeField(probe, "emergency"), expected[i].second) << probe;
    }
}
