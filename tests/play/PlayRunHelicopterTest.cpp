// mrvn_play on the built content: on the roof in the battle the player takes a gun and shoots
// the hovering helicopter; the hit sequence plays, the helicopter falls burning and is gone
// after its crash. The pictures before, during the fall and after differ and none is one flat
// colour.
#include "PlayRunKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlayRunHelicopter, ShotWithTheGunTheHelicopterFallsBurningAndIsGoneAfterItsCrash)
{
    const STRun run = RunPlay(MRVN_PLAY_SCRIPTS "/helicopter_down.play", Artefacts());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.probes.size(), 4u) << run.out;
    const std::string &armed = run.probes[0], &shot = run.probes[1], &falling = run.probes[2],
                      &after = run.probes[3];
    EXPECT_EQ(ProbeField(armed, "held"), "gun") << armed;
    EXPECT_EQ(ProbeField(armed, "HELICOPTER.state"), "0") << armed;
    EXPECT_EQ(ProbeField(shot, "sequence"), "18") << shot;
    EXPECT_EQ(ProbeField(falling, "HELICOPTER.state"), "6") << falling;
    EXPECT_EQ(ProbeField(after, "HELICOPTER"), "-") << after;

    STPicture before, fall, crashed;
    ASSERT_TRUE(before.Read(Artefacts() / "heli_before.png"));
    ASSERT_TRUE(fall.Read(Artefacts() / "heli_falling.png"));
    ASSERT_TRUE(crashed.Read(Artefacts() / "heli_after.png"));
    for (const STPicture* pShot : {&before, &fall, &crashed})
        EXPECT_FALSE(pShot->FlatColour());
    EXPECT_NE(before.rgb, fall.rgb);
    EXPECT_NE(fall.rgb, crashed.rgb);
    EXPECT_NE(before.rgb, crashed.rgb);
}
