// Collision entities: their meshes, the polygons following every change of pose, attached
// entities, kill, break and restore; their footprint on the tile grid and their rails.
#include "entities/DynamicCollisionEntity.h"

#include "CollisionFixture.h"
#include "entities/Rail.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Quad.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The collision mesh of "crate": a 16 x 8 x 16 box on its origin; its footprint a 32 x 32
// square ("crate_srr.obj"), and "slab": a 20 x 16 box without footprint.
class CollisionEntityTest : public ::testing::Test
{
  protected:
    // The world and the game state manager are singletons and keep what an earlier test left in
    // them, so their fields are set here for each test. The meshes are written before any entity
    // exists because Init reads them by the type name. The floor needs its tiles built before a
    // test looks up a cell.
    void SetUp() override
    {
        WriteBoxMesh("crate", "_col.obj", -8, 0, -8, 8, 8, 8);
        // The footprint is a single square of two triangles at height 0, twice as wide as the
        // collision box. Tests can therefore tell which of the two meshes a count or a box came
        // from.
        WriteMeshFile("crate", "_srr.obj", {{-16, 0, -16}, {16, 0, -16}, {16, 0, 16}, {-16, 0, 16}},
                      {{0, 3, 2}, {0, 2, 1}});
        WriteBoxMesh("slab", "_col.obj", -10, 0, -8, 10, 4, 8);
        WriteBoxMesh("block", "_col.obj", -8, 0, -8, 8, 4, 8);
        floor.BuildTiles();
        world = CGameWorld::GetInstance();
        world->currentScenario = &floor;
        // Kill queues even floor-file objects for deletion while the editor flag is set, so the
        // flag must start off for the tests that expect hiding.
        world->editorEnabled = false;
        CGameStateManager::GetInstance()->m_state = 0;
    }
    // The order matters. The world's name map and delete queue hold plain pointers to entities
    // this fixture owns, so both are emptied before the entities are destroyed. The floor is a
    // member of the fixture and goes with it, hence the last line takes it from the world.
    void TearDown() override
    {
        for (auto& e : entities)
            world->entitiesByName.Remove(e->name.GetText());
        world->deleteQueue.Clear();
        entities.clear();
        world->currentScenario = nullptr;
    }

    // Device, floor and name are set before Init, which reads the meshes and adds the collision
    // polygons to that floor. The fixture owns the entity. The returned pointer stays valid until
    // TearDown, since moving the unique_ptr does not move the object. Names should differ within a
    // test, because the world finds entities by them.
    template <class T = CDynamicCollisionEntity> T* Make(const char* type, const char* name)
    {
        auto owned = std::make_unique<T>();
        T* e = owned.get();
        e->device = &device;
        e->floor = &floor;
        e->name = name;
        e->Init(type);
        world->entitiesByName.Add(name, e);
        entities.push_back(std::move(owned));
        return e;
    }
    // A plain entity standing somewhere, known to the world.
    CBaseEntity* MakePlain(const char* name, const CVector3D& at)
    {
        auto owned = std::make_unique<CBaseEntity>();
        CBaseEntity* e = owned.get();
        e->name = name;
        e->floor = &floor;
        // Both places start equal, so a test that later changes only the rendered one can see
        // whether a setter wrote it again.
        e->position = e->renderedPosition = at;
        world->entitiesByName.Add(name, e);
        entities.push_back(std::move(owned));
        return e;
    }
    // The cast is unchecked, so pass only entities whose model is a placed model, as the tests do
    // with those from Make. MakePlain assigns no model.
    CPlacedModel* ModelOf(CBaseEntity* e) { return static_cast<CPlacedModel*>(e->model); }
    // Cells are stored row after row: column 20 of row 21 is index 20 + GRID_SIZE * 21. Nothing
    // checks the range.
    CTile* Cell(int column, int row) { return floor.tiles[column + CTile::GRID_SIZE * row]; }

