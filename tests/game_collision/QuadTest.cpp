// The collision-polygon tree: the cut, which polygons a box takes, and the two box tests.
#include "floor/Quad.h"

#include "CollisionFixture.h"
#include "entities/BaseEntity.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A floor whose polygon list holds the set's polygons.
struct STFloor
{
    CScenario floor;
    STPolygonSet set;
    void Register() { set.AddTo(floor.polygons); }
};

int Depth(const CQuad* leaf, const CVector3D& rootSize)
{
    // Each cut halves one horizontal side.
    const double area = double(rootSize.x) * rootSize.z;
    const double leafArea = double(leaf->size.x) * leaf->size.z;
    return int(std::lround(std::log2(area / leafArea)));
}

} // namespace

TEST(CollisionTree, AtMost256PolygonsGiveOneLeafTheRootBox)
{
    STFloor f;
    for (int i = 0; i < 128; ++i)
        AddFloorSquare(f.set.polygons, float(i), 0, float(i + 1), 1, 0);
    f.Register();
    f.floor.BuildCollisionTree();
    ASSERT_EQ(f.floor.quadLeaves.GetCount(), 1);
    const CQuad* root = f.floor.quadLeaves.GetHead()->value;
    EXPECT_EQ(root->polygons.GetCount(), 256);
    // The box reaches at least to the origin's planes on its upper side.
    EXPECT_EQ(root->minimum, CVector3D(0, 0, 0));
    EXPECT_EQ(root->maximum, CVector3D(128, 0, 1));
}

TEST(CollisionTree, SplitsAcrossTheLongerSideAndZWhenEqual)
{
    struct Case
    {
        CVector3D maximum;
        CVector3D firstMaximum, secondMinimum;
    };
    const Case cases[] = {
        {{40, 5, 20}, {20, 5, 20}, {20, 0, 0}}, // twice as wide in x: cut across x
        {{20, 5, 20}, {20, 5, 10}, {0, 0, 10}}, // square: cut across z
        {{10, 5, 20}, {10, 5, 10}, {0, 0, 10}},
    };
    for (const Case& c : cases)
    {
        CQuad box(CVector3D(0, 0, 0), nullptr, c.maximum);
        CQuad *first = nullptr, *second = nullptr;
        box.Split(first, second);
        EXPECT_EQ(first->minimum, CVector3D(0, 0, 0));
        EXPECT_EQ(first->maximum, c.firstMaximum);
        EXPECT_EQ(second->minimum, c.secondMinimum);
        EXPECT_EQ(second->maximum, c.maximum);
        delete first;
        delete second;
    }
}

TEST(CollisionTree, ABoxTakesDoorsAnywhereAndWhatTouchesIt)
{
    CBaseEntity door;
    door.kind = EEntityKind::Door;
    CBaseEntity wall;
    wall.kind = EEntityKind::Wall;
    STFloor f;
    f.set.polygons = {
        MakeTriangle({500, 0, 500}, {500, 9, 500}, {501, 9, 500}, &door), // far away, a door
        MakeTriangle({500, 0, 500}, {500, 9, 500}, {501, 9, 500}, &wall), // far away
        MakeTriangle({5, 1, 5}, {50, 1, 5}, {50, 1, 50}, &wall),          // a point inside
        MakeTriangle({-5, 1, 5}, {15, 1, 5}, {-5, 1, 6}, &wall),          // an edge across
        MakeTriangle({-100, -5, -100}, {-100, -5, 100}, {100, -5, 0}),    // a floor under it
        MakeTriangle({-100, 20, -100}, {-100, 20, 100}, {100, 20, 0}),    // a ceiling above it
    };
    f.Register();
    CQuad box(CVector3D(0, 0, 0), &f.floor, CVector3D(10, 10, 10));
    box.CollectPolygons();
    std::vector<CPolygon*> taken;
    for (auto* n = box.polygons.GetHead(); n; n = n->next)
        taken.push_back(n->value);
    // The corner rays are tested as lines (the ray test keeps hits behind the origin), so the
    // ceiling is taken as well as the floor.
    const std::vector<CPolygon*> expected = {f.set.polygons[0], f.set.polygons[2],
                                             f.set.polygons[3], f.set.polygons[4],
                                             f.set.polygons[5]};
    EXPECT_EQ(taken, expected);
}

