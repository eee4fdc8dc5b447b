// The zombie generator: its first zombie at once, spawned and on its entry curve; no spawn on a
// full floor while the delay keeps being re-armed; one spawn an update at most; the limit;
// and the story's roof generator.
#include "ZombieTestKit.h"

#include "ai/zombies/ZombieGenerator.h"

#include <gtest/gtest.h>

// Runs a generator by hand-called updates and finds its zombies in the world's pending list, where
// they stay because these tests do not register them. The generator counts against the fixture's
// own floor and has two entry curves to pick from. Filler entities of the zombie kind raise the
// floor's count; the fixture owns them, so they must leave the floor before they are freed. The
// story test goes another way: it registers what was made and then finds the generator by name.
class ZombieGenerator : public ZombieTest
{
  protected:
    void SetUp() override
    {
        ZombieTest::SetUp();
        generator.floor = &floor;
        generator.name = "GENERATOR";
        // The three points are the start, control and end of one curve, in that order, as the
        // first test reads them back.
        generator.AddEntry(grid->Centre(30, 10), grid->Centre(26, 12), grid->Centre(22, 12));
        generator.AddEntry(grid->Centre(30, 30), grid->Centre(26, 28), grid->Centre(22, 28));
    }
    void TearDown() override
    {
        // The floor holds raw pointers, so each filler leaves it before clear() frees them. A
        // filler that a test has already removed is simply removed again here.
        for (auto& filler : fillers)
            floor.RemoveEntity(filler.get());
        fillers.clear();
        FreeMade();
        ZombieTest::TearDown();
    }
    // The zombies the generator made and that wait to join the world.
    std::vector<CZombie*> Made()
    {
        std::vector<CZombie*> made;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (auto* pZombie = dynamic_cast<CZombie*>(p->value))
                made.push_back(pZombie);
        return made;
    }
    // Stand-ins for zombies already on the floor: they count, nothing more.
    void FillFloor(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto filler = std::make_unique<CBaseEntity>();
            filler->kind = EEntityKind::Zombie;
            // Numbering by the size of the list goes on across calls, so no two fillers share a
            // name.
            filler->name = ("FILLER" + std::to_string(fillers.size())).c_str();
            floor.AddEntity(filler.get());
            fillers.push_back(std::move(filler));
        }
    }

    CZombieGenerator generator;
    std::vector<std::unique_ptr<CBaseEntity>> fillers;
};

TEST_F(ZombieGenerator, MakesItsFirstZombieOnTheFirstUpdateSpawnedAndOnItsEntryCurve)
{
    generator.Update(1.0f / 30.0f);
    const std::vector<CZombie*> made = Made();
    ASSERT_EQ(made.size(), 1u);
    CZombie* zombie = made[0];
    EXPECT_STREQ(zombie->typeName.GetText(), "zombie_final");
    ASSERT_NE(zombie->ai, nullptr);
    EXPECT_TRUE(zombie->ai->spawned);
    EXPECT_TRUE(zombie->entryActive);
    EXPECT_FLOAT_EQ(zombie->entrySpeed, 0.75f);
    // Either entry may be chosen, so the zombie must match one of the two curves, with no mixing
    // of points between them.
    const bool first = zombie->entryStart.x == grid->Centre(30, 10).x &&
                       zombie->entryStart.z == grid->Centre(30, 10).z &&
                       zombie->entryEnd.z == grid->Centre(22, 12).z;
    const bool second = zombie->entryStart.z == grid->Centre(30, 30).z &&
                        zombie->entryControl.z == grid->Centre(26, 28).z &&
                        zombie->entryEnd.z == grid->Centre(22, 28).z;
    EXPECT_TRUE(first || second);
    EXPECT_EQ(generator.spawnedCount, 1);
    // The next one comes after 0.65 to 1 interval.
    EXPECT_GE(generator.countdown, 0.65f * 0.5f);
    // With an interval of 0.5 s the delay lies between 0.325 s and 0.5 s.
    EXPECT_LE(generator.countdown, 0.5f);
}

TEST_F(ZombieGenerator, WaitsOnAFullFloorReArmingItsDelayAndSpawnsSoonAfterADeath)
{
    FillFloor(30);
    // Sixty updates make two seconds, at least four times the longest delay, so the delay runs out
    // repeatedly while the floor is full.
    for (int i = 0; i < 60; ++i)
    {
        generator.Update(1.0f / 30.0f);
        EXPECT_GT(generator.countdown, 0.0f) << i; // re-armed even though nothing came
    }
    EXPECT_TRUE(Made().empty());
    floor.RemoveEntity(fillers.back().get());
    float waited = 0.0f;
    // The one-second cap ends the loop even if no zombie comes. The time is added after the
    // update, hence the extra frame allowed below.
    while (Made().empty() && waited < 1.0f)
    {
        generator.Update(1.0f / 30.0f);
        waited += 1.0f / 30.0f;
    }
    EXPECT_EQ(Made().size(), 1u);
    EXPECT_LE(waited, 0.5f + 1.0f / 30.0f);
}

TEST_F(ZombieGenerator, DoesNothingWithoutStartPointsAndSpawnsOnceAnUpdateAtMost)
{
    CZombieGenerator empty;
    empty.floor = &floor;
    empty.Update(1.0f);
    EXPECT_TRUE(Made().empty());
    // With no start point the delay is not even armed: it stays at zero.
    EXPECT_EQ(empty.countdown, 0.0f);

    // Ten seconds would cover twenty intervals of 0.5 s, yet each update may add just one zombie.
    for (int i = 0; i < 3; ++i)
        generator.Update(10.0f);
    EXPECT_EQ(Made().size(), 3u);
}

TEST_F(ZombieGenerator, ALimitOfThreeMakesThreeAndNoLimitBelowOne)
{
    for (int limit : {3, 0})
    {
        // Zombies of the previous limit are freed and the count is reset, so both rounds start
        // from nothing. Each step of 1 s outlasts the longest delay, so six updates offer six
        // chances.
        FreeMade();
        generator.maximum = limit;
        generator.spawnedCount = 0;
        for (int i = 0; i < 6; ++i)
            generator.Update(1.0f);
        EXPECT_EQ(Made().size(), limit > 0 ? 3u : 6u) << limit;
    }
}

TEST_F(ZombieGenerator, TheStoryMakesOneRoofGeneratorAndKillsIt)
{
    CGameStateManager* story = CGameStateManager::GetInstance();
    story->CreateRoofZombieGenerator();
    // Registering empties the pending list, so anything the second call made would show up in the
    // count below.
    world->RegisterPendingEntities();
    story->CreateRoofZombieGenerator();
    EXPECT_EQ(world->pendingEntities.GetCount(), 0u);
    auto* roof = dynamic_cast<CZombieGenerator*>(world->FindEntity("ZOMBIE_GENERATOR_ROOF", true));
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->startPoints.GetCount(), 2u);
    EXPECT_EQ(roof->endPoints.GetCount(), 2u);
    story->RemoveRoofZombieGenerator();
    EXPECT_TRUE(roof->killed || roof->hidden);
    // The generator leaves the floor first, so the floor does not still list it when the world
    // flushes its deleted entities.
    floor.RemoveEntity(roof);
    world->FlushDeletedEntities();
}
