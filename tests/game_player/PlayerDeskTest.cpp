// Putting a held item on a desk: which desk tile is found ahead and when placing is allowed,
// where the player steps to place it, and what the item set down keeps of the one in the hands.
#include "PlayerTestKit.h"

#include "props/Decor.h"
#include "floor/Tile.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

#include <memory>
#include <string>

// Each test sets the held item, calls one of the player's desk methods directly, then reads back
// the player or the world's pending entities. The fixture lays out one situation: the player in
// the tile centred on x 8, z 8, looking along +z, with a blocked desk tile next to it at x 8, z
// 24. UpdateDeskCell sets the deskCell that placing works from. The last two tests write that
// field themselves, so their results do not depend on the search.
class PlayerDeskTest : public PlayerTest
{
  protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Built only while the world has no entry for chair1, so a table that is already filled is
        // not filled twice.
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
        floor.BuildTiles();
        // Off the tile centre, so that stepping to a tile shows; the desk's tile is ahead.
        player->SetPositionNow(CVector3D(10.0f, 0.0f, 6.0f));
        player->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
        player->SetRotationNow(CVector3D(0.0f, 0.0f, 0.0f));
        deskTile = floor.GetTileAt(CVector3D(8.0f, 0.0f, 24.0f));
        desk = Object("desk", "desk1", EEntityKind::DynamicCollision);
        // The tile gets a plain pointer and the fixture keeps ownership, so TearDown must empty
        // the occupants before the desk is freed.
        deskTile->occupants.PushBack(desk.get());
        deskTile->blocked = true;
    }
    void TearDown() override
    {
        for (CTile* pTile : floor.tiles)
            if (pTile)
                pTile->occupants.Clear();
        // The pointers are copied out and the list cleared before anything is deleted, so the
        // world never holds a freed entity.
        std::vector<CBaseEntity*> made;
        for (auto* pNode = world->pendingEntities.GetHead(); pNode; pNode = pNode->next)
            made.push_back(pNode->value);
        world->pendingEntities.Clear();
        for (CBaseEntity* pMade : made)
            delete pMade;
        PlayerTest::TearDown();
    }

    static std::unique_ptr<CBaseEntity> Object(const char* name, const char* type, EEntityKind kind)
    {
        auto object = std::make_unique<CBaseEntity>();
        object->name = name;
        object->typeName = type;
        object->kind = kind;
        return object;
    }
    void Play(const char* name) { player->actions->SetAction(player->actions->GetAction(name)); }

    CTile* deskTile = nullptr;
    std::unique_ptr<CBaseEntity> desk;
};

TEST_F(PlayerDeskTest, TheDeskAheadIsFoundAndPlacingNeedsItsTileFree)
{
    struct STCase
    {
        const char* what;
        const char* held;
        bool somethingOnIt, tileBlocked;
        const char* action;
        bool found, mayPlace;
    };
    const STCase cases[] = {
        {"a desk alone", "computer1", false, true, "relax", true, true},
        {"a desk with a cup on it", "computer1", true, true, "relax", true, false},
        {"an item not for desks", "chair1", false, true, "relax", false, false},
        {"the tile ahead not blocked", "computer1", false, false, "relax", false, false},
    };
    auto cup = Object("cup", "cup", EEntityKind::Plain);
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        player->SetHeldItem(CKvoString(c.held));
        deskTile->blocked = c.tileBlocked;
        if (c.somethingOnIt)
            deskTile->occupants.PushBack(cup.get());
        Play(c.action);
        // Both results are reset so that a value left by the previous case cannot pass for this
        // one's.
        player->deskCell = nullptr;
        player->mayPlace = false;
        player->UpdateDeskCell();
        EXPECT_EQ(player->deskCell, c.found ? deskTile : nullptr);
        EXPECT_EQ(player->mayPlace, c.mayPlace);
        // Runs in every case, also where the cup was not added. The cup is local to this test, so
        // the tile must not keep its pointer.
        deskTile->occupants.Remove(cup.get());
    }
    // While the item is being placed the desk cell is kept.
    deskTile->blocked = true;
    player->SetHeldItem(CKvoString("computer1"));
    player->deskCell = deskTile;
    Play("place");
    // A new search would now find nothing, as in the unblocked case above, so a cell that is still
    // set shows the old one was kept.
    deskTile->blocked = false;
    player->UpdateDeskCell();
    EXPECT_EQ(player->deskCell, deskTile);
}

