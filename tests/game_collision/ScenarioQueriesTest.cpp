// The floor's queries: rays and sphere sweeps through the collision tree, the corridor test,
// the entity searches by kind, and the push-back searches.
#include "floor/Scenario.h"

#include "CollisionFixture.h"
#include "entities/BaseEntity.h"
#include "floor/Quad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A floor with its own polygons, cut into its tree on demand.
struct STQueryFloor
{
    CScenario floor;
    STPolygonSet set;
    void Cut()
    {
        floor.polygons.Clear();
        set.AddTo(floor.polygons);
        floor.BuildCollisionTree();
    }
};

// An entity with a kind, a place and a radius, registered in the floor's hashes by hand.
struct STPlaced
{
    CBaseEntity entity;
    STPlaced(const char* name, EEntityKind kind, const CVector3D& at, float radius, float health)
    {
        entity.name = name;
        entity.kind = kind;
        entity.position = at;
        entity.renderedPosition = at;
        entity.radius = radius;
        entity.health = health;
    }
};

} // namespace

TEST(FloorQueries, SurfaceTypesSplitAtHalfAnUpwardNormal)
{
    STQueryFloor f;
    // A slope of 60 degrees: its normal has y of exactly 0.5 (checked below).
    const float drop = 17.320509f;
    f.set.polygons.push_back(MakeTriangle({0, 0, -10}, {0, 0, 10}, {10, -drop, 10}));
    const float ny = f.set.polygons[0]->GetPlane().normal.y;
    ASSERT_EQ(std::fabs(ny), 0.5f);
    f.Cut();
    const CVector3D from(5, 10, 3), to(5, -20, 3);
    EXPECT_EQ(f.floor.RayCast(from, to, nullptr, nullptr, true, CScenario::SURFACE_FLOORS, nullptr),
              nullptr);
    EXPECT_EQ(f.floor.RayCast(from, to, nullptr, nullptr, true, CScenario::SURFACE_WALLS, nullptr),
              f.set.polygons[0]);
    EXPECT_EQ(f.floor.RayCast(from, to, nullptr, nullptr, true, CScenario::SURFACE_ALL, nullptr),
              f.set.polygons[0]);
}

TEST(FloorQueries, IgnoredOwnersDisabledAndDegeneratePolygonsTakeNoPart)
{
    CBaseEntity owner, other;
    STQueryFloor f;
    AddFloorSquare(f.set.polygons, -10, -10, 10, 10, 0, &owner);  // 0, 1
    AddFloorSquare(f.set.polygons, -10, -10, 10, 10, -2);         // 2, 3: no owner
    AddFloorSquare(f.set.polygons, -10, -10, 10, 10, -4, &other); // 4, 5
    f.Cut();
    const CVector3D from(1, 5, 2), to(1, -10, 2);
    CVector3D hit, normal;
    EXPECT_EQ(f.floor.RayCast(from, to, &hit, &normal, true, 0, &owner), f.set.polygons[2]);
    EXPECT_FLOAT_EQ(hit.y, -2.0f);
    EXPECT_EQ(normal, CVector3D(0, 1, 0));
    // A null ignored owner skips nothing, not even the polygons without an owner.
    EXPECT_EQ(f.floor.RayCast(from, to, nullptr, nullptr, true, 0, nullptr), f.set.polygons[0]);
    f.set.polygons[0]->SetCollisionEnabled(false);
    f.set.polygons[2]->SetCollisionEnabled(false);
    EXPECT_EQ(f.floor.RayCast(from, to, nullptr, nullptr, true, 0, nullptr), f.set.polygons[4]);
    EXPECT_EQ(f.floor.RayCast(from, to, nullptr, nullptr, true, 0, &other), nullptr);
}

TEST(FloorQueries, NearestFindsTheClosestHitAndFirstStopsAtAnyHit)
{
    STQueryFloor f;
    for (int i = 0; i < 4; ++i)
        AddFloorSquare(f.set.polygons, -10, -10, 10, 10, float(-3 * i));
    f.Cut();
    CVector3D hit;
    const CVector3D from(1, -10, 2), to(1, 10, 2); // from below, upward
    ASSERT_NE(f.floor.RayCast(from, to, &hit, nullptr, true, 0, nullptr), nullptr);
    EXPECT_FLOAT_EQ(hit.y, -9.0f);
    ASSERT_NE(f.floor.RayCast(from, to, &hit, nullptr, false, 0, nullptr), nullptr);
    EXPECT_FLOAT_EQ(hit.y, 0.0f); // the first polygon of the list
}

TEST(FloorQueries, ASegmentLyingInThePlaneIsNoHit)
{
    STQueryFloor f;
    AddFloorSquare(f.set.polygons, -10, -10, 10, 10, 0);
    f.Cut();
    EXPECT_EQ(f.floor.RayCast({-5, 0, 1}, {5, 0, 1}, nullptr, nullptr, true, 0, nullptr), nullptr);
    EXPECT_NE(f.floor.RayCast({-5, 1, 1}, {5, -1, 1}, nullptr, nullptr, true, 0, nullptr), nullptr);
}

