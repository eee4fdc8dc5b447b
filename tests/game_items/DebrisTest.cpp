/*
 * Debris on the fake device: what each object name and each spawner breaks into (counted on
 * the world's pending list), the desk recipes, the flight each kind of piece gets, the whisky
 * puddle, and that every piece name has a model in the built content.
 */
#include "../game_collision/CollisionFixture.h"
#include "TestClock.h"

#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/DynamicCollisionEntity.h"
#include "props/Decor.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Counts = std::map<std::string, int>;

// The spawners put their pieces on the world's pending list, and no world update runs here to take
// them off, so a test can spawn, count or inspect the list and then call Clear() before the next
// case. The world and the spawner are singletons that outlive the fixture, which is why SetUp
// lends them its device and floor and TearDown takes them back.
class DebrisTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fixed seed makes the random choices, such as which whisky shard comes out, the same on
        // each run.
        KvoSrand(11);
        CTimer::GetInstance().m_fMinFrameTime = -1.0f;
        // The same step that the desk test passes to Update().
        CTimer::GetInstance().m_fDelta = 1.0f / 30.0f;
        SetTestClock(1.0f);
        floor.name = "floor2.ssd";
        floor.BuildTiles();
        world = CGameWorld::GetInstance();
        world->currentScenario = &floor;
        world->renderDevice = &device;
        world->editorEnabled = false;
        // The world keeps its definitions from one test to the next, so the table is built only
        // when an earlier test in this process has not done it.
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
        spawner = DebrisSpawner::GetInstance();
        spawner->renderDevice = &device;
    }

    void TearDown() override
    {
        // The pieces go first, while the floor and the device they were made with still exist.
        Clear();
        floor.polygons.Clear();
        floor.FreeQuadLeaves();
        // The device and the floor die with the fixture; a pointer left in a singleton would
        // dangle in the next test.
        spawner->renderDevice = nullptr;
        world->renderDevice = nullptr;
        world->currentScenario = nullptr;
    }

    // Deletes what the spawners made.
    void Clear()
    {
        // Deletes the entity but not its list node, so p->next can still be read afterwards.
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            delete p->value;
        world->pendingEntities.Clear();
        // The queue can name pieces that the loop above has already deleted, so it is emptied too,
        // leaving no stale pointer behind.
        world->deleteQueue.Clear(); // pieces that landed and were killed
    }

    // The pieces made so far by type name.
    Counts Made() const
    {
        // Only names that occur become keys. Comparing the whole map with an expected one
        // therefore also fails on a piece that should not be there, not just on a wrong number.
        Counts counts;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            ++counts[p->value->typeName.GetText()];
        return counts;
    }

    // Killed pieces count too: being killed does not take a piece off the pending list here.
    int Total() const { return static_cast<int>(world->pendingEntities.GetCount()); }

    // Calls f on each piece in list order. The walk reads p->next after f returns, so f may change
    // the piece but must not remove it from the list. On an empty list f never runs and nothing is
    // checked.
    template <class F> void ForEachPiece(F f)
    {
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            f(p->value);
    }

    CModelDevice device;
    CScenario floor;
    STPolygonSet set;
    CGameWorld* world = nullptr;
    DebrisSpawner* spawner = nullptr;
};

const char* const BLACK = "genericblackpiece";
const char* const GRAY = "genericgraypiece";
const char* const RED = "genericredpiece";
const char* const BLUE = "genericbluepiece";
const char* const BROWN = "genericbrownpiece";
} // namespace

