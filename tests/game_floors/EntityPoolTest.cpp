// The entity pools: ring-order takes, exhaustion, the give-back of the world's deletion step,
// the lift-ride release on the current floor's tiles, and the four pools of the world.
#include "FakeRenderDevice.h"

#include "entities/BaseEntity.h"
#include "supply/EntityPool.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

namespace
{
// A pool filled with plain entities, as the fillers leave it (slot i, this pool).
class EntityPool : public testing::Test
{
  protected:
    explicit EntityPool(uint32_t capacity = 32) : pool(capacity)
    {
        for (uint32_t i = 0; i < capacity; ++i)
        {
            CBaseEntity* pEntity = new CBaseEntity();
            pEntity->poolSlot = int32_t(i);
            pEntity->pool = &pool;
            pool.slots.At(i) = pEntity;
            made.push_back(pEntity);
        }
    }
    ~EntityPool() override
    {
        CGameWorld* pWorld = CGameWorld::GetInstance();
        pWorld->FlushDeletedEntities();
        pWorld->currentScenario = nullptr;
        pool.DeleteEntities();
    }

    // Kills it and runs the world's deletion step.
    void GiveBack(CBaseEntity* pEntity)
    {
        pEntity->Kill();
        CGameWorld::GetInstance()->FlushDeletedEntities();
    }

    CEntityPool pool;
    std::vector<CBaseEntity*> made;
};
} // namespace

TEST_F(EntityPool, TakesGoInRingOrderUntilThePoolRunsOut)
{
    EXPECT_EQ(pool.capacity, 32u);
    EXPECT_EQ(pool.cursor, 0u);
    for (int i = 0; i < 32; ++i)
    {
        CBaseEntity* pEntity = pool.Take();
        ASSERT_EQ(pEntity, made[i]) << i;
        EXPECT_FALSE(pEntity->poolFree);
        EXPECT_EQ(pool.slots.At(i), nullptr);
    }
    EXPECT_EQ(pool.Take(), nullptr);
    EXPECT_EQ(pool.inUse.GetCount(), 32);
    EXPECT_EQ(pool.cursor, 0u);

    // Slot 5 given back: the cursor has wrapped to 0 and walks on to it.
    GiveBack(made[5]);
    EXPECT_TRUE(made[5]->poolFree);
    EXPECT_EQ(pool.slots.At(5), made[5]);
    EXPECT_EQ(pool.inUse.GetCount(), 31);
    EXPECT_EQ(pool.Take(), made[5]);
    EXPECT_EQ(pool.cursor, 6u);
    EXPECT_EQ(pool.inUse.GetTail()->value, made[5]);
}

TEST_F(EntityPool, ATakeSkipsEmptySlotsFromTheCursor)
{
    for (int i = 0; i < 13; ++i)
        pool.Take();
    GiveBack(made[0]);
    pool.cursor = 10; // slots 10..12 are in use
    EXPECT_EQ(pool.Take(), made[13]);
    EXPECT_EQ(pool.cursor, 14u);
}

TEST_F(EntityPool, AnEntityKilledTwiceInAFrameComesBackOnceAndCanBeUsedAgain)
{
    CBaseEntity* pEntity = pool.Take();
    pEntity->Kill();
    pEntity->Kill();
    CGameWorld::GetInstance()->FlushDeletedEntities();
    EXPECT_TRUE(pEntity->poolFree);
    EXPECT_EQ(pool.inUse.GetCount(), 0);
    pool.GiveBack(pEntity); // already free: nothing
    EXPECT_EQ(pool.slots.At(0), pEntity);

    // Taken again, it can be killed and given back again.
    for (int i = 1; i < 32; ++i)
        pool.Take();
    ASSERT_EQ(pool.Take(), pEntity);
    GiveBack(pEntity);
    EXPECT_TRUE(pEntity->poolFree);
    EXPECT_EQ(pool.slots.At(0), pEntity);
}

