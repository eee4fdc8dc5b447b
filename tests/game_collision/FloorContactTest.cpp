// Entities on the floor and out of each other: grounding, push chains, sliding along walls,
// the AI's say over a pushed character's place, and the pass-through state.
#include "entities/BaseEntity.h"

#include "CollisionFixture.h"
#include "ai/core/AIBase.h"
#include "entities/DynamicCollisionEntity.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class CRefusingAI : public CAIBase
{
  public:
    using CAIBase::CAIBase;
    bool IsWalkable(const CVector3D&) const override { return false; }
};

class CCountingEntity : public CBaseEntity
{
  public:
    void OnPushedBy(CBaseEntity*) override { ++pushes; }
    int pushes = 0;
};

class FloorContactTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        floor.BuildTiles();
        world = CGameWorld::GetInstance();
        world->currentScenario = &floor;
        world->editorEnabled = false;
        CTimer::GetInstance().m_fMinFrameTime = -1.0f;
        CTimer::GetInstance().m_fDelta = 0.05f;
        CBaseEntity::ClearPushedEntities();
    }
    void TearDown() override
    {
        for (auto& e : entities)
            floor.entitiesByName.Remove(e->name.GetText());
        entities.clear();
        floor.polygons.Clear();
        world->currentScenario = nullptr;
        CBaseEntity::ClearPushedEntities();
    }
    CCountingEntity* Add(const char* name, EEntityKind kind, const CVector3D& at, float radius)
    {
        auto owned = std::make_unique<CCountingEntity>();
        CCountingEntity* e = owned.get();
        e->name = name;
        e->kind = kind;
        e->floor = &floor;
        e->position = e->renderedPosition = at;
        e->radius = radius;
        e->health = 10;
        floor.entitiesByName.Add(name, e);
        entities.push_back(std::move(owned));
        return e;
    }
    void Cut()
    {
        floor.polygons.Clear();
        set.AddTo(floor.polygons);
        floor.BuildCollisionTree();
    }

    CScenario floor;
    STPolygonSet set;
    CGameWorld* world = nullptr;
    std::vector<std::unique_ptr<CBaseEntity>> entities;
};

} // namespace

TEST_F(FloorContactTest, AChainPushesEachEntityOnceUntilCleared)
{
    Cut();
    CCountingEntity* pusher = Add("pusher", EEntityKind::Player, {0, 5, 0}, 5);
    CCountingEntity* first = Add("first", EEntityKind::Plain, {0, 5, 8}, 4);
    CCountingEntity* second = Add("second", EEntityKind::Plain, {0, 5, 14}, 4);
    ASSERT_TRUE(first->Push(pusher, pusher->position));
    // first was sent to 9 units from the pusher, into second, which gave way in turn.
    EXPECT_EQ(first->position, CVector3D(0, 5, 9));
    EXPECT_EQ(first->pushes, 1);
    EXPECT_EQ(second->pushes, 1);
    EXPECT_GT(second->position.z, 14.0f);
    EXPECT_EQ(first->heading, CVector3D(0, 0, 1)); // restored

    // Met again in the same chain, it counts as having given way and stays.
    pusher->position = CVector3D(0, 5, 3);
    EXPECT_TRUE(first->Push(pusher, pusher->position));
    EXPECT_EQ(first->position, CVector3D(0, 5, 9));
    CBaseEntity::ClearPushedEntities();
    EXPECT_TRUE(first->Push(pusher, pusher->position));
    EXPECT_EQ(first->position, CVector3D(0, 5, 12));
    EXPECT_EQ(first->pushes, 2);
}

TEST_F(FloorContactTest, PushedStraightIntoAWallOnlyOutOfItObliquelyAlongIt)
{
    AddWallAlongX(set.polygons, -50, 50, 10, 0, 20); // normal -z
    Cut();
    CCountingEntity* pusher = Add("pusher", EEntityKind::Player, {0, 5, 4}, 3);
    CCountingEntity* box = Add("box", EEntityKind::Plain, {0, 5, 8}, 3);
    ASSERT_TRUE(box->Push(pusher, pusher->position));
    // Out of the wall by radius + min(delta, 0.1), no sideways step.
    EXPECT_FLOAT_EQ(box->position.x, 0.0f);
    EXPECT_FLOAT_EQ(box->position.z, 10.0f - 3.05f);

    CBaseEntity::ClearPushedEntities();
    box->position = CVector3D(0, 5, 8);
    pusher->position = CVector3D(-2, 5, 4);
    ASSERT_TRUE(box->Push(pusher, pusher->position));
    EXPECT_FLOAT_EQ(box->position.x, 0.1f); // two steps of 0.05 along the wall
    EXPECT_FLOAT_EQ(box->position.z, 10.0f - 3.05f);
}