    CTempRunFolder run;
    CModelDevice device;
    CScenario floor;
    CGameWorld* world = nullptr;
    std::vector<std::unique_ptr<CBaseEntity>> entities;
};

// Points of the crate's mesh turned by RotaX x RotaY x RotaZ of the angles and moved.
CVector3D Placed(const CVector3D& local, const CVector3D& angles, const CVector3D& at)
{
    // The expected pose is computed here independently of the entity. The order of the product
    // matters once two angles are non-zero. With a single angle the other two matrices are
    // identities and any order gives the same point.
    CMatrix4x4 rx, ry, rz;
    rx.RotaX(angles.x);
    ry.RotaY(angles.y);
    rz.RotaZ(angles.z);
    return ((rx * ry) * rz) * local + at;
}

// Compares by component with a tolerance, since turned points carry float rounding that an exact
// comparison would reject.
void ExpectNear(const CVector3D& a, const CVector3D& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every point of every collision polygon against the mesh placed at the angles and position.
void ExpectPolygonsAt(CDynamicCollisionEntity* e, const std::vector<CVector3D>& meshPoints,
                      const CVector3D& angles, const CVector3D& at, float tolerance = 1e-4f)
{
    // One index runs on across all polygons, three points to each, so meshPoints must be in list
    // order and hold at least three points per polygon. PointsOf, called before the entity is
    // first moved, gives just that.
    size_t i = 0;
    for (auto* n = e->collisionPolygons.GetHead(); n; n = n->next)
        for (int k = 0; k < 3; ++k)
            ExpectNear(n->value->GetPoints()[k], Placed(meshPoints[i++], angles, at), tolerance);
}

// Copies the points by value, so the result is a snapshot that later moves of the polygons do not
// change. Taken from an entity still at the origin and unturned, it is the mesh in its own
// coordinates.
std::vector<CVector3D> PointsOf(const CKvoDList<CPolygon*>& list)
{
    std::vector<CVector3D> out;
    for (auto* n = list.GetHead(); n; n = n->next)
        for (int k = 0; k < 3; ++k)
            out.push_back(n->value->GetPoints()[k]);
    return out;
}

} // namespace

// Checks the defaults of a new entity, then that the collision mesh and the footprint mesh each
// fill their own polygon list and box.
TEST_F(CollisionEntityTest, ConstructionAndInitReadBothMeshes)
{
    auto* crate = Make("crate", "crate01");
    EXPECT_EQ(crate->kind, EEntityKind::DynamicCollision);
    EXPECT_FLOAT_EQ(crate->radius, 0.001f);
    EXPECT_EQ(crate->rotationMode, 3);
    EXPECT_EQ(crate->renderedPositionSnaps, 1);
    EXPECT_EQ(crate->health, 100.0f);
    EXPECT_EQ(crate->maxHealth, 100.0f);
    EXPECT_FALSE(crate->IsMeleeTarget());
    EXPECT_FLOAT_EQ(ModelOf(crate)->receiveShadow, 0.5f);
    EXPECT_FLOAT_EQ(ModelOf(crate)->outline, 0.4f);

    // Ten triangles are five sides of two each, so the written box is not closed. Other tests rely
    // on this count when they look at the floor's polygons.
    EXPECT_EQ(crate->collisionPolygons.GetCount(), 10);
    EXPECT_EQ(crate->footprintPolygons.GetCount(), 2);
    EXPECT_EQ(crate->collisionBoxMinimum, CVector3D(-8, 0, -8));
    EXPECT_EQ(crate->collisionBoxMaximum, CVector3D(8, 8, 8));
    EXPECT_EQ(crate->footprintBoxMinimum, CVector3D(-16, 0, -16));
    EXPECT_EQ(crate->footprintBoxMaximum, CVector3D(16, 0, 16));
    // Collision polygons are the floor's and name their owner; footprints neither.
    EXPECT_EQ(floor.polygons.GetCount(), 10);
    EXPECT_EQ(crate->collisionPolygons.GetHead()->value->GetOwner(), crate);
    EXPECT_EQ(crate->footprintPolygons.GetHead()->value->GetOwner(), nullptr);

    // A missing mesh leaves an empty box that marks no cells.
    auto* none = Make("nothing", "none01");
    EXPECT_EQ(none->collisionPolygons.GetCount(), 0);
    // The minimum stays at the largest float because there is no point to lower it. Code that uses
    // the box has to cope with this inverted, empty state.
    EXPECT_EQ(none->collisionBoxMinimum.x, FLT_MAX);
    none->OccupyCurrentTile();
    EXPECT_EQ(none->cells.GetCount(), 0);
    // With no cell to test, nothing can refuse, so the answer is yes.
    EXPECT_TRUE(none->CanOccupyCurrentTile());
}