TEST_F(EntityPool, TheLiftRideKeepsWhatLiesOnTheLiftOrAwayFromIt)
{
    CScenario floor;
    floor.BuildTiles();
    // The lift covers column 30, row 20; the rest of the floor is open.
    floor.GetTile(20, 30)->liftTile = true;
    floor.LinkTiles();
    CGameWorld::GetInstance()->currentScenario = &floor;
    auto centre = [](int column, int row)
    { return CVector3D(16.0f * column - 328.0f, 0.0f, 16.0f * row - 328.0f); };
    struct Case
    {
        CVector3D position;
        bool kept;
    };
    const Case cases[] = {
        {centre(30, 20), true},                     // on the lift
        {centre(10, 10), true},                     // no lift tile among its neighbours
        {centre(31, 20), false},                    // next to the lift
        {CVector3D(0.0f, 0.0f, 340.0f), false},     // index past 1763
        {CVector3D(-400.0f, 0.0f, -340.0f), false}, // negative index
        // Column 42 of row 19 is column 0 of row 20: the column alone is not limited, so this
        // one counts as lying far from the lift.
        {CVector3D(16.0f * 42 - 328.0f, 0.0f, 16.0f * 19 - 328.0f), true},
        {CVector3D(1e30f, 0.0f, 0.0f), false},
    };
    std::vector<CBaseEntity*> taken;
    for (const Case& c : cases)
    {
        taken.push_back(pool.Take());
        taken.back()->position = c.position;
    }
    pool.ReleaseForLiftRide();
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i]->killed, !cases[i].kept) << i;
    CGameWorld::GetInstance()->FlushDeletedEntities();
    EXPECT_EQ(pool.inUse.GetCount(), 3);

    // Without a current floor the lift ride gives everything back.
    CGameWorld::GetInstance()->currentScenario = nullptr;
    pool.ReleaseForLiftRide();
    CGameWorld::GetInstance()->FlushDeletedEntities();
    EXPECT_EQ(pool.inUse.GetCount(), 0);
}

TEST_F(EntityPool, ReleaseAllKillsEveryInUseEntity)
{
    for (int i = 0; i < 4; ++i)
        pool.Take();
    pool.ReleaseAll();
    for (auto* p = pool.inUse.GetHead(); p; p = p->next)
        EXPECT_TRUE(p->value->killed);
    CGameWorld::GetInstance()->FlushDeletedEntities();
    EXPECT_EQ(pool.inUse.GetCount(), 0);
    EXPECT_EQ(pool.Take(), made[4]); // the cursor goes on where it was
}

TEST(EmptyEntityPool, HasNothingToTake)
{
    CEntityPool pool(0);
    EXPECT_EQ(pool.Take(), nullptr);
    pool.ReleaseAll();
    pool.DeleteEntities();
}

TEST(PooledEntity, InitialisedWithoutATypeNameAsksForNoModel)
{
    CFakeRenderDevice device;
    CBaseEntity entity;
    entity.device = &device;
    entity.Init("");
    EXPECT_EQ(device.Count("CreateModel models//.cds"), 0);
    CBaseEntity named;
    named.device = &device;
    named.Init("chair1");
    EXPECT_EQ(device.Count("CreateModel models/chair1/chair1.cds"), 1);
}

TEST(WorldPools, InitMakesTheFourPoolsFullAndTheWorldDeletesThem)
{
    CFakeRenderDevice device;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->renderDevice = &device;
    pWorld->CreatePools();
    struct Case
    {
        CEntityPool* pool;
        uint32_t capacity;
    };
    for (const Case& c : {Case{pWorld->floorSplatPool, 512}, Case{pWorld->wallSplatPool, 128},
                          Case{pWorld->shotPool, 32}, Case{pWorld->foamPool, 32}})
    {
        ASSERT_NE(c.pool, nullptr);
        EXPECT_EQ(c.pool->capacity, c.capacity);
        for (uint32_t i = 0; i < c.capacity; ++i)
        {
            CBaseEntity* pEntity = c.pool->slots.At(i);
            ASSERT_NE(pEntity, nullptr);
            EXPECT_EQ(pEntity->poolSlot, int32_t(i));
            EXPECT_EQ(pEntity->pool, c.pool);
            EXPECT_FALSE(pEntity->poolFree);
            EXPECT_EQ(pEntity->device, &device);
        }
    }
    EXPECT_EQ(device.Count("CreateModel models//.cds"), 0);
    EXPECT_EQ(pWorld->wallSplatPool->slots.At(0)->rotationMode, 1);
    EXPECT_FALSE(pWorld->wallSplatPool->slots.At(0)->castsShadow);
    // An in-use entity is updated and deleted with the pools all the same (the leak checker
    // of the sanitizer build sees the rest).
    EXPECT_NE(pWorld->TakeFromPool(pWorld->shotPool), nullptr);
    pWorld->UpdatePools(0.1f);
    pWorld->DeletePools();
    EXPECT_EQ(pWorld->shotPool, nullptr);
    pWorld->renderDevice = nullptr;
}