TEST_F(FloorContactTest, APushedCharacterWhoseAIRefusesThePlaceStays)
{
    Cut();
    CCountingEntity* pusher = Add("pusher", EEntityKind::Player, {0, 5, 0}, 5);
    CCountingEntity* worker = Add("worker", EEntityKind::OfficeWorker, {0, 5, 6}, 4);
    worker->ai = new CRefusingAI(worker);
    EXPECT_FALSE(worker->Push(pusher, pusher->position));
    EXPECT_EQ(worker->position, CVector3D(0, 5, 6));
    EXPECT_EQ(worker->pushes, 0);
    // A chair (no AI to ask) is moved.
    CCountingEntity* chair = Add("chair", EEntityKind::Plain, {20, 5, 6}, 4);
    pusher->position = CVector3D(20, 5, 0);
    EXPECT_TRUE(chair->Push(pusher, pusher->position));
    EXPECT_EQ(chair->position, CVector3D(20, 5, 9));

    // A chair pushed into that worker stays too: the one who refuses stops the chain, and the
    // pusher meets the chair where it stood.
    CBaseEntity::ClearPushedEntities();
    CCountingEntity* between = Add("between", EEntityKind::Plain, {0, 5, -40}, 4);
    worker->position = CVector3D(0, 5, -34);
    pusher->position = CVector3D(0, 5, -46);
    EXPECT_FALSE(between->Push(pusher, pusher->position));
    EXPECT_EQ(between->position, CVector3D(0, 5, -40));
    EXPECT_EQ(between->pushes, 0);
    EXPECT_EQ(worker->position, CVector3D(0, 5, -34));
    EXPECT_EQ(worker->pushes, 0);
}

TEST_F(FloorContactTest, GroundingByTileFlagsAndRays)
{
    AddFloorSquare(set.polygons, -300, -300, 300, 300, 3);
    Cut();
    CTile* lift = floor.GetTileAt(CVector3D(8, 0, 8));
    lift->liftTile = true;
    CCountingEntity* pawn = Add("pawn", EEntityKind::OfficeWorker, {8, 20, 8}, 5);
    pawn->heightOffset = 10;
    CCountingEntity* chair = Add("chair", EEntityKind::Plain, {8, 20, 8}, 4);
    chair->heightOffset = 1;
    CVector3D out;
    // A character on a lift tile stands at its height offset: no ray finds the polygon at 3.
    pawn->AdjustToFloor(pawn->position, out);
    EXPECT_EQ(out, CVector3D(8, 10, 8));
    // Anything else there is grounded on the polygon under it.
    chair->AdjustToFloor(chair->position, out);
    EXPECT_FLOAT_EQ(out.y, 4.0f);
    // A plain tile: everyone stands at the height offset.
    chair->AdjustToFloor(CVector3D(40, 20, 40), out);
    EXPECT_EQ(out, CVector3D(40, 1, 40));

    // On stairs 31 units above the polygon there is no floor within reach: it falls.
    lift->liftTile = false;
    lift->stairs = true;
    chair->frameTime = 0.02f;
    chair->AdjustToFloor(CVector3D(8, 34, 8), out);
    EXPECT_FLOAT_EQ(out.y, 34.0f - 0.02f * 0.02f * 15000.0f);
    chair->AdjustToFloor(CVector3D(8, 32, 8), out);
    EXPECT_FLOAT_EQ(out.y, 4.0f);
    pawn->AdjustToFloor(CVector3D(8, 32, 8), out); // stairs: characters use the ray too
    EXPECT_FLOAT_EQ(out.y, 13.0f);
    // Without a floor nothing changes.
    chair->floor = nullptr;
    chair->AdjustToFloor(CVector3D(8, 34, 8), out);
    EXPECT_EQ(out, CVector3D(8, 34, 8));
}

TEST_F(FloorContactTest, AnExteriorPieceOverTheFloorIsLookedThrough)
{
    // The same floor and piece twice: on the grid, and off it beyond x 336.
    CDynamicCollisionEntity piece;
    piece.kind = EEntityKind::ExteriorPiece;
    AddFloorSquare(set.polygons, -300, -300, 300, 300, 0);
    AddFloorSquare(set.polygons, 380, -20, 420, 20, 0);
    AddFloorSquare(set.polygons, -20, -20, 20, 20, 12, &piece);
    AddFloorSquare(set.polygons, 380, -20, 420, 20, 12, &piece);
    Cut();
    // The piece's polygons are its own (freed with it); the set forgets them.
    for (size_t i = 4; i < set.polygons.size(); ++i)
        piece.collisionPolygons.PushBack(set.polygons[i]);
    set.polygons.resize(4);
    floor.GetTileAt(CVector3D(1, 0, 2))->stairs = true;
    CCountingEntity* chair = Add("chair", EEntityKind::Plain, {1, 20, 2}, 4);
    CVector3D out;
    chair->AdjustToFloor(CVector3D(1, 20, 2), out);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    EXPECT_TRUE(piece.collisionPolygons.GetHead()->value->IsCollisionEnabled());
    // Off the grid the piece counts.
    ASSERT_EQ(floor.GetTileAt(CVector3D(400, 0, 2)), nullptr);
    chair->AdjustToFloor(CVector3D(400, 20, 2), out);
    EXPECT_FLOAT_EQ(out.y, 12.0f);
    floor.RemovePolygons(piece.collisionPolygons);
    piece.floor = nullptr;
}

TEST_F(FloorContactTest, PassThroughEndsOnceNoCharacterOverlaps)
{
    Cut();
    CCountingEntity* walker = Add("walker", EEntityKind::OfficeWorker, {0, 5, 0}, 3);
    CCountingEntity* zombie = Add("zombie", EEntityKind::Zombie, {4, 5, 0}, 3);
    Add("desk", EEntityKind::DynamicCollision, {0, 5, 0}, 10);
    walker->passThrough = true;
    walker->UpdatePassThrough();
    EXPECT_TRUE(walker->passThrough);         // 16 <= 9 + 9
    zombie->position = CVector3D(4.3f, 5, 0); // 18.49 > 18: r1^2 + r2^2, not (r1 + r2)^2
    walker->UpdatePassThrough();
    EXPECT_FALSE(walker->passThrough);
}
