// Ten zombies and four office workers shut in one room for a minute: every worker is grabbed
// or struck, and the zombies' paths give every tile cost and reservation back.
#include "ZombieAiKit.h"

#include <gtest/gtest.h>

class ZombieSwarm : public ZombieAiTest
{
  protected:
    static constexpr int WALL_LOW = 8, WALL_HIGH = 32;

    void SetUp() override
    {
        ZombieAiTest::SetUp();
        KvoSrand(1);
        for (int i = WALL_LOW; i <= WALL_HIGH; ++i)
            for (int cell : {WALL_LOW, WALL_HIGH})
            {
                grid->Close(i, cell);
                grid->Close(cell, i);
            }
        grid->Link();
    }
};

TEST_F(ZombieSwarm, CatchesOrStrikesEveryWorkerWithinAMinuteAndLeavesTheTilesClean)
{
    std::vector<CPawn*> workers;
    for (int i = 0; i < 4; ++i)
        workers.push_back(MakeWorker(("WORKER" + std::to_string(i)).c_str(), 14 + 4 * i, 20));
    for (int i = 0; i < 10; ++i)
        MakeZombie(("ZOMBIE" + std::to_string(i)).c_str(), 10 + 2 * i, i % 2 ? 11 : 29);
    for (int frame = 0; frame < 60 * 30; ++frame)
        Frame();
    for (CPawn* worker : workers)
        EXPECT_TRUE(WasTouched(worker)) << worker->name.GetText();

    for (auto* p = floor.entitiesByName.GetHead(); p; p = p->next)
        if (p->value->ai)
            p->value->ai->ClearPath();
    std::string why;
    EXPECT_TRUE(grid->IsClean(&why)) << why;
    // The zombies the killed workers rose as leave the floor before they are freed.
    for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        floor.RemoveEntity(p->value);
    FreeMade();
}