TEST(FloorQueries, AnEmptyFloorFindsNothingAndEveryPathIsClear)
{
    CScenario floor;
    EXPECT_EQ(floor.RayCast({0, 5, 0}, {0, -5, 0}, nullptr, nullptr, true, 0, nullptr), nullptr);
    EXPECT_EQ(floor.SweepSphere({0, 5, 0}, {0, -5, 0}, 3, nullptr, nullptr, true, 0, nullptr),
              nullptr);
    EXPECT_TRUE(floor.IsPathClear({0, 5, 0}, {100, 5, 0}, 5));
}

TEST(FloorQueries, PathClearTestsThreeWallRaysAlongTheCorridor)
{
    STQueryFloor f;
    // A short wall piece across x = 50, from z = 3 to z = 4 only.
    f.set.polygons.push_back(MakeTriangle({50, 0, 3}, {50, 20, 3}, {50, 20, 4}));
    f.set.polygons.push_back(MakeTriangle({50, 0, 3}, {50, 20, 4}, {50, 0, 4}));
    f.Cut();
    EXPECT_TRUE(f.floor.IsPathClear({100, 5, 0}, {0, 5, 0}, 2));     // the side rays pass at z 2
    EXPECT_FALSE(f.floor.IsPathClear({100, 5, 0}, {0, 5, 0}, 3.5f)); // the side ray at 3.5
    EXPECT_FALSE(f.floor.IsPathClear({100, 5, 3.5f}, {0, 5, 3.5f}, 0.1f)); // the middle ray
}

TEST(FloorQueries, AVerticalSweepTestsOnlyTheLeavesTheSphereTouches)
{
    STQueryFloor f;
    // Two rows of floor strips far apart, each with one wall for height: cut in two leaves.
    for (int i = 0; i < 70; ++i)
    {
        AddFloorSquare(f.set.polygons, -200 + float(i), 0, -199 + float(i), 20, 0);
        AddFloorSquare(f.set.polygons, 100 + float(i), 0, 101 + float(i), 20, 0);
    }
    f.set.polygons.push_back(MakeTriangle({-200, 0, 0}, {-200, 10, 0}, {-200, 0, 20}));
    f.set.polygons.push_back(MakeTriangle({170, 0, 0}, {170, 10, 0}, {170, 0, 20}));
    f.Cut();
    ASSERT_EQ(f.floor.quadLeaves.GetCount(), 2);
    // A polygon of the right-hand row moved over the left-hand row after the cut: it stays in
    // the right-hand leaf only.
    CPolygon* moved = f.set.polygons[f.set.polygons.size() - 3];
    const CVector3D points[3] = {{-150, 5, 5}, {-150, 5, 15}, {-140, 5, 15}};
    moved->Set(points, 3);
    const CVector3D start(-146, 6.5f, 12);
    EXPECT_EQ(f.floor.SweepSphere(start + CVector3D(0, 1.5f, 0), start, 2, nullptr, nullptr, true,
                                  CScenario::SURFACE_FLOORS, nullptr),
              nullptr);
    // A horizontal sweep whose corridor crosses both leaves meets it there.
    EXPECT_EQ(f.floor.SweepSphere(start, CVector3D(0, 6.5f, 12), 2, nullptr, nullptr, true,
                                  CScenario::SURFACE_FLOORS, nullptr),
              moved);
}

TEST(FloorQueries, RadiusZeroOrBelowEnds)
{
    STQueryFloor f;
    AddWallAlongX(f.set.polygons, -50, 50, 10, 0, 20);
    f.Cut();
    for (float r : {0.0f, -1.0f})
    {
        // Sampled at both ends only: the end lies on the wall.
        EXPECT_EQ(
            f.floor.SweepSphere({0, 5, -500}, {0, 5, 500}, r, nullptr, nullptr, true, 0, nullptr),
            nullptr);
    }
    // Sampled at both ends, the one on the wall touches it.
    EXPECT_NE(f.floor.SweepSphere({0, 5, -500}, {0, 5, 10}, 0, nullptr, nullptr, true, 0, nullptr),
              nullptr);
    STPlaced e("e", EEntityKind::Zombie, {0, 5, 0}, 0.0f, 10);
    CVector3D out;
    CKvoList<CVector3D> none;
    EXPECT_FALSE(f.floor.FindPushBackPosition(&e.entity, {0, 5, -5}, 40, out));
    EXPECT_FALSE(f.floor.FindPushBackPositionAvoiding(&e.entity, {0, 5, -5}, 10, 40, none, out));
}

