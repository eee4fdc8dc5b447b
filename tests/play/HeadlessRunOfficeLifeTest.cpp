// The office living, headless at full speed: on floor 2 early in the day the floor's own
// workers and two spawned in the open office walk about, and some sit down to work; later in
// the morning the floor's own two, nobody spawned, walk to their desks and work.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
// Farther than this from where they were spawned, the spawned workers walked off.
constexpr float WALKED_OFF = 16.0f;

// A count field of the probe; -1 when it is missing.
int CountField(const std::string& probe, const std::string& key)
{
    const std::string text = ProbeField(probe, key);
    return text.empty() ? -1 : std::atoi(text.c_str());
}
} // namespace

TEST(HeadlessRun, TheOfficeWorkersWalkAboutAndWorkOnTheSecondFloor)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/office_life.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 12u) << run.out;
    int probesWithTwoMoving = 0;
    bool someoneWorked = false, spawnedWorked = false;
    float firstWalked = 0.0f, secondWalked = 0.0f;
    const CVector3D firstStart(-112.0f, 0.0f, 168.0f), secondStart(-80.0f, 0.0f, 168.0f);
    for (const std::string& probe : run.probes)
    {
        EXPECT_EQ(ProbeField(probe, "floor"), "floor2.ssd") << probe;
        if (CountField(probe, "moving") >= 2)
            ++probesWithTwoMoving;
        someoneWorked = someoneWorked || CountField(probe, "working") >= 1;
        for (const char* name : {"first", "second"})
            spawnedWorked =
                spawnedWorked || ProbeField(probe, std::string(name) + ".behaviour") == "3";
        if (ProbeField(probe, "first") != "-")
            firstWalked = std::max(firstWalked,
                                   std::sqrt(CVector3D::SqrDist(
                                       ProbePoint(ProbeField(probe, "first")).CutY(), firstStart)));
        if (ProbeField(probe, "second") != "-")
            secondWalked = std::max(
                secondWalked, std::sqrt(CVector3D::SqrDist(
                                  ProbePoint(ProbeField(probe, "second")).CutY(), secondStart)));
    }
    // Walking about comes first; seated work at a desk lasts long spells.
    EXPECT_GE(probesWithTwoMoving, 2) << run.out;
    EXPECT_TRUE(someoneWorked) << run.out;
    EXPECT_TRUE(spawnedWorked) << run.out;
    EXPECT_GT(firstWalked, WALKED_OFF) << run.out;
    EXPECT_GT(secondWalked, WALKED_OFF) << run.out;
}

TEST(HeadlessRun, TheSecondFloorsOwnWorkersWalkToTheirDesksAndWork)
{
    const STRun run = RunHeadless(MRVN_PLAY_SCRIPTS "/office_own_workers.play");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The first probe only marks where everyone stands; the 20 after it are 2 s apart.
    ASSERT_EQ(run.probes.size(), 21u) << run.out;
    int probesWithTwoMoving = 0;
    for (size_t i = 0; i < run.probes.size(); ++i)
    {
        EXPECT_EQ(ProbeField(run.probes[i], "floor"), "floor2.ssd") << run.probes[i];
        EXPECT_EQ(ProbeField(run.probes[i], "state"), "1") << run.probes[i];
        if (i > 0 && CountField(run.probes[i], "moving") >= 2)
            ++probesWithTwoMoving;
    }
    // The floor has two workers of its own; both walk before they sit, and a spell at the
    // desk outlasts the run, so only the early probes see them move.
    EXPECT_GE(probesWithTwoMoving, 2) << run.out;
    EXPECT_GE(CountField(run.probes.back(), "working"), 1) << run.out;
}
