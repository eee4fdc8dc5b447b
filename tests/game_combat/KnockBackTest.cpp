// Escapes and their aftermath: the knock-back flight (its fixed duration, the smash on the way,
// the landing and the bound on a flight that finds no floor), the push-back of the catchers,
// being blown apart and extinguisher foam.
#include "CombatTestKit.h"

#include "ai/core/AIBase.h"
#include "entities/DynamicCollisionEntity.h"
#include "player/GameCamera.h"
#include "shared/maths/Polygon.h"

#include <array>
#include <cmath>

namespace
{

// Counts the smashes instead of breaking, so the same table can be checked after each update.
class CSmashTable : public CDynamicCollisionEntity
{
  public:
    void Smash() override { ++smashes; }
    int smashes = 0;
};

// Owns the polygons of the test floor; the floor's own list holds only pointers to them.
class KnockBackTest : public CombatTest
{
  protected:
    void TearDown() override
    {
        // The floor's list is emptied before the polygons are deleted, so that it never points at
        // freed ones.
        floor.polygons.Clear();
        for (CPolygon* p : polygons)
            delete p;
        // The camera is a singleton and would carry a followed name over into the next test.
        CGameCamera::GetInstance()->focusName = "";
        CombatTest::TearDown();
    }

    // A floor slab at y = 0 over the whole test area.
    void PlaceFloorSlab()
    {
        const CVector3D a(-300.0f, 0.0f, -300.0f), b(300.0f, 0.0f, -300.0f),
            c(300.0f, 0.0f, 300.0f), d(-300.0f, 0.0f, 300.0f);
        // Two triangles sharing the diagonal from a to c make up the square. Both are wound alike,
        // with the cross product of their first two edges from a pointing up.
        for (const auto& tri :
             {std::array<CVector3D, 3>{a, c, b}, std::array<CVector3D, 3>{a, d, c}})
        {
            CPolygon* p = new CPolygon;
            p->Set(tri.data(), 3);
            polygons.push_back(p);
            floor.polygons.PushBack(p);
        }
        // Tiles and tree are built once both triangles are in the floor's list, so that they take
        // them in.
        floor.BuildTiles();
        floor.BuildCollisionTree();
    }

    // A flight from the origin over a bump to `end`, smashing `target` half-way.
    static void Launch(CCharacterEntity* c, const CVector3D& end, const char* target,
                       bool cameraFollow)
    {
        c->knockBack.start = CVector3D(0.0f, 0.0f, 0.0f);
        // The control point lies above the middle of the way: for an end at (0, 0, 40) it is (0,
        // 10, 20).
        c->knockBack.control = (end + CVector3D(0.0f, 20.0f, 0.0f)) * 0.5f;
        c->knockBack.end = end;
        // The last argument is the moment of the smash as a fraction of the flight, here half-way.
        c->knockBack.Start(target, cameraFollow, 0.5f);
    }

    std::vector<CPolygon*> polygons;
};

} // namespace

// Each update of 0.125 s is half of the flight. The first one still shows the start, so landing
// takes three updates for 10 units as well as for 200.
TEST_F(KnockBackTest, AFlightTakesAQuarterSecondWhateverItsLengthAndLandsAtItsEnd)
{
    PlaceFloorSlab();
    for (float length : {10.0f, 200.0f})
    {
        SCOPED_TRACE(length);
        CFighter* c = MakeFighter(length < 50.0f ? "near" : "far", EEntityKind::Zombie, 0.0f, 0.0f);
        const CVector3D end(0.0f, 0.0f, length);
        Launch(c, end, "", true);
        c->knockBack.Update(0.125f, c); // t = 0
        EXPECT_EQ(CGameCamera::GetInstance()->focusName, c->name);
        c->knockBack.Update(0.125f, c); // t = 0.5
        EXPECT_TRUE(c->knockBack.active);
        c->knockBack.Update(0.125f, c); // t = 1: on the floor at the end
        EXPECT_FALSE(c->knockBack.active);
        EXPECT_NEAR(c->position.z, length, 1e-3f);
        // Landing also releases the camera, which followed the character by name during the
        // flight.
        EXPECT_EQ(CGameCamera::GetInstance()->focusName.GetLength(), 0);
    }
}

