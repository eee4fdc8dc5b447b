/*
 * Thrown items in flight on a floor of test polygons: landing on the floor, breaking on the
 * ground outside the building, lost when caught between walls, flying on through a window that
 * shatters, sparing the thrower and the player, and debris that vanishes when it lands.
 */
#include "TestClock.h"
#include "../game_collision/CollisionFixture.h"

#include "FakeRenderDevice.h"
#include "player/Player.h"
#include "props/Walls.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"
#include "floor/ObjMeshLoader.h"
#include "floor/Scenario.h"
#include "supply/EntityPool.h"
#include "supply/WeaponTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr float STEP = 1.0f / 30.0f;
// Long enough for any flight of these tests to end.
constexpr int MOST_STEPS = 600;

class CHitCountingEntity : public CBaseEntity
{
  public:
    void TakeHit(float damage, CBaseEntity*, const CVector3D&) override
    {
        ++hits;
        lastDamage = damage;
    }
    void BreakIntoPieces() override { ++breaks; }
    int hits = 0;
    int breaks = 0;
    float lastDamage = 0.0f;
};

// A window whose glass always shatters.
class CBreakingWindow : public CExteriorWindow
{
  public:
    bool ShatterGlass(const CVector3D&) override
    {
        ++shatters;
        CKvoDList<CPolygon*> glass;
        for (auto* p = glassPolygons.GetHead(); p; p = p->next)
            glass.PushBack(p->value);
        floor->RemovePolygons(glass);
        return true;
    }
    int shatters = 0;
};

class FlightTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        floor.name = "floor2.ssd";
        floor.BuildTiles();
        world = CGameWorld::GetInstance();
        world->currentScenario = &floor;
        world->editorEnabled = false;
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
        CTimer::GetInstance().m_fMinFrameTime = -1.0f;
        CTimer::GetInstance().m_fDelta = STEP;
        SetTestClock(1.0f);
    }
    void TearDown() override
    {
        for (auto& e : entities)
            floor.entitiesByName.Remove(e->name.GetText());
        entities.clear();
        floor.polygons.Clear();
        floor.FreeQuadLeaves();
        world->currentScenario = nullptr;
        world->player = nullptr;
    }

    template <class T = CHitCountingEntity>
    T* Add(const char* name, const char* type, EEntityKind kind, const CVector3D& at, float radius)
    {
        auto owned = std::make_unique<T>();
        T* e = owned.get();
        e->name = name;
        e->typeName = type;
        e->kind = kind;
        e->floor = &floor;
        e->position = e->renderedPosition = at;
        e->radius = radius;
        e->health = 100.0f;
        floor.entitiesByName.Add(name, e);
        entities.push_back(std::move(owned));
        return e;
    }

    // A thrown "chair1" at `at`, pushed with `force`.
    CHitCountingEntity* Throw(const CVector3D& at, const CVector3D& force,
                              const char* type = "chair1")
    {
        CHitCountingEntity* item = Add("item", type, EEntityKind::Plain, at, 2.0f);
        item->LoadWeaponDefinition(type);
        item->SetPhysicsEnabled(true);
        item->throwerName = "thrower";
        item->SetForce(force);
        return item;
    }

    void Cut()
    {
        floor.polygons.Clear();
        set.AddTo(floor.polygons);
        floor.BuildCollisionTree();
    }

    // Flies until the item lands or is killed; the steps it took.
    int Fly(CBaseEntity* item, int steps = MOST_STEPS)
    {
        int i = 0;
        for (; i < steps && item->flying && !item->killed; ++i)
        {
            CTimer& timer = CTimer::GetInstance();
            timer.m_fClock.store(timer.m_fClock.load() + STEP);
            item->Update(STEP);
        }
        return i;
    }

    CScenario floor;
    STPolygonSet set;
    CGameWorld* world = nullptr;
    std::vector<std::unique_ptr<CBaseEntity>> entities;
};
} // namespace