TEST(FloorQueries, PushBackStepsBackOneRadiusAtATimeFromAWall)
{
    STQueryFloor f;
    // A wall across the way at x = 20, half the distance from the character.
    f.set.polygons.push_back(MakeTriangle({20, 0, -50}, {20, 30, -50}, {20, 30, 50}));
    f.set.polygons.push_back(MakeTriangle({20, 0, -50}, {20, 30, 50}, {20, 0, 50}));
    f.Cut();
    STPlaced e("pawn", EEntityKind::OfficeWorker, {0, 5, 0}, 5.0f, 10);
    CVector3D out;
    ASSERT_TRUE(f.floor.FindPushBackPosition(&e.entity, {-10, 5, 0}, 40, out));
    // 40, 35, ... 15 reach the wall with the radius + 1 sweep from the push's origin.
    EXPECT_EQ(out, CVector3D(10, 5, 0));
    EXPECT_LE(out.x - e.entity.position.x, 40 - 5);

    // A living zombie overlapping that spot (16 < 25 + 25) sends it one radius further back.
    STPlaced zombie("zombie", EEntityKind::Zombie, {14, 5, 0}, 5.0f, 10);
    f.floor.zombiesByName.Add("zombie", &zombie.entity);
    ASSERT_TRUE(f.floor.FindPushBackPosition(&e.entity, {-10, 5, 0}, 40, out));
    EXPECT_EQ(out, CVector3D(5, 5, 0));
    zombie.entity.health = 0;
    ASSERT_TRUE(f.floor.FindPushBackPosition(&e.entity, {-10, 5, 0}, 40, out));
    EXPECT_EQ(out, CVector3D(10, 5, 0));
    // Straight over the entity there is no direction.
    e.entity.renderedPosition = e.entity.position = CVector3D(-10, 5, 0);
    EXPECT_FALSE(f.floor.FindPushBackPosition(&e.entity, {-10, 9, 0}, 40, out));
}

TEST(FloorQueries, NearestEntityOfTwoKindsTakesTheStrictlyNearerSecond)
{
    CScenario floor;
    STPlaced z1("z1", EEntityKind::Zombie, {10, 0, 0}, 5, 10);
    STPlaced z2("z2", EEntityKind::Zombie, {6, 0, 0}, 5, 10);
    STPlaced agent("agent", EEntityKind::Agent, {4, 0, 0}, 5, 10);
    STPlaced hidden("hidden", EEntityKind::Agent, {1, 0, 0}, 5, 10);
    hidden.entity.hidden = true;
    floor.zombiesByName.Add("z1", &z1.entity);
    floor.zombiesByName.Add("z2", &z2.entity);
    floor.agentsByName.Add("hidden", &hidden.entity);
    floor.agentsByName.Add("agent", &agent.entity);
    const CVector3D p(0, 0, 0);
    EXPECT_EQ(floor.FindNearestEntity(p, 10, true, CScenario::FILTER_ZOMBIES_AGENTS, nullptr, true),
              &agent.entity);
    // First match of the first hash without nearest.
    EXPECT_EQ(
        floor.FindNearestEntity(p, 10, false, CScenario::FILTER_ZOMBIES_AGENTS, nullptr, true),
        &z1.entity);
    // Reach: squared distance below r^2 + R^2 (100 + 25 for z1 at 10).
    EXPECT_EQ(floor.FindNearestEntity(p, 7, true, CScenario::FILTER_ZOMBIES, &z2.entity, true),
              nullptr);
    EXPECT_EQ(floor.FindNearestEntity(p, 8.7f, true, CScenario::FILTER_ZOMBIES, &z2.entity, true),
              &z1.entity);
    z2.entity.health = 0;
    EXPECT_EQ(floor.FindNearestEntity(p, 10, true, CScenario::FILTER_ZOMBIES, nullptr, true),
              &z1.entity);
    EXPECT_EQ(floor.FindNearestEntity(p, 10, true, CScenario::FILTER_ZOMBIES, nullptr, false),
              &z2.entity);
    EXPECT_EQ(floor.FindNearestEntity(p, 10, true, 9, nullptr, false), nullptr);
}

TEST(FloorQueries, EntitiesInRadiusSortedByDistance)
{
    CScenario floor;
    STPlaced a("a", EEntityKind::Plain, {9, 0, 0}, 1, 10);
    STPlaced b("b", EEntityKind::Plain, {3, 0, 0}, 1, 10);
    STPlaced c("c", EEntityKind::Plain, {6, 0, 0}, 1, 0);
    STPlaced d("d", EEntityKind::Plain, {11, 0, 0}, 1, 10);
    for (STPlaced* e : {&a, &b, &c, &d})
        floor.flaggedByName.Add(e->entity.name.GetText(), &e->entity);
    CKvoDList<CBaseEntity*> out;
    floor.CollectEntitiesInRadius({0, 0, 0}, 10, CScenario::FILTER_FLAGGED, out, true, nullptr,
                                  false);
    std::vector<CBaseEntity*> got;
    for (auto* n = out.GetHead(); n; n = n->next)
        got.push_back(n->value);
    EXPECT_EQ(got, (std::vector<CBaseEntity*>{&b.entity, &c.entity, &a.entity}));
    out.Clear();
    floor.CollectEntitiesInRadius({0, 0, 0}, 10, CScenario::FILTER_FLAGGED, out, false, &b.entity,
                                  true);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead()->value, &a.entity);
}