TEST_F(CollisionEntityTest, PlacedLikeTheFloorReaderThePolygonsEndAtTheStoredPose)
{
    auto* crate = Make("crate", "crate01");
    const std::vector<CVector3D> mesh = PointsOf(crate->collisionPolygons);
    // The facing's own yaw differs from the stored rotation: SetRotation wins.
    const CVector3D at(40, 0, -24);
    const CVector3D stored(0, 1.2f, 0);
    for (const CVector3D& facing : {CVector3D(1, 0, 0), CVector3D(0, 0, 1), CVector3D(-3, 0, 4)})
    {
        // The three facings get the names a, b and c: (1,0,0) has x above 0, (0,0,1) has z equal
        // to 1, and (-3,0,4) falls through to c.
        auto* e = Make("crate", facing.x > 0 ? "a" : facing.z == 1 ? "b" : "c");
        e->SetPositionNow(at);
        e->SetDirection(facing);
        // The rotation has to come last. Each earlier call may already have turned the polygons,
        // and this one must still leave them at exactly the stored angles.
        e->SetRotation(stored);
        ExpectPolygonsAt(e, mesh, stored, at);
        EXPECT_EQ(ModelOf(e)->position, at);
    }
}

// The entity's own yaw is atan2(z, x), while its model shows atan2(x, z). The collision polygons
// follow the entity's yaw, not the model's.
TEST_F(CollisionEntityTest, FaceDirectionShowsOneYawAndTurnsThePolygonsByTheOther)
{
    auto* crate = Make("crate", "crate01");
    const std::vector<CVector3D> mesh = PointsOf(crate->collisionPolygons);
    // On this diagonal both formulas give pi/4, so the case checks the turn itself but cannot tell
    // the two yaws apart. The direction (0,0,2) below does, with pi/2 against 0.
    const CVector3D d(1, 0, 1);
    crate->FaceDirection(d);
    const float logical = std::atan2(1.0f, 1.0f); // atan2(z, x)
    EXPECT_FLOAT_EQ(crate->rotation.y, logical);
    EXPECT_FLOAT_EQ(ModelOf(crate)->rotation.y, std::atan2(1.0f, 1.0f)); // atan2(x, z)
    ExpectPolygonsAt(crate, mesh, CVector3D(0, logical, 0), CVector3D(0, 0, 0));

    crate->FaceDirection(CVector3D(0, 0, 2));
    EXPECT_FLOAT_EQ(crate->rotation.y, std::atan2(2.0f, 0.0f)); // pi/2
    EXPECT_FLOAT_EQ(ModelOf(crate)->rotation.y, 0.0f);          // atan2(0, 2)
    EXPECT_FLOAT_EQ(crate->renderedRotation.y, 0.0f);
    // The polygons were already turned by pi/4. Ending at pi/2 rather than 3/4 pi shows that the
    // old turn is taken back before the new one is applied.
    ExpectPolygonsAt(crate, mesh, CVector3D(0, float(M_PI / 2), 0), CVector3D(0, 0, 0));
}