TEST_F(KnockBackTest, TheObjectFlownOverIsSmashedOnceAtTheEventTime)
{
    PlaceFloorSlab();
    CSmashTable table;
    table.name = "table";
    // The flight knows its target only by name, so the table has to be registered in the world to
    // be found.
    world->AddEntity(&table);
    CFighter* c = MakeFighter("flyer", EEntityKind::Zombie, 0.0f, 0.0f);
    Launch(c, CVector3D(0.0f, 0.0f, 40.0f), "table", false);
    std::vector<int> smashesAfter;
    // A step of 0.0625 s is a quarter of the flight, so the landing at t = 1 comes in the fifth
    // update. The limit of six lets a late landing show up as an extra entry.
    for (int i = 0; i < 6 && c->knockBack.active; ++i)
    {
        c->knockBack.Update(0.0625f, c); // t = 0, 0.25, 0.5, ...
        smashesAfter.push_back(table.smashes);
    }
    EXPECT_EQ(smashesAfter, (std::vector<int>{0, 0, 1, 1, 1}));
    // The table is a local object, so the world must forget it before the test returns.
    world->pendingEntities.RemoveFirst(&table);
}

TEST_F(KnockBackTest, AFlightThatFindsNoFloorEndsAtItsEndPoint)
{
    CFighter* c = MakeFighter("lost", EEntityKind::Zombie, 0.0f, 0.0f);
    Launch(c, CVector3D(0.0f, 0.0f, 40.0f), "", false);
    int steps = 0;
    // No slab is placed here, so nothing stops the flight but its own time limit. The cap of 1000
    // keeps a flight without end from hanging the test.
    while (c->knockBack.active && steps < 1000)
    {
        c->knockBack.Update(FRAME, c);
        ++steps;
    }
    EXPECT_FALSE(c->knockBack.active);
    EXPECT_LT(steps, 20); // twice the duration at 30 frames per second, and one more
    EXPECT_NEAR(c->position.z, 40.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(c->position.y));
}

TEST_F(KnockBackTest, AnEscapePushesTheCatcherBackAndEndsTheScene)
{
    PlaceFloorSlab(); // the catcher's controller lands him only on the floor's grid
    CFighter* escaper = MakeFighter("victim", EEntityKind::OfficeWorker, 0.0f, 0.0f);
    CFighter* catcher = MakeFighter("zombie", EEntityKind::Zombie, 0.0f, 10.0f);
    catcher->ai = new CAIBase(catcher);
    // Both sides start the same scene at the escaper's place and facing, each naming the other as
    // partner.
    escaper->StartSyncedAction("zombie", "zombiecatchfrontwin", escaper->position, escaper->facing,
                               0.0f, 0.0f, false, false, 0);
    catcher->StartSyncedAction("victim", "zombiecatchfrontwin", escaper->position, escaper->facing,
                               0.0f, 0.0f, false, false, 0);
    SetClock(123.0f);
    // Called on the escaper alone, yet it has to end the scene on both sides and clear the names
    // that link them.
    escaper->KnockBackPartners();
    EXPECT_FALSE(escaper->syncedAction->active);
    EXPECT_FALSE(catcher->syncedAction->active);
    EXPECT_EQ(escaper->syncedAction->partnerName.GetLength(), 0);
    EXPECT_EQ(catcher->syncedAction->linkedNames.GetCount(), 0);
    EXPECT_EQ(escaper->lastEscapeTime, 123.0f);
    // Thrown straight away from the escaper.
    EXPECT_GT(catcher->position.z, 10.0f + 16.0f);
    // Both stand on the z axis, so a push straight away leaves x at 0.
    EXPECT_NEAR(catcher->position.x, 0.0f, 1e-3f);
}

TEST_F(KnockBackTest, AnInvulnerableCharacterIsNotBlownApart)
{
    // Time left protects, a negative time does not: 0.5 keeps the character alive, -1 lets the
    // blow kill him.
    for (float invulnerable : {0.5f, -1.0f})
    {
        SCOPED_TRACE(invulnerable);
        CFighter* c = MakeFighter(invulnerable > 0.0f ? "shielded" : "bare",
                                  EEntityKind::OfficeWorker, 0.0f, 0.0f);
        c->invulnerableTime = invulnerable;
        c->BlowToPieces(CVector3D(0.0f, 0.0f, 0.0f), nullptr);
        EXPECT_EQ(c->killed, invulnerable < 0.0f);
    }
}

TEST_F(KnockBackTest, FoamPutsOutAFireEvenInFlight)
{
    CFighter* c = MakeFighter("burning", EEntityKind::Zombie, 0.0f, 0.0f);
    c->burning = true;
    c->burnLevel = 3.0f;
    Launch(c, CVector3D(0.0f, 0.0f, 40.0f), "", false);
    const CVector3D before = c->position;
    // The foam comes with a direction along +z, the way of the flight, so a push from it would
    // show in position.z.
    c->OnFoamHit(nullptr, CVector3D(0.0f, 5.0f, 0.0f), CVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(c->burning);
    EXPECT_EQ(c->burnLevel, 0.0f);
    EXPECT_EQ(c->position.z, before.z); // the flight goes on undisturbed
    EXPECT_TRUE(c->knockBack.active);
}