TEST_F(PlayerDeskTest, PlacingStepsToTheNearestFreeTileOrStaysWhenEveryTileIsTaken)
{
    player->SetHeldItem(CKvoString("computer1"));
    player->deskCell = deskTile;
    // Every tile round the desk taken: "place" plays where he stands.
    for (float dx : {-16.0f, 0.0f, 16.0f})
        for (float dz : {-16.0f, 0.0f, 16.0f})
            floor.GetTileAt(deskTile->centre + CVector3D(dx, 0.0f, dz))->blocked = true;
    Play("relax");
    player->PlaceHeldItem();
    EXPECT_STREQ(CurrentAction(), "place");
    EXPECT_EQ(player->position.x, 10.0f);
    EXPECT_EQ(player->position.z, 6.0f);

    // Two free: the one nearest to both him and the desk, facing the desk.
    floor.GetTileAt(CVector3D(8.0f, 0.0f, 8.0f))->blocked = false;
    floor.GetTileAt(CVector3D(24.0f, 0.0f, 8.0f))->blocked = false;
    // Leaves the "place" action of the first call, so the check below can only pass if the second
    // call starts it again.
    Play("relax");
    player->PlaceHeldItem();
    EXPECT_STREQ(CurrentAction(), "place");
    // From the player at (10, 6) the tile at (8, 8) is about 2.8 away and the one at (24, 8) about
    // 14.1; from the desk they are 16 and about 22.6. The same tile wins on both distances.
    EXPECT_EQ(player->position.x, 8.0f);
    EXPECT_EQ(player->position.z, 8.0f);
    EXPECT_NEAR(player->moveInput.z, 1.0f, 1e-5f);
}

TEST_F(PlayerDeskTest, AnItemSetDownKeepsItsConditionAndAnExtinguisherItsFoam)
{
    CWeaponDefinition* pExtinguisher = world->FindWeaponDefinition("fireext");
    ASSERT_NE(pExtinguisher, nullptr);
    const bool wasPlaceable = pExtinguisher->deskPlaceable;
    // The definition belongs to the world's table, so the old value is put back right after the
    // call, before an ASSERT can end the test early.
    pExtinguisher->deskPlaceable = true;
    player->SetHeldItem(CKvoString("fireext"));
    player->heldCondition = 15.0f;
    player->heldCharge = 0.3f;
    player->deskCell = deskTile;
    player->PutHeldItemOnDesk();
    pExtinguisher->deskPlaceable = wasPlaceable;

    CBaseEntity* pPlaced = nullptr;
    for (auto* pNode = world->pendingEntities.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value->typeName == "fireext")
            pPlaced = pNode->value;
    ASSERT_NE(pPlaced, nullptr);
    // The type name alone is not enough: the charge is a member of the extinguisher class, so the
    // placed entity must really be one.
    auto* pPlacedExtinguisher = dynamic_cast<CFireExtinguisher*>(pPlaced);
    ASSERT_NE(pPlacedExtinguisher, nullptr);
    ASSERT_TRUE(pPlacedExtinguisher->charge.has_value());
    EXPECT_FLOAT_EQ(*pPlacedExtinguisher->charge, 0.3f);
    EXPECT_FALSE(pPlacedExtinguisher->hanging) << "it would rise to the wall's height";
    EXPECT_FLOAT_EQ(pPlaced->health, 15.0f);
    EXPECT_EQ(pPlaced->position.x, deskTile->centre.x);
    EXPECT_EQ(pPlaced->position.z, deskTile->centre.z);
    EXPECT_STREQ(player->GetHeldItemName(), "");
}