TEST_F(FlightTest, AnItemThrownAlongTheFloorSettlesOnItAndCanBeUsed)
{
    CBaseEntity* slab = Add("slab", "floor", EEntityKind::Floor, {0, 0, 0}, 0.0f);
    AddFloorSquare(set.polygons, -300, -300, 300, 300, 0.0f, slab);
    Cut();
    CBaseEntity* item = Throw({0, 20, 0}, {3000, 0, 0});
    Fly(item);
    EXPECT_FALSE(item->flying);
    EXPECT_FALSE(item->killed);
    EXPECT_TRUE(item->usable);
    EXPECT_GT(item->position.x, 10.0f);
    EXPECT_GE(item->position.y, 0.0f);
    EXPECT_LT(item->position.y, 20.0f);
}

TEST_F(FlightTest, OutsideTheBuildingAnItemBreaksOnTheGroundBelowItsStorey)
{
    // One step of gravity from rest moves 500 / 30 / 30 = 0.56 down: the ground outside floor
    // k is at -56 k.
    // k is at -56 k. The storey is the current floor's index, whatever the file is called.
    // Without a current floor the item is lost without breaking.
    struct Case
    {
        int floorIndex; // -1: no current floor
        float startY;
        bool killed, broken;
    } cases[] = {
        {3, -167.5f, true, true}, {3, -167.0f, false, false}, {0, 0.5f, true, true},
        {0, 1.0f, false, false},  {-1, 100.0f, true, false},
    };
    floor.name = "floor7.ssd";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.floorIndex) + " " + std::to_string(c.startY));
        floor.floorIndex = c.floorIndex;
        world->currentScenario = c.floorIndex < 0 ? nullptr : &floor;
        CHitCountingEntity* item = Throw({400, c.startY, 0}, {0, 0, 0});
        Fly(item, 1);
        EXPECT_EQ(item->killed, c.killed);
        EXPECT_EQ(item->breaks, c.broken ? 1 : 0);
        floor.entitiesByName.Remove("item");
        entities.pop_back();
    }
    world->currentScenario = &floor;
}

TEST_F(FlightTest, AChairDroppedOnASlopedStepBouncesByTheStepsOwnNormal)
{
    // A step sloping up toward +x by 30 degrees: dropped straight down, the chair must bounce
    // off toward -x, not straight back up as from a flat floor.
    CBaseEntity* stairs = Add("stairs", "stairs", EEntityKind::Stairs, {0, 0, 0}, 0.0f);
    const float rise = std::tan(0.5236f) * 50.0f;
    set.polygons.push_back(
        MakeTriangle({-50, -rise, -50}, {-50, -rise, 50}, {50, rise, 50}, stairs));
    set.polygons.push_back(
        MakeTriangle({-50, -rise, -50}, {50, rise, 50}, {50, rise, -50}, stairs));
    Cut();
    CHitCountingEntity* item = Throw({0, 20, 0}, {0, 0, 0});
    for (int i = 0; i < MOST_STEPS && item->hitCount == 0 && !item->killed; ++i)
        Fly(item, 1);
    ASSERT_EQ(item->hitCount, 1);
    CVector3D away = item->force;
    away.Normalize();
    // Straight down reflected by the normal (-0.5, 0.866, 0): (-0.866, 0.5, 0).
    EXPECT_NEAR(away.x, -0.866f, 0.05f);
    EXPECT_NEAR(away.y, 0.5f, 0.05f);
    EXPECT_NEAR(away.z, 0.0f, 1e-3f);
}