// Polygons keep no untouched copy to start from: a new rotation first turns them back by the
// negated old angles. About one axis that is a true inverse. About two, the inverse would also
// need the factors in reverse order, so the points do not return to where they began.
TEST_F(CollisionEntityTest, TheUndoingTurnIsExactOnlyForOneAxis)
{
    auto* crate = Make("crate", "crate01");
    const std::vector<CVector3D> mesh = PointsOf(crate->collisionPolygons);
    crate->SetRotation(CVector3D(0, 0.7f, 0));
    crate->SetRotation(CVector3D(0, -2.1f, 0));
    ExpectPolygonsAt(crate, mesh, CVector3D(0, -2.1f, 0), CVector3D(0, 0, 0));

    // Two angles: undoing by RotaX(-a) x RotaY(-b) is not the inverse of RotaX(a) x RotaY(b).
    auto* other = Make("crate", "crate02");
    other->SetRotation(CVector3D(0.5f, 0.5f, 0));
    other->SetRotation(CVector3D(0, 0, 0));
    float worst = 0.0f;
    const std::vector<CVector3D> back = PointsOf(other->collisionPolygons);
    for (size_t i = 0; i < mesh.size(); ++i)
        worst = std::max(worst, (back[i] - mesh[i]).GetMagnitude());
    // The largest error over all points is taken, since points near a turning axis may hardly
    // move. The bound of half a unit lies far above float rounding.
    EXPECT_GT(worst, 0.5f);
}

TEST_F(CollisionEntityTest, AnUnchangedValueMovesNothing)
{
    auto* desk = Make("crate", "desk01");
    desk->SetPositionNow(CVector3D(10, 0, 10));
    CBaseEntity* cup = MakePlain("cup01", CVector3D(10, 8, 10));
    // The name goes straight into the carrier's list, without AttachTo, so this test depends only
    // on the carrier's side of the link.
    desk->attachedNames.PushBack("cup01");
    cup->renderedPosition = CVector3D(99, 99, 99); // a stale rendered place shows a re-set
    const std::vector<CVector3D> before = PointsOf(desk->collisionPolygons);

    // Each setter gets the value already held. If one did its work anyway, the cup would be set
    // again and lose its stale rendered place.
    desk->SetPosition(CVector3D(10, 0, 10));
    desk->SetRotation(desk->rotation);
    desk->SetDirection(desk->facing);
    EXPECT_EQ(cup->renderedPosition, CVector3D(99, 99, 99));
    EXPECT_EQ(PointsOf(desk->collisionPolygons), before);

    // A turn moves the attached cup by nothing, but sets it again where it stands.
    desk->SetRotation(CVector3D(0, 1, 0));
    EXPECT_EQ(cup->position, CVector3D(10, 8, 10));
    EXPECT_EQ(cup->renderedPosition, CVector3D(10, 8, 10));
    // A move carries it along.
    desk->SetPosition(CVector3D(20, 0, 10));
    EXPECT_EQ(cup->position, CVector3D(20, 8, 10));
}

TEST_F(CollisionEntityTest, AMoveDropsTheNamesOfDeletedEntitiesAndMovesTheOthersOnce)
{
    auto* desk = Make("crate", "desk01");
    CBaseEntity* a = MakePlain("a", CVector3D(0, 8, 0));
    MakePlain("gone", CVector3D(0, 8, 0));
    CBaseEntity* b = MakePlain("b", CVector3D(1, 8, 0));
    for (const char* n : {"a", "gone", "b"})
        desk->attachedNames.PushBack(n);
    // Only the name leaves the world's map. The object itself lives on in the fixture, so the
    // lookup by name is what fails here.
    world->entitiesByName.Remove("gone");
    // The carrier moves by (5,0,0) and each entity found moves by the same amount: a from x 0 to
    // 5, b from x 1 to 6. The dead name sits between them, so dropping it must not end or disturb
    // the walk through the list.
    desk->SetPosition(CVector3D(5, 0, 0));
    EXPECT_EQ(desk->attachedNames.GetCount(), 2);
    EXPECT_EQ(desk->attachedNames.GetHead()->value, "a");
    EXPECT_EQ(a->position, CVector3D(5, 8, 0));
    EXPECT_EQ(b->position, CVector3D(6, 8, 0));
    // Without a current floor no entity is found: every name goes.
    world->currentScenario = nullptr;
    desk->SetPosition(CVector3D(6, 0, 0));
    EXPECT_EQ(desk->attachedNames.GetCount(), 0);
}

