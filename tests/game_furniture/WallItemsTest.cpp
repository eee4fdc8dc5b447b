// Wall pictures and fire extinguishers: who may take a hanging picture, pictures that never
// block or take a cell, the wall rotation by facing, laying one down on the floor, and the
// mounted extinguishers of the lab floor after the ambush.
#include "FurnitureTestKit.h"

#include "entities/DynamicCollisionEntity.h"
#include "floor/Tile.h"
#include "props/Decor.h"
#include "supply/WeaponTable.h"

namespace
{
// Each case makes its items with the kit's Make, acts on them through Update or a direct call, and
// compares position, rotation and flags with fixed numbers. HangPicture gives the common start: a
// picture facing -z that has had one Update, which leaves it at wall height and turned for its
// wall. Player, floor, world and story belong to the fixture and are changed in place, so later
// checks in a case build on what earlier ones left.
constexpr float HALF_PI = 1.5707963f;
constexpr float PI = 3.1415927f;

class WallItems : public FurnitureTest
{
  protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines after it work on the player's action
        // set.
        FurnitureTest::SetUp();
        player->actions->AddAction("pickpicture", "", 0, 1, 1.0f, false, false, true);
        player->actions->AddAction("pickpicturefloor", "", 0, 1, 1.0f, false, false, true);
    }
    // A picture on the wall at the origin, looking into the room toward -z.
    CPicture* HangPicture(const char* name = "picture", const CVector3D& at = CVector3D(0, 0, 0))
    {
        CPicture* pPicture = Make<CPicture>("picture3", name, at);
        // The facing is given before the Update, so that after the pair the picture already hangs
        // at y 25 with the turn for that facing.
        pPicture->SetDirection(CVector3D(0, 0, -1));
        pPicture->Update(FRAME);
        return pPicture;
    }
};
} // namespace

TEST_F(WallItems, AHangingPictureIsTakenOnlyFacingItAndWithAClearView)
{
    CPicture* pPicture = HangPicture();
    // The rows below stand the player 10 units from the wall, right at this reach, and the first
    // row is accepted there. Distance therefore explains none of the refusals.
    EXPECT_FLOAT_EQ(pPicture->useReach, 10.0f);
    struct Case
    {
        const char* label;
        CVector3D at, facing;
        bool wall; // a wall between them
        bool offered;
    };
    // In the last row the player looks straight at the picture but from the +z side, so it is the
    // side he stands on that refuses him, not his facing.
    const Case cases[] = {
        {"facing it", {0, 0, -10}, {0, 0, 1}, false, true},
        {"a wall between", {0, 0, -10}, {0, 0, 1}, true, false},
        {"his back to it", {0, 0, -10}, {0, 0, -1}, false, false},
        {"behind its wall", {0, 0, 10}, {0, 0, -1}, false, false},
    };
    CDynamicCollisionEntity* pWall = nullptr;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (c.wall && !pWall)
        {
            WriteModelPane("glasswall", "glasswall_col.obj", -20, 20, 0, 40, 0);
            // At z -7 the wall lies between the player at -10 and the picture at 0.
            pWall = Make<CDynamicCollisionEntity>("glasswall", "between", CVector3D(0, 0, -7));
            Cut();
        }
        // The wall stays in the world after its row. Its collision is switched off for the later
        // rows, or it could be the cause of their refusals.
        if (pWall)
            pWall->SetCollisionEnabled(c.wall);
        PlacePlayer(c.at, c.facing);
        EXPECT_EQ(pPicture->CanBeUsedBy(player, ""), c.offered);
    }

    // Once down on the floor, only the plain reach and wedge count.
    pWall->SetCollisionEnabled(true);
    // Same stand, facing and wall as in the refused second row, so the cleared hanging flag is the
    // only difference.
    PlacePlayer(CVector3D(0, 0, -10), CVector3D(0, 0, 1));
    pPicture->hanging = false;
    EXPECT_TRUE(pPicture->CanBeUsedBy(player, ""));

    // Back on its wall after a checkpoint, it is taken from a little farther.
    pPicture->RestoreSpawnState();
    EXPECT_TRUE(pPicture->hanging);
    EXPECT_FLOAT_EQ(pPicture->useReach, 20.0f);
}