TEST(CollisionTree, SegmentTestMeetsTheBoxEnlargedByFivePercent)
{
    // Box 0..100 in every axis: enlarged, it reaches -2.5 .. 102.5.
    CQuad box(CVector3D(0, 0, 0), nullptr, CVector3D(100, 100, 100));
    struct Case
    {
        const char* name;
        CVector3D a, b;
        bool meets;
    };
    const Case cases[] = {
        {"touching the face", {-50, 50, 0}, {-50, 50, 100}, false},
        {"touching the unenlarged face", {0, 50, -50}, {0, 50, 150}, true},
        {"2.4 % outside", {-2.4f, 50, -50}, {-2.4f, 50, 150}, true},
        {"2.6 % outside", {-2.6f, 50, -50}, {-2.6f, 50, 150}, false},
        {"diagonal past the corner", {-10, 50, 95}, {95, 50, -10}, true},
        {"diagonal clear of the corner", {-10, 50, -2}, {-2, 50, -10}, false},
        {"zero length inside the enlarged box", {101, 50, 50}, {101, 50, 50}, true},
        {"zero length outside", {103, 50, 50}, {103, 50, 50}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box.IntersectsSegment(c.a, c.b), c.meets);
    }
}

TEST(CollisionTree, SphereTestIsStrict)
{
    CQuad box(CVector3D(0, 0, 0), nullptr, CVector3D(10, 10, 10));
    EXPECT_FALSE(box.IntersectsSphere(CVector3D(15, 5, 5), 5.0f)); // distance = radius
    EXPECT_TRUE(box.IntersectsSphere(CVector3D(15, 5, 5), 5.001f));
    EXPECT_TRUE(box.IntersectsSphere(CVector3D(5, 5, 5), 0.5f));    // centre inside
    EXPECT_FALSE(box.IntersectsSphere(CVector3D(13, 14, 5), 5.0f)); // 3-4-5 to the corner edge
    EXPECT_TRUE(box.IntersectsSphere(CVector3D(13, 14, 5), 5.0001f));
}

TEST(CollisionTree, ManyPolygonsAtOneSpotEndAtTheDepthBound)
{
    STFloor f;
    AddFloorSquare(f.set.polygons, -300, -300, -299, -299, 0); // spreads the root box
    AddFloorSquare(f.set.polygons, 299, 299, 300, 300, 0);
    for (int i = 0; i < 300; ++i)
        f.set.polygons.push_back(MakeTriangle({10, 1, 10}, {10.5f, 1, 10}, {10, 1, 10.5f}));
    f.Register();
    f.floor.BuildCollisionTree();
    const CVector3D rootSize(600, 0, 600);
    int deepest = 0, full = 0;
    for (auto* n = f.floor.quadLeaves.GetHead(); n; n = n->next)
    {
        deepest = std::max(deepest, Depth(n->value, rootSize));
        if (n->value->polygons.GetCount() > CQuad::MAX_POLYGONS)
            ++full;
    }
    EXPECT_EQ(deepest, CQuad::MAX_DEPTH);
    EXPECT_EQ(full, 1); // only the box at the spot keeps more than it should
    // One leaf per cut beside the spot, and the spot itself.
    EXPECT_EQ(f.floor.quadLeaves.GetCount(), CQuad::MAX_DEPTH + 1);
}

TEST(CollisionTree, ACutOfManyPolygonsPutsEachInTheLeavesItTouches)
{
    STFloor f;
    // A 20 x 20 grid of unit floor squares: 800 triangles, cut into several leaves.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            AddFloorSquare(f.set.polygons, float(i * 10), float(j * 10), float(i * 10 + 9),
                           float(j * 10 + 9), 0);
    f.Register();
    f.floor.BuildCollisionTree();
    ASSERT_GT(f.floor.quadLeaves.GetCount(), 1);
    for (CPolygon* p : f.set.polygons)
    {
        const CVector3D c = (p->GetPoints()[0] + p->GetPoints()[1] + p->GetPoints()[2]) / 3.0f;
        bool found = false;
        for (auto* n = f.floor.quadLeaves.GetHead(); n && !found; n = n->next)
            found = n->value->ContainsPoint(c) && n->value->polygons.Contains(p);
        EXPECT_TRUE(found);
    }
    for (auto* n = f.floor.quadLeaves.GetHead(); n; n = n->next)
        EXPECT_LE(n->value->polygons.GetCount(), CQuad::MAX_POLYGONS);
}