// A link is held twice, as the carrier's list of names and as the carried entity's attachName.
// Attaching or detaching from either end must update both.
TEST_F(CollisionEntityTest, AttachingAndDetachingKeepTheCarriersListInStep)
{
    auto* desk = Make("crate", "desk01");
    auto* cart = Make("crate", "cart01");
    CBaseEntity* cup = MakePlain("cup01", CVector3D(0, 8, 0));
    auto names = [](CDynamicCollisionEntity* carrier)
    {
        std::vector<std::string> held;
        for (auto* p = carrier->attachedNames.GetHead(); p; p = p->next)
            held.push_back(p->value.GetText());
        return held;
    };
    const std::vector<std::string> justTheCup = {"cup01"}, none;

    cup->AttachTo("desk01");
    // Attaching a second time to the same carrier must not list the name twice, or a later move
    // could carry the cup along twice.
    cup->AttachTo("desk01");
    EXPECT_EQ(names(desk), justTheCup);
    // Moving to another carrier leaves the first, which no longer carries it along.
    cup->AttachTo("cart01");
    EXPECT_EQ(names(desk), none);
    EXPECT_EQ(names(cart), justTheCup);
    desk->SetPosition(CVector3D(50, 0, 0));
    EXPECT_EQ(cup->position, CVector3D(0, 8, 0));
    cup->Detach();
    EXPECT_EQ(names(cart), none);
    EXPECT_EQ(cup->attachName.GetLength(), 0);

    // The carrier's side does the same from the other end.
    cart->AttachEntity("cup01");
    EXPECT_STREQ(cup->attachName.GetText(), "cart01");
    cart->DetachEntity("cup01");
    EXPECT_EQ(names(cart), none);
    EXPECT_EQ(cup->attachName.GetLength(), 0);
}

TEST_F(CollisionEntityTest, KillHidesAFloorFileObjectOnceAndRestoreGivesItsPolygonsBack)
{
    auto* crate = Make("crate", "crate01");
    // This flag decides what Kill does outside the editor: an object from the floor file is hidden
    // and can be restored, any other is queued for deletion.
    crate->fromFloorFile = true;
    crate->castsStaticShadow = true;
    ModelOf(crate)->staticShadow = true;
    crate->rails.PushBack(new CRail(CVector3D(0, 0, 0), CVector3D(16, 0, 0), crate));
    crate->Kill();
    EXPECT_TRUE(crate->killed);
    EXPECT_TRUE(crate->hidden);
    EXPECT_FALSE(ModelOf(crate)->staticShadow);
    // The polygons leave the floor's list, so the hidden object no longer counts among them. The
    // restore below puts the same ten back.
    EXPECT_EQ(floor.polygons.GetCount(), 0);
    EXPECT_EQ(crate->rails.GetCount(), 1); // rails survive a kill
    EXPECT_EQ(world->deleteQueue.GetCount(), 0);
    crate->Kill(); // nothing more
    EXPECT_EQ(world->deleteQueue.GetCount(), 0);

    crate->RestoreSpawnState();
    EXPECT_EQ(floor.polygons.GetCount(), 10);
    EXPECT_FALSE(crate->hidden);
    EXPECT_FALSE(crate->killed);
}