// Each row spawns one object and compares the full set of pieces. For example, "bigPicture7" gives
// 3 + 2 + 2 + 10 = 17 pieces, the same total that the spawner test below expects from
// SpawnDoorDebris.
TEST_F(DebrisTest, EachObjectNameBreaksIntoItsPieces)
{
    const struct
    {
        const char* name;
        Counts pieces;
    } cases[] = {
        // Small pieces and glass shards do not break further; the shard test minds the case.
        {"genericbluepiece", {}},
        {"crystalpiece", {}},
        {"Crystalpiece", {{BLACK, 3}, {GRAY, 2}}},
        {"chair1_cushion", {{BLUE, 3}, {BLACK, 2}}},
        {"desk7_leg", {{GRAY, 3}, {RED, 2}}},
        {"desk8_leg", {{GRAY, 3}, {RED, 2}}},
        {"sofa_cushion", {{BLACK, 5}}},
        {"fireext", {{RED, 8}, {GRAY, 4}}},
        {"no_such_thing", {{BLACK, 3}, {GRAY, 2}}},
        // Whole chairs and computers go to their own spawners, letter case ignored.
        {"CHAIR1", {{"chair1_cushion", 1}, {"chair1_piece", 1}, {"chair1_leg", 2}}},
        {"chair3", {{"chair3_cushion", 1}, {"chair3_leg", 2}, {"chair3_piece", 2}}},
        {"computer2", {{"computer2_piece1", 1}, {"computer2_piece2", 1}, {GRAY, 10}}},
        // Anything called a picture splinters like a door.
        {"bigPicture7", {{"door_plank", 3}, {"door_piece", 2}, {"door_piece2", 2}, {BROWN, 10}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpawnDebris(spawner, CKvoString(c.name), CVector3D(0, 20, 0));
        EXPECT_EQ(Made(), c.pieces);
        Clear();
    }

    // The whisky bottle: one first shard, two of the second or third kind, and its splash.
    SpawnDebris(spawner, CKvoString("whiskybottle"), CVector3D(0, 20, 0));
    // Not const, because operator[] adds a zero entry for a shard kind that was not drawn.
    Counts bottle = Made();
    EXPECT_EQ(bottle["whiskybottlepiece1"], 1);
    // The split between the two kinds is left to chance, so only the sum is fixed: 2 + 0, 1 + 1 or
    // 0 + 2.
    EXPECT_EQ(bottle["whiskybottlepiece2"] + bottle["whiskybottlepiece3"], 2);
    // Stops the test here if no effect was made, since back() on an empty container is undefined.
    ASSERT_FALSE(device.fxManager.created.empty());
    EXPECT_EQ(device.fxManager.created.back().type, 60);
}

// The rows pin down how names match: "coffeetable2" matches by substring, "WhiskyTable" matches in
// mixed case, but "Desk1" does not. A name without a recipe leaves zero counts and empty names. A
// recipe may also borrow parts: "desk8" has its own legs but the planks of desk 7.
TEST_F(DebrisTest, DeskRecipesMatchByNameInOrder)
{
    const struct
    {
        const char* model;
        int planks, pieces, legs;
        const char* plank;
        const char* leg;
        const char* generic;
    } cases[] = {
        {"desk1", 2, 2, 4, "desk1_plank", "desk1_leg", BROWN},
        // A substring test: more digits after "desk1" still read as desk 1.
        {"desk10", 2, 2, 4, "desk1_plank", "desk1_leg", BROWN},
        {"Desk1", 0, 0, 0, "", "", ""},
        {"desk2", 3, 3, 0, "desk2_plank", "", GRAY},
        {"desk8", 4, 4, 2, "desk7_plank", "desk8_leg", RED},
        {"coffeetable2", 0, 0, 4, "", "coffeetable_leg", GRAY},
        {"WhiskyTable", 4, 4, 4, "whiskybottlepiece1", "coffeetable_leg", "whiskybottlepiece3"},
        {"sofa", 0, 0, 0, "", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        // A new recipe for each row, so nothing filled in by the row before can pass for this
        // row's result.
        STDebrisRecipe recipe;
        FillDebrisRecipe(CKvoString(c.model), recipe);
        EXPECT_EQ(recipe.plankCount, c.planks);
        EXPECT_EQ(recipe.pieceCount, c.pieces);
        EXPECT_EQ(recipe.legCount, c.legs);
        // GetText() may return null for a name that was not set, and EXPECT_STREQ treats null and
        // "" as different, so null is turned into "" first.
        EXPECT_STREQ(recipe.plankName.GetText() ? recipe.plankName.GetText() : "", c.plank);
        EXPECT_STREQ(recipe.legName.GetText() ? recipe.legName.GetText() : "", c.leg);
        EXPECT_STREQ(recipe.genericName.GetText() ? recipe.genericName.GetText() : "", c.generic);
    }
}

TEST_F(DebrisTest, EachSpawnerMakesItsNumberOfPieces)
{
    // The glass wall and helicopter spawners take an entity instead of a point; a plain one at the
    // origin serves for both.
    CBaseEntity wall;
    wall.position = CVector3D(0, 0, 0);
    const CVector3D at(0, 20, 0);
    const struct
    {
        const char* what;
        // The spawners take different arguments, so each row wraps its call in a lambda and the
        // loop can run them all alike. The lambdas hold references to the locals above, which
        // outlive the table.
        std::function<void()> spawn;
        int pieces;
    } cases[] = {
        {"glass wall", [&] { SpawnCrystalWallDebris(spawner, &wall, CVector3D(0, 0, 1)); }, 40},
        {"glass", [&] { SpawnGlassDebris(spawner, at); }, 10},
        {"desk1 blown", [&] { SpawnTableExplosionDebris(spawner, CKvoString("desk1"), at); }, 18},
        // Ten shards, four of each whisky piece, four legs, ten small pieces.
        {"whisky table blown",
         [&] { SpawnTableExplosionDebris(spawner, CKvoString("whiskytable"), at); }, 32},
        {"desk2 smashed", [&] { SpawnTableDebris(spawner, CKvoString("desk2"), at); }, 16},
        {"coffee table smashed", [&] { SpawnTableDebris(spawner, CKvoString("coffeetable"), at); },
         24},
        {"sofa", [&] { SpawnSofaDebris(spawner, CKvoString("sofa"), at); }, 13},
        {"sofa2", [&] { SpawnSofaDebris(spawner, CKvoString("sofa2"), at); }, 21},
        {"helicopter", [&] { SpawnHelicopterDebris(spawner, &wall); }, 8},
        {"chair2 pieces", [&] { SpawnChairPieces(spawner, CKvoString("chair2"), at); }, 4},
        {"zombie head", [&] { SpawnZombieHeadDebris(spawner, 1, at); }, 4},
        {"soda machine",
         [&] { SpawnMachineDebris(spawner, CKvoString("sodamachine1"), at, CVector3D(1, 0, 0)); },
         25},
        {"unknown machine",
         [&] { SpawnMachineDebris(spawner, CKvoString("toaster"), at, CVector3D(1, 0, 0)); }, 5},
        {"door pieces", [&] { SpawnDoorPieces(spawner, at); }, 6},
        {"door", [&] { SpawnDoorDebris(spawner, at); }, 17},
        {"leaves", [&] { SpawnLeafDebris(spawner, 3, at); }, 3},
        {"plant1", [&] { SpawnPlantDebris(spawner, CKvoString("plant1"), at); }, 21},
        {"flesh", [&] { SpawnFleshDebris(spawner, at); }, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.spawn();
        // Only the total is checked. It can be traced from the recipes: "desk1" has 2 planks, 2
        // pieces and 4 legs, which leaves 10 small pieces of the 18; "desk2" has 3 + 3 + 0, which
        // leaves 10 of the 16.
        EXPECT_EQ(Total(), c.pieces);
        Clear();
    }
}

TEST_F(DebrisTest, EachKindOfPieceGetsItsFlight)
{
    // Light loose pieces pass through entities and vanish on landing.
    SpawnDebris(spawner, CKvoString("no_such_thing"), CVector3D(0, 20, 0));
    ForEachPiece(
        [](CBaseEntity* p)
        {
            EXPECT_TRUE(p->flying);
            EXPECT_TRUE(p->killOnLanding);
            EXPECT_FALSE(p->hitsEntities);
            EXPECT_TRUE(p->noCollision);
            // An item that keeps hitting walls is killed on the first hit past twice its
            // maxBounces, so a low limit keeps the flight short: with 4 it would be gone by hit 9.
            EXPECT_LT(p->maxBounces, 5);
            EXPECT_EQ(p->kind, EEntityKind::Plain);
        });
    Clear();

    // Burst pieces hit what they meet; the door's usable parts land as items.
    SpawnDoorDebris(spawner, CVector3D(0, 20, 0));
    ForEachPiece(
        [](CBaseEntity* p)
        {
            EXPECT_TRUE(p->flying);
            if (p->typeName == BROWN)
            {
                // The small pieces of a burst differ here from the loose ones above, which pass
                // through entities.
                EXPECT_TRUE(p->hitsEntities);
                EXPECT_TRUE(p->killOnLanding);
                EXPECT_EQ(p->bouncesBeforeSettling, 2);
            }
            else
            {
                // The planks and door pieces must stay after landing, so they get the opposite
                // landing flags from the small brown ones.
                EXPECT_TRUE(p->usableOnLanding) << p->typeName.GetText();
                EXPECT_FALSE(p->killOnLanding);
            }
        });
    Clear();

    // Glass shards are their own class; machine parts knock against what they meet.
    SpawnGlassDebris(spawner, CVector3D(0, 20, 0));
    ForEachPiece([](CBaseEntity* p) { EXPECT_NE(dynamic_cast<CCrystalPiece*>(p), nullptr); });
    Clear();
    SpawnMachineDebris(spawner, CKvoString("coffeemachine"), CVector3D(0, 20, 0),
                       CVector3D(1, 0, 0));
    ForEachPiece(
        [](CBaseEntity* p)
        {
            const bool part = p->typeName == "coffeemachine_piece1";
            // One check for both sorts: the machine part must collide, and everything else that
            // breaks off must not.
            EXPECT_EQ(p->noCollision, !part);
            if (part)
            {
                EXPECT_EQ(p->radius, 1.0f);
            }
        });
    Clear();

    // Placed pieces do not fly: they lie at their item's height within reach of the break.
    SpawnDoorPieces(spawner, CVector3D(100, 0, 100));
    // Counted first, because the loop below would pass without checking anything if no piece had
    // been made.
    EXPECT_EQ(Total(), 6);
    ForEachPiece(
        [](CBaseEntity* p)
        {
            EXPECT_FALSE(p->flying);
            EXPECT_EQ(p->position.y, 2.0f); // the door pieces' height above the floor
            // Each axis is bounded by itself: x and z must lie between 40 and 160, so a piece in a
            // corner of that square may be about 85 away from the break.
            EXPECT_LE(std::abs(p->position.x - 100.0f), 60.0f);
            EXPECT_LE(std::abs(p->position.z - 100.0f), 60.0f);
            EXPECT_EQ(p->radius, 4.0f);
        });
}

TEST_F(DebrisTest, AWhiskyBottleLeavesAPuddleOnFloorsAndFlatStairsOnly)
{
    CBaseEntity slab, stairs;
    slab.kind = EEntityKind::Floor;
    stairs.kind = EEntityKind::Stairs;
    // A floor square, a flat stairs landing and a steep stairs flight, side by side.
    AddFloorSquare(set.polygons, -100, -100, 0, 100, 0.0f, &slab);
    AddFloorSquare(set.polygons, 0, -100, 100, 0, 0.0f, &stairs);
    // The flight climbs 40 over a length of 100, so under the bottle at x = 150 it stands at -20 +
    // 0.4 * 50 = 0. The bottle is thus 2 above the surface, as over the floor and the landing, and
    // only the tilt can prevent the puddle.
    set.polygons.push_back(
        MakeTriangle({100, -20, 0}, {100, -20, 100}, {200, 20, 100}, &stairs)); // normal y 0.93
    // The other half of the rectangle, wound the same way, so that the cross product of the edges
    // points up for both halves.
    set.polygons.push_back(MakeTriangle({100, -20, 0}, {200, 20, 100}, {200, 20, 0}, &stairs));
    // The polygons must be on the floor before the collision tree is built from them.
    set.AddTo(floor.polygons);
    floor.BuildCollisionTree();

    const struct
    {
        const char* where;
        CVector3D at;
        bool puddle;
    } cases[] = {
        {"floor", {-50, 2, 0}, true},
        {"flat stairs", {50, 2, -50}, true},
        {"tilted stairs", {150, 2, 50}, false},
        {"nothing below", {50, 2, 50}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        SpawnDebris(spawner, CKvoString("whiskybottle"), c.at);
        // count() on a map is 1 if the name occurs at all, so this asks whether there is a puddle,
        // not how many.
        EXPECT_EQ(Made().count("whiskysplat"), c.puddle ? 1u : 0u);
        Clear();
    }
}

TEST_F(DebrisTest, EveryPieceNameHasAModelInTheContent)
{
    CBaseEntity heli;
    const CVector3D at(0, 20, 0);
    std::set<std::string> names;
    // Moves the names of the pending pieces into the set, which drops duplicates, and deletes the
    // pieces.
    const auto collect = [&]
    {
        ForEachPiece([&](CBaseEntity* p) { names.insert(p->typeName.GetText()); });
        Clear();
    };
    for (const char* object :
         {"whiskybottle",   "chair1",      "chair2",         "chair3",      "computer1",
          "computer2",      "picture1",    "chair1_cushion", "chair1_leg",  "chair1_piece",
          "chair2_cushion", "chair3_leg",  "desk1_leg",      "desk1_piece", "desk1_plank",
          "desk2_piece",    "desk2_plank", "desk3_piece",    "desk3_plank", "desk7_leg",
          "desk7_piece",    "desk7_plank", "fireext",        "anything"})
    {
        // Each bottle draws two shards of the second or third kind, so four bottles make eight
        // draws.
        for (int i = 0; i < 4; ++i) // both whisky shards
            SpawnDebris(spawner, CKvoString(object), at);
        collect();
    }
    for (const char* table : {"desk1", "desk2", "desk3", "desk4", "desk5", "desk6", "desk7",
                              "desk8", "coffeetable", "whiskytable"})
    {
        SpawnTableExplosionDebris(spawner, CKvoString(table), at);
        SpawnTableDebris(spawner, CKvoString(table), at);
        collect();
    }
    // From here on the pieces pile up on the pending list until the one collect() at the end.
    for (const char* chair : {"chair1", "chair2", "chair3"})
        SpawnChairPieces(spawner, CKvoString(chair), at);
    SpawnSofaDebris(spawner, CKvoString("sofa"), at);
    SpawnHelicopterDebris(spawner, &heli);
    SpawnZombieHeadDebris(spawner, 0, at);
    SpawnZombieHeadDebris(spawner, 1, at);
    SpawnCrystalWallDebris(spawner, &heli, CVector3D(0, 0, 1));
    for (const char* machine : {"sodamachine1", "sodamachine2", "coffeemachine"})
        SpawnMachineDebris(spawner, CKvoString(machine), at, CVector3D(1, 0, 0));
    SpawnDoorPieces(spawner, at);
    SpawnPlantDebris(spawner, CKvoString("plant1"), at);
    SpawnPlantDebris(spawner, CKvoString("plant2"), at);
    for (int i = 0; i < 8; ++i)
        SpawnFleshDebris(spawner, at);
    collect();

    // Guards the loop below, which would pass without checking anything if the spawners had made
    // no pieces.
    EXPECT_GE(names.size(), 59u);
    // A piece's type name is both the folder and the file name: "door_plank" needs
    // models/door_plank/door_plank.cds. On a case-sensitive file system the letter case must match
    // as well.
    for (const std::string& name : names)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(MRVN_RUN_DIR) / "models" / name /
                                            (name + ".cds")))
            << name;
}

TEST_F(DebrisTest, ABlownDeskLeavesItsPartsOnAContentFloorAndItsSmallPiecesVanish)
{
    // Sixteen of the content's floor slabs (64 x 64, top at y = 0) around the origin.
    const std::filesystem::path previous = std::filesystem::current_path();
    // The slabs load their mesh by a path relative to the run folder.
    std::filesystem::current_path(MRVN_RUN_DIR);
    std::vector<std::unique_ptr<CDynamicCollisionEntity>> slabs;
    for (int i = -2; i < 2; ++i)
        for (int j = -2; j < 2; ++j)
        {
            auto slab = std::make_unique<CDynamicCollisionEntity>();
            // Set before Init(), since the slab's polygons reach this floor through the pointer.
            slab->floor = &floor;
            slab->name = ("slab" + std::to_string(slabs.size())).c_str();
            slab->Init("floor");
            // The centres fall at -96, -32, 32 and 96 on each axis, so the 64-wide slabs meet
            // without gaps and cover -128 to 128.
            slab->SetPositionNow(CVector3D((i + 0.5f) * 64.0f, 0.0f, (j + 0.5f) * 64.0f));
            slabs.push_back(std::move(slab));
        }
    // Put back before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise keep later tests in the run folder.
    std::filesystem::current_path(previous);
    floor.BuildCollisionTree();
    ASSERT_GT(floor.polygons.GetCount(), 0) << "the content's floor slab has no mesh";

    SpawnTableExplosionDebris(spawner, CKvoString("desk1"), CVector3D(0, 0, 0));
    ASSERT_EQ(Total(), 18);
    float clock = 1.0f;
    // 150 steps, or five seconds of flight, by the end of which every piece must have stopped
    // flying.
    for (int i = 0; i < 5 * 30; ++i)
    {
        // The clock moves by the same step that Update() gets, so time read from the clock and
        // time passed in agree.
        clock += 1.0f / 30.0f;
        SetTestClock(clock);
        ForEachPiece(
            [](CBaseEntity* p)
            {
                // A killed piece stays on the pending list and must not be moved any further.
                if (!p->killed)
                    p->Update(1.0f / 30.0f);
            });
    }
    ForEachPiece(
        [](CBaseEntity* p)
        {
            SCOPED_TRACE(p->typeName.GetText());
            EXPECT_FALSE(p->flying);
            if (p->typeName == BROWN)
            {
                EXPECT_TRUE(p->killed); // landed and gone
            }
            else
            {
                EXPECT_FALSE(p->killed);
                EXPECT_TRUE(p->usable);
                EXPECT_GE(p->position.y, 0.0f);
                EXPECT_LT(p->position.y, 10.0f);
            }
        });
    Clear();
    slabs.clear();
    floor.polygons.Clear();
}

TEST_F(DebrisTest, WreckedFloorsLayTheirDeskChairAndDoorPiecesAround)
{
    CBaseEntity desk, chair, door;
    desk.name = "desk";
    desk.typeName = "desk2";
    desk.kind = EEntityKind::DynamicCollision;
    chair.name = "chair";
    chair.typeName = "chair3";
    chair.registryFlag = true;
    door.name = "door";
    door.typeName = "door";
    door.kind = EEntityKind::Door;
    for (CBaseEntity* e : {&desk, &chair, &door})
    {
        e->health = 100.0f;
        e->floor = &floor;
        // The door is entered in this register only; the desk and the chair are also entered in
        // their own registers below.
        floor.entitiesByName.Add(e->name.GetText(), e);
    }
    floor.desksByName.Add("desk", &desk);
    floor.flaggedByName.Add("chair", &chair);

    world->WreckFurniture(1.0f, 1.0f, &floor);
    world->BreakDoorsAndCrystals(&floor, 1.0f, 0.0f);

    EXPECT_TRUE(desk.killed && chair.killed && door.killed);
    // The desk gives 3 + 3 + 10 = 16 pieces, as when smashed, the chair 4 and the door 6, as from
    // SpawnDoorPieces: 26 in all. The chair's set differs from the one SpawnDebris makes for
    // "chair3": it has a chair2 cushion and no chair3_piece.
    const Counts expected = {{"desk2_plank", 3},    {"desk2_piece", 3},    {GRAY, 10},
                             {"chair3_cushion", 1}, {"chair2_cushion", 1}, {"chair3_leg", 2},
                             {"door_plank", 2},     {"door_piece", 2},     {"door_piece2", 2}};
    EXPECT_EQ(Made(), expected);
    // Pieces of a wrecked floor are laid down, not thrown, even the small gray ones that fly when
    // a single object breaks.
    ForEachPiece([](CBaseEntity* p) { EXPECT_FALSE(p->flying); });
    // The three entities are locals that end with this test, while the floor lives until the
    // fixture is destroyed, so its registers must not keep pointers to them.
    floor.entitiesByName.Clear();
    floor.desksByName.Clear();
    floor.flaggedByName.Clear();
}