TEST_F(WallItems, PicturesNeverBlockAnyoneAndTakeNoCell)
{
    CPicture* pPicture = HangPicture();
    EXPECT_TRUE(pPicture->noCollision);
    EXPECT_TRUE(pPicture->IgnoresCollisionWith(player));
    // Asked outright to take its cell, so that the empty lists below show a refusal and not merely
    // that nobody asked. Both ends are checked: the cell's occupants and the picture's own cells.
    pPicture->OccupyCurrentTile();
    CTile* pCell = floor.GetTileAt(pPicture->position);
    ASSERT_NE(pCell, nullptr);
    EXPECT_EQ(pCell->occupants.GetCount(), 0);
    EXPECT_EQ(pPicture->cells.GetCount(), 0);
    // Even a closed cell accepts the picture, whether asked about by cell or by current position.
    pCell->closed = true;
    EXPECT_TRUE(pPicture->CanOccupyTile(pCell));
    EXPECT_TRUE(pPicture->CanOccupyCurrentTile());
    pCell->closed = false;
    // Explosions leave it as it is.
    const int pending = world->pendingEntities.GetCount();
    pPicture->BreakIntoPieces();
    EXPECT_EQ(world->pendingEntities.GetCount(), pending);
}

TEST_F(WallItems, AHangingPictureIsTurnedByTheAxisItFacesAndHeldAtWallHeight)
{
    struct Case
    {
        CVector3D facing;
        CVector3D rotation;
    };
    // The turn is picked by axis, not computed from the angle: (0.1, 0, -0.995) is about 5.7
    // degrees off -z and gives exactly the rotation of -z. At 45 degrees no axis matches, and the
    // zeros there must replace the turn left by the +x row before it.
    const Case cases[] = {
        {{0, 0, -1}, {-HALF_PI, 0, -PI}},
        {{0.1f, 0, -0.995f}, {-HALF_PI, 0, -PI}}, // near enough to -z
        {{0, 0, 1}, {HALF_PI, 0, 0}},
        {{-1, 0, 0}, {0, -HALF_PI, HALF_PI}},
        {{1, 0, 0}, {0, HALF_PI, -HALF_PI}},
        {{0.7071f, 0, 0.7071f}, {0, 0, 0}}, // no axis
    };
    CPicture* pPicture = Make<CPicture>("picture1", "picture", CVector3D(5, 0, 7));
    for (const Case& c : cases)
    {
        pPicture->SetDirection(c.facing);
        pPicture->Update(FRAME);
        ExpectNear(pPicture->rotation, c.rotation);
        ExpectNear(ModelOf(pPicture)->rotation, c.rotation);
        // One picture, made at y 0, goes through all the rows. The height must stay 25 after every
        // Update and not add up.
        ExpectNear(pPicture->position, CVector3D(5, 25, 7));
    }
    // Given its item values as a floor's items are when it loads, it stays on its wall, so the
    // floor's record of it does not change.
    BuildWeaponTable(world->weaponDefinitions);
    // No Update follows this new facing, so the turn must be in place by the time
    // ApplyWeaponDefinition returns. The last row had left the rotation at zero.
    pPicture->SetDirection(CVector3D(1, 0, 0));
    pPicture->ApplyWeaponDefinition();
    ExpectNear(pPicture->position, CVector3D(5, 25, 7));
    ExpectNear(pPicture->rotation, CVector3D(0, HALF_PI, -HALF_PI));
    EXPECT_TRUE(pPicture->usable);
}