// Make does not set the floor-file flag, so the first entity is queued with the editor off. The
// second has the flag and is queued only because the editor is on, and then it is not hidden
// either. The queue only records the entities here; the fixture still owns them.
TEST_F(CollisionEntityTest, KillDeletesWhatNoFloorFileHoldsAndAnythingInTheEditor)
{
    auto* made = Make("crate", "made01");
    auto* loaded = Make("crate", "loaded01");
    loaded->fromFloorFile = true;
    made->Kill();
    world->editorEnabled = true;
    loaded->Kill();
    EXPECT_TRUE(world->deleteQueue.Contains(made));
    EXPECT_TRUE(world->deleteQueue.Contains(loaded));
    EXPECT_FALSE(loaded->hidden);
}

TEST_F(CollisionEntityTest, HitsOnlySoundAndBreakingArmsTheAssetsCountdownEarlyOnly)
{
    auto* crate = Make("crate", "crate01");
    crate->TakeHit(50, nullptr, CVector3D(0, 0, 0));
    EXPECT_EQ(crate->health, 100.0f);
    CGameStateManager* story = CGameStateManager::GetInstance();
    // The values stand on both sides of the limit: 0 and 2 set the countdown to 1, 3 and 20 leave
    // it alone.
    for (int state : {0, 2, 3, 20})
    {
        story->m_state = state;
        // Reset in every round, otherwise the 1 set in state 2 would still be there in state 3.
        story->m_assetsCountdown = 0.0f;
        crate->BreakIntoPieces();
        EXPECT_EQ(story->m_assetsCountdown, state <= 2 ? 1.0f : 0.0f) << state;
    }
}

TEST_F(CollisionEntityTest, SetCollisionEnabledSwitchesEveryCollisionPolygon)
{
    auto* crate = Make("crate", "crate01");
    crate->SetCollisionEnabled(false);
    for (auto* n = crate->collisionPolygons.GetHead(); n; n = n->next)
        EXPECT_FALSE(n->value->IsCollisionEnabled());
    crate->SetCollisionEnabled(true);
    EXPECT_TRUE(crate->collisionPolygons.GetTail()->value->IsCollisionEnabled());
}

// Moving an entity changes the points of its polygons but not the lists of the tree's leaves. A
// leaf keeps a polygon that has moved away, and the leaf at the new place learns of it only when
// the tree is built again.
TEST_F(CollisionEntityTest, MovedPolygonsStayInTheirLeavesUntilTheNextCut)
{
    auto* crate = Make("crate", "crate01");
    crate->SetPositionNow(CVector3D(-200, 0, -200));
    // Enough other polygons to cut the floor into several leaves.
    STPolygonSet filler;
    // The squares run in a row from x -300 to 300 at z 290, far from both places of the crate.
    // They only raise the polygon count until the floor is split.
    for (int i = 0; i < 300; ++i)
        AddFloorSquare(filler.polygons, float(-300 + 2 * i), 290, float(-299 + 2 * i), 291, 0);
    filler.AddTo(floor.polygons);
    floor.BuildCollisionTree();
    ASSERT_GT(floor.quadLeaves.GetCount(), 1);
    auto leafAt = [&](const CVector3D& p) -> CQuad*
    {
        for (auto* n = floor.quadLeaves.GetHead(); n; n = n->next)
            if (n->value->ContainsPoint(p))
                return n->value;
        return nullptr;
    };
    CPolygon* top = crate->collisionPolygons.GetHead()->value;
    CQuad* before = leafAt(CVector3D(-200, 4, -200));
    ASSERT_TRUE(before && before->polygons.Contains(top));
    crate->SetPosition(CVector3D(200, 0, 200));
    CQuad* after = leafAt(CVector3D(200, 4, 200));
    // The two places must fall into different leaves, or the checks below would say nothing about
    // stale lists.
    ASSERT_TRUE(after && after != before);
    EXPECT_TRUE(before->polygons.Contains(top));
    EXPECT_FALSE(after->polygons.Contains(top));
    floor.BuildCollisionTree();
    EXPECT_TRUE(leafAt(CVector3D(200, 4, 200))->polygons.Contains(top));
    // The filler is local to this test while the floor outlives it, so its polygons are taken out
    // of the floor before they go. RemovePolygons wants a list, which AddTo fills.
    CKvoDList<CPolygon*> fillerList;
    filler.AddTo(fillerList);
    floor.RemovePolygons(fillerList);
}

