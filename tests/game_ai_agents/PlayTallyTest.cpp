// The play runner's counts for the probe line: a chase counted once per switch into it, blows
// and catches once per action begun (a catch's steps are one catch), shots taken by agents
// and the ones that ended on a character.
#include "AgentAiFixture.h"

#include "PlayTally.h"
#include "ProbeFields.h"
#include "props/PooledEffects.h"
#include "supply/EntityPool.h"

#include <string>

namespace
{
class PlayTally : public AgentAiTest
{
  protected:
    void SetUp() override
    {
        AgentAiTest::SetUp();
        TallyPlayPass(0); // a new run
    }
    // The next pass, and the count of that field.
    int PassAndCount(const char* field)
    {
        TallyPlayPass(++frame);
        return std::stoi(ProbeField(PlayTallyFields(), field));
    }
    int frame = 0;
};

TEST_F(PlayTally, CountsChasesBlowsAndCatchesAsTheyBegin)
{
    CTestCharacter* a = MakeAgent("AGENT", grid->Centre(10, 10));
    CTestCharacter* zombie = MakeAgent("ZOMBIE", grid->Centre(14, 10));
    zombie->kind = EEntityKind::Zombie;
    for (const char* name : {"zombiecatchstick1", "zombiecatchstick1win"})
    {
        ModelOf(zombie).SetAnimationLength(name, 1.0f);
        zombie->actions->AddAction(name, "relax", 0, 5, 1.0f, false, false, false);
    }
    EXPECT_EQ(PassAndCount("chases"), 0);
    AiOf(a)->ChaseAndAttack("ORRIN");
    EXPECT_EQ(PassAndCount("chases"), 1);
    EXPECT_EQ(PassAndCount("chases"), 1);
    AiOf(a)->TakeDecision();
    EXPECT_EQ(PassAndCount("chases"), 1);
    AiOf(a)->ChaseAndAttack("ORRIN");
    EXPECT_EQ(PassAndCount("chases"), 2);

    a->actions->PlayAction("meleeattack", true);
    EXPECT_EQ(PassAndCount("blows"), 1);
    PlayFrames(a, 3);
    EXPECT_EQ(PassAndCount("blows"), 1);
    a->actions->SetFrame(0); // the same blow again from its start
    EXPECT_EQ(PassAndCount("blows"), 2);

    zombie->actions->PlayAction("zombiecatchstick1", true);
    EXPECT_EQ(PassAndCount("catches"), 1);
    zombie->actions->PlayAction("zombiecatchstick1win", true);
    EXPECT_EQ(PassAndCount("catches"), 1);
}

TEST_F(PlayTally, CountsAgentShotsAndTheShotsThatEndOnACharacter)
{
    ASSERT_NE(world->shotPool, nullptr);
    CTestCharacter* a = MakeAgent("AGENT", player.position - CVector3D(100.0f, 0.0f, 0.0f));
    player.renderedPosition = player.position;
    Register(&player); // the floor's characters are where shots find their victims
    CShot* onPlayer = world->FireShot(a, a->position, player.position);
    CShot* astray = world->FireShot(a, a->position, a->position + CVector3D(0.0f, 0.0f, -200.0f));
    CShot* byPlayer = world->FireShot(&player, player.position, a->position);
    ASSERT_TRUE(onPlayer && astray && byPlayer);
    EXPECT_EQ(PassAndCount("agentshots"), 2);

    // One is close to the player when it goes, the other far from anyone.
    onPlayer->SetPositionNow(player.position - CVector3D(20.0f, 0.0f, 0.0f));
    astray->SetPositionNow(a->position + CVector3D(0.0f, 0.0f, -150.0f));
    EXPECT_EQ(PassAndCount("shothits"), 0);
    onPlayer->Kill();
    astray->Kill();
    EXPECT_EQ(PassAndCount("shothits"), 1);
    EXPECT_EQ(PassAndCount("agentshots"), 2);
    byPlayer->Kill();
    world->UpdatePools(0.0f);
}
} // namespace