TEST_F(WallItems, LaidDownAnItemLiesOnTheFloorTurnedAsItsHolderWasEvenWithNoFloorUnderIt)
{
    // Two triangles form a square from -50 to 50 in x and z at y 0. The items at (10, 10) and
    // (-10, 10) are above it, the one at (300, 300) is not.
    WriteModelMesh("floorpiece", "floorpiece_col.obj",
                   {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}},
                   {{0, 2, 1}, {0, 3, 2}});
    Make<CDynamicCollisionEntity>("floorpiece", "ground", CVector3D(0, 0, 0));
    Cut();
    // A yaw that no wall turn produces, so finding it on an item proves it came from the holder.
    player->SetRotationNow(CVector3D(0, 1.0f, 0));

    CPicture* pOnFloor = HangPicture("over", CVector3D(10, 0, 10));
    pOnFloor->OnDropped(player);
    EXPECT_FALSE(pOnFloor->hanging);
    EXPECT_FLOAT_EQ(pOnFloor->heightOffset, 2.5f);
    // The floor at y 0 plus the offset of 2.5 gives the height; x and z are kept.
    ExpectNear(pOnFloor->position, CVector3D(10, 2.5f, 10));
    ExpectNear(pOnFloor->rotation, CVector3D(0, 1.0f, 0));

    CPicture* pNoFloor = HangPicture("beyond", CVector3D(300, 0, 300));
    pNoFloor->OnDropped(player);
    EXPECT_FALSE(pNoFloor->hanging);
    EXPECT_FLOAT_EQ(pNoFloor->heightOffset, 2.5f);
    // With nothing underneath to rest on, y stays at the 25 of the wall, while the flag, the
    // offset and the turn change as they do over a floor.
    ExpectNear(pNoFloor->position, CVector3D(300, 25, 300));
    ExpectNear(pNoFloor->rotation, CVector3D(0, 1.0f, 0));

    // The extinguisher shares the rule.
    auto* pExtinguisher = Make<CFireExtinguisher>("fireext", "ext", CVector3D(-10, 0, 10));
    pExtinguisher->Update(FRAME);
    pExtinguisher->OnDropped(player);
    ExpectNear(pExtinguisher->position, CVector3D(-10, 2.5f, 10));
    EXPECT_FALSE(pExtinguisher->hanging);
}

TEST_F(WallItems, TheLabFloorsMountedExtinguishersAreGoneAfterTheAmbush)
{
    struct Case
    {
        const char* label;
        const char* floorName;
        int state;
        bool fromFloorFile;
        bool hanging;
        bool gone;
    };
    // An extinguisher goes only when four things hold together: this floor, state 27, placed by
    // the floor file, and still hanging. Apart from "dropped there", which changes two, each
    // surviving row differs from "after it" in just one of them.
    const Case cases[] = {
        {"during the ambush", "floor6.ssd", 26, true, true, false},
        {"after it", "floor6.ssd", 27, true, true, true},
        {"dropped there", "floor6.ssd", 27, false, false, false},
        {"put back on a desk", "floor6.ssd", 27, false, true, false},
        {"taken down", "floor6.ssd", 27, true, false, false},
        {"another floor", "floor5.ssd", 27, true, true, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        floor.name = c.floorName;
        story->m_state = c.state;
        // The counter is raised here, before the position uses it, so the first one is "ext0" at x
        // 10 and the next "ext1" at x 20.
        const std::string name = "ext" + std::to_string(n++);
        auto* pExtinguisher =
            Make<CFireExtinguisher>("fireext", name.c_str(), CVector3D(10.0f * n, 0, 0), 0.5f);
        // Both flags are set before the Update, because that call decides whether the extinguisher
        // is removed.
        pExtinguisher->fromFloorFile = c.fromFloorFile;
        pExtinguisher->hanging = c.hanging;
        pExtinguisher->Update(FRAME);
        EXPECT_EQ(pExtinguisher->killed, c.gone);
        if (c.hanging && !c.gone)
        {
            EXPECT_FLOAT_EQ(pExtinguisher->position.y, 25.0f);
            // The yaw of 0.5 is the last argument given to Make; mounting adds the tilt and keeps
            // it.
            ExpectNear(pExtinguisher->rotation, CVector3D(-1.57f, 0.5f, 0));
        }
    }
}