// ---- Footprint and cells ---------------------------------------------------------------

TEST_F(CollisionEntityTest, TheAreaIsSampledEverySixteenUnitsCentredOnTheModelOrigin)
{
    auto* block = Make("block", "block01"); // 16 x 16: one sample, at the origin
    block->SetPositionNow(CVector3D(0.5f, 0, 0.5f));
    block->OccupyArea(block->collisionBoxMinimum, block->collisionBoxMaximum, false);
    ASSERT_EQ(block->cells.GetCount(), 1);
    EXPECT_EQ(block->cells.GetHead()->value, floor.GetTileAt(CVector3D(0.5f, 0, 0.5f)));

    // Twenty units need two samples sixteen apart. The first lies at -10 + 8 = -2 and the second
    // at 14, which counts although the box ends at 10. With the entity at x 0.5 they fall at -1.5
    // and 14.5.
    auto* slab = Make("slab", "slab01"); // 20 wide: columns at local x -2 and 14
    slab->SetPositionNow(CVector3D(0.5f, 0, 0.5f));
    slab->OccupyArea(slab->collisionBoxMinimum, slab->collisionBoxMaximum, false);
    ASSERT_EQ(slab->cells.GetCount(), 2);
    EXPECT_EQ(slab->cells.GetHead()->value, floor.GetTileAt(CVector3D(-1.5f, 0, 0.5f)));
    EXPECT_EQ(slab->cells.GetTail()->value, floor.GetTileAt(CVector3D(14.5f, 0, 0.5f)));
    EXPECT_EQ(slab->cells.GetHead()->value, Cell(20, 21));
    EXPECT_EQ(slab->cells.GetTail()->value, Cell(21, 21));

    // Turned a quarter, the samples turn with the model.
    slab->LeaveTiles();
    slab->SetRotationNow(CVector3D(0, float(M_PI / 2), 0));
    slab->OccupyArea(slab->collisionBoxMinimum, slab->collisionBoxMaximum, false);
    ASSERT_EQ(slab->cells.GetCount(), 2);
    // A quarter turn about y takes local +x to world -z, so the sample at local x 14 lands at z
    // 0.5 - 14 = -13.5.
    EXPECT_EQ(slab->cells.GetTail()->value, floor.GetTileAt(CVector3D(0.5f, 0, -13.5f)));
}

// The strict test overlooks an office worker standing in the cell, which the normal test does not,
// but it still refuses another collision entity. A covered cell fails both.
TEST_F(CollisionEntityTest, StrictAndNormalCellTests)
{
    auto* block = Make("block", "block01");
    CTile* cell = Cell(5, 5);
    CBaseEntity pawn;
    pawn.kind = EEntityKind::OfficeWorker;
    cell->AddOccupant(&pawn);
    EXPECT_TRUE(block->CanOccupyTileStrict(cell));
    EXPECT_FALSE(block->CanOccupyTile(cell));
    CBaseEntity other;
    other.kind = EEntityKind::DynamicCollision;
    cell->AddOccupant(&other);
    EXPECT_FALSE(block->CanOccupyTileStrict(cell));
    cell->RemoveOccupant(&other);
    // The cell holds plain pointers to these two local entities, so both are taken out before they
    // go out of scope. The emptied cell is then free for the normal test.
    cell->RemoveOccupant(&pawn);
    EXPECT_TRUE(block->CanOccupyTile(cell));
    cell->covered = true;
    EXPECT_FALSE(block->CanOccupyTile(cell));
    EXPECT_FALSE(block->CanOccupyTileStrict(cell));
    cell->covered = false;
    cell->closed = true;
    EXPECT_FALSE(block->CanOccupyTileStrict(cell));
    EXPECT_FALSE(block->CanOccupyTile(nullptr));
}