TEST_F(FlightTest, AChairDroppedIntoTheStairWellLandsOnTheStepBelowIt)
{
    // The built stairs' own collision mesh, the stairs standing at the origin unturned.
    CBaseEntity* stairs = Add("stairs", "stairs", EEntityKind::Stairs, {0, 0, 0}, 0.0f);
    CKvoDList<CPolygon*> loaded;
    CObjMeshLoader().Load(MRVN_RUN_DIR "/models/stairs/stairs_col.obj", &loaded);
    ASSERT_GT(loaded.GetCount(), 0) << "the content is built";
    for (auto* p = loaded.GetHead(); p; p = p->next)
    {
        p->value->SetOwner(stairs);
        set.polygons.push_back(p->value);
    }
    Cut();
    struct Case
    {
        CVector3D dropped;
        float tread; // the top of the step under it
    };
    const Case cases[] = {
        {{-6, 60, 30}, 28.0f},  // the way up, fourth step
        {{22, 20, -30}, -7.0f}, // the way down, first step below the floor
        {{50, 20, 30}, 0.0f},   // the landing
    };
    for (const Case& c : cases)
    {
        CHitCountingEntity* item = Throw(c.dropped, {0, 0, 0});
        for (int i = 0; i < MOST_STEPS && item->hitCount == 0 && !item->killed; ++i)
            Fly(item, 1);
        EXPECT_FALSE(item->killed) << c.tread;
        ASSERT_EQ(item->hitCount, 1) << c.tread;
        // On the step, not through it: the chair's centre a body's width above the tread.
        EXPECT_GT(item->position.y, c.tread) << c.tread;
        EXPECT_LT(item->position.y, c.tread + 8.0f) << c.tread;
        // A tread is level: straight down comes straight back up.
        CVector3D away = item->force;
        away.Normalize();
        EXPECT_GT(away.y, 0.99f) << c.tread;
        floor.entitiesByName.Remove("item");
        entities.pop_back();
    }
}