TEST_F(CollisionEntityTest, FootprintsCoverCellsAndCoveredIsAFlagNotACount)
{
    auto* a = Make("crate", "crateA");
    auto* b = Make("crate", "crateB");
    // The footprints are 32 wide, so a spans x -8 to 24 and b spans 8 to 40. They overlap between
    // 8 and 24, where the shared cell lies.
    a->SetPositionNow(CVector3D(8, 0, 8));
    b->SetPositionNow(CVector3D(24, 0, 8));
    EXPECT_TRUE(a->CanOccupyCurrentTile());
    a->OccupyCurrentTile();
    // 32 x 32 footprint: four covered cells, one of them also occupied by the collision box.
    EXPECT_EQ(a->cells.GetCount(), 4);
    CTile* shared = floor.GetTileAt(CVector3D(16.5f, 0, 8));
    EXPECT_TRUE(shared->covered);
    EXPECT_FALSE(b->CanOccupyCurrentTile()); // its footprint meets a's
    // Occupying does not repeat the test: b takes its cells although it was just refused. Callers
    // that care must ask first.
    b->OccupyCurrentTile();
    a->LeaveTiles();
    EXPECT_FALSE(shared->covered); // b still stands on it, yet the mark is gone
    EXPECT_EQ(a->cells.GetCount(), 0);
    a->LeaveTiles(); // again: nothing left to leave
    EXPECT_EQ(a->cells.GetCount(), 0);

    // Off the grid the test refuses; occupying skips those samples.
    a->SetPositionNow(CVector3D(0, 0, -400));
    EXPECT_FALSE(a->CanOccupyCurrentTile());
}

// The search takes the closest rail strictly within the given distance, and only then looks at its
// cover entry flag. Passing true for the third argument lifts that demand.
TEST_F(CollisionEntityTest, NearestRailIsStrictAndHonoursTheCoverEntryFlag)
{
    auto* wall = Make("block", "wall01");
    CRail* near = new CRail(CVector3D(0, 0, 10), CVector3D(20, 0, 10), wall);
    CRail* far = new CRail(CVector3D(0, 0, -15), CVector3D(20, 0, -15), wall);
    wall->rails.PushBack(near);
    wall->rails.PushBack(far);
    EXPECT_EQ(near->direction, CVector3D(1, 0, 0));
    // The normal is the direction turned a quarter in the plane, (-z, 0, x). For (1,0,0) that
    // gives (-0,0,1), and the sign of the zero does not matter to the comparison.
    EXPECT_EQ(near->normal, CVector3D(-0.0f, 0, 1));
    EXPECT_FALSE(near->lowCover);
    EXPECT_TRUE(near->coverEntry);

    CVector3D closest;
    const CVector3D point(5, 7, 0);
    // The rails lie 10 and 15 away, both within 20, and the nearer wins. The closest point takes
    // its height from the query, 7, although the rail lies at 0, so height adds nothing to the
    // distance.
    EXPECT_EQ(wall->FindNearestRail(point, closest, false, 20), near);
    EXPECT_EQ(closest, CVector3D(5, 7, 10));
    // Beyond the end the end point is the closest.
    EXPECT_EQ(wall->FindNearestRail(CVector3D(26, 0, 2), closest, false, 20), near);
    EXPECT_EQ(closest, CVector3D(20, 0, 10));
    // The exact distance is not within it.
    EXPECT_EQ(wall->FindNearestRail(point, closest, false, 10), nullptr);
    // The nearest without cover entry ends the search, though the farther one qualifies.
    near->coverEntry = false;
    EXPECT_EQ(wall->FindNearestRail(point, closest, false, 20), nullptr);
    EXPECT_EQ(wall->FindNearestRail(point, closest, true, 20), near);
    // A hidden entity offers no rail at all, even with the flag waived. Kill leaves the rails in
    // the list, so this check is what keeps them from being found afterwards.
    wall->hidden = true;
    EXPECT_EQ(wall->FindNearestRail(point, closest, true, 20), nullptr);
}