TEST_F(FlightTest, FloorSplatsComeOnlyFromTheFloorsOwnPolygons)
{
    CPlayer player;
    world->player = &player;
    CFakeRenderDevice device;
    CEntityPool pool(16);
    pool.FillFloorSplats(&device);
    CEntityPool* pWorldsPool = world->floorSplatPool;
    world->floorSplatPool = &pool;
    const struct
    {
        const char* type;
        EEntityKind kind;
        float top;
        bool splats;
    } cases[] = {
        {"floor", EEntityKind::Floor, 0.0f, true},
        {"desk1", EEntityKind::DynamicCollision, 15.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        CBaseEntity* surface = Add("surface", c.type, c.kind, {0, 0, 0}, 0.0f);
        set.polygons.clear();
        AddFloorSquare(set.polygons, -50, -50, 50, 50, c.top, surface);
        Cut();
        CBaseEntity* piece = Throw({0, c.top + 10.0f, 0}, {0, 0, 0}, "generic_flesh0");
        piece->SetFlightParameters(1, 3, CVector3D(0.05f, 0.025f, 0.05f), 2.0f, 0.5f, 0,
                                   CVector3D(0, 0, 0), 1, false, true);
        const int before = pool.inUse.GetCount();
        Fly(piece);
        EXPECT_EQ(pool.inUse.GetCount() > before, c.splats);
        floor.entitiesByName.Remove("item");
        floor.entitiesByName.Remove("surface");
        entities.clear();
        floor.polygons.Clear();
        floor.FreeQuadLeaves();
        for (CPolygon* p : set.polygons)
            delete p;
        set.polygons.clear();
    }
    world->floorSplatPool = pWorldsPool;
    world->player = nullptr;
    pool.DeleteEntities();
}

TEST_F(FlightTest, AnItemFliesOnThroughAWindowThatShatters)
{
    CBreakingWindow* window =
        Add<CBreakingWindow>("window", "exteriorwindow", EEntityKind::Wall, {0, 0, 10}, 0.0f);
    AddWallAlongX(set.polygons, -50, 50, 10, -50, 50, window);
    for (CPolygon* p : set.polygons)
        window->glassPolygons.PushBack(p);
    Cut();
    CBaseEntity* item = Throw({0, 20, 0}, {0, 0, 6000});
    item->gravity = 0.0f;
    Fly(item, 30);
    EXPECT_EQ(window->shatters, 1);
    EXPECT_FALSE(item->killed);
    EXPECT_GT(item->position.z, 20.0f);
}

TEST_F(FlightTest, TheThrowerAndThePlayerAreNeverHitButOthersAre)
{
    CPlayer player;
    player.name = "orrin";
    player.floor = &floor;
    player.position = player.renderedPosition = CVector3D(40, 20, 0);
    floor.entitiesByName.Add("orrin", &player);
    world->player = &player;
    CHitCountingEntity* thrower =
        Add("thrower", "pawn_final", EEntityKind::OfficeWorker, {20, 20, 0}, 5.0f);
    CHitCountingEntity* zombie = Add("zombie", "zombie", EEntityKind::Zombie, {70, 20, 0}, 5.0f);
    CBaseEntity* item = Throw({0, 20, 0}, {6000, 0, 0});
    item->gravity = 0.0f;
    for (int i = 0; i < 60 && item->hitsEntities; ++i)
        Fly(item, 1);
    floor.entitiesByName.Remove("orrin");
    EXPECT_EQ(thrower->hits, 0);
    EXPECT_EQ(zombie->hits, 1);
    EXPECT_EQ(zombie->lastDamage, 20.0f);
    EXPECT_FALSE(item->hitsEntities);
}

TEST_F(FlightTest, DebrisVanishesWhenItLands)
{
    CBaseEntity* slab = Add("slab", "floor", EEntityKind::Floor, {0, 0, 0}, 0.0f);
    AddFloorSquare(set.polygons, -300, -300, 300, 300, 0.0f, slab);
    Cut();
    CBaseEntity* piece = Throw({0, 10, 0}, {500, 0, 0}, "genericbluepiece");
    piece->SetFlightParameters(1, 3, CVector3D(0.05f, 0.025f, 0.05f), 2.0f, 0.5f, 0,
                               CVector3D(0, 0, 0), 1, false, false);
    EXPECT_TRUE(piece->killOnLanding);
    Fly(piece);
    EXPECT_TRUE(piece->killed);
}

TEST_F(FlightTest, AnItemCaughtBetweenWallsIsLostAfterTwiceItsBounces)
{
    // A narrow groove of two steep faces: the item keeps falling back onto them. Owned by a
    // wall it can never rest there; owned by anything else it lands on its first rest.
    const struct
    {
        EEntityKind owner;
        bool lost;
    } cases[] = {
        {EEntityKind::Wall, true},
        {EEntityKind::DynamicCollision, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.owner));
        CBaseEntity* groove = Add("groove", "wall", c.owner, {0, 0, 0}, 0.0f);
        set.polygons.clear();
        set.polygons.push_back(MakeTriangle({0, 0, -50}, {-10, 30, -50}, {0, 0, 50}, groove));
        set.polygons.push_back(MakeTriangle({-10, 30, -50}, {-10, 30, 50}, {0, 0, 50}, groove));
        set.polygons.push_back(MakeTriangle({0, 0, -50}, {0, 0, 50}, {10, 30, -50}, groove));
        set.polygons.push_back(MakeTriangle({10, 30, -50}, {0, 0, 50}, {10, 30, 50}, groove));
        Cut();
        CHitCountingEntity* item = Throw({1, 25, 0}, {0, 0, 0}, "nothing");
        item->maxBounces = 2;
        item->settleFlags = 0;
        item->killOnLanding = false;
        Fly(item);
        EXPECT_EQ(item->killed, c.lost);
        if (c.lost)
        {
            EXPECT_EQ(item->hitCount, 2 * 2 + 1); // killed on the first hit past twice two
        }
        else
        {
            EXPECT_FALSE(item->flying);
        }
        floor.entitiesByName.Remove("item");
        floor.entitiesByName.Remove("groove");
        entities.clear();
        floor.polygons.Clear();
        for (CPolygon* p : set.polygons)
            delete p;
    }
    set.polygons.clear();
}
