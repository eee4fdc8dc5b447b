// The hands: which sub-meshes show for what is held, where an item is put down when there is
// no room, carrying and putting down a character, and throws and releases that stay finite
// inside a zero-length update.
#include "CombatTestKit.h"

#include "entities/AttachableMeshes.h"
#include "entities/CharacterText.h"
#include "story/GameStateManager.h"
#include "floor/Tile.h"

#include <cmath>
#include <set>
#include <string>

namespace
{

// False as soon as one component is infinite or NaN, which is what a division by a zero frame time
// leaves behind.
bool IsFinite(const CVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Adds a tile grid to the combat fixture, since the put-down tests look for free cells and block
// them.
class HeldItemsTest : public CombatTest
{
  protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        floor.BuildTiles();
    }

    // Leaves no free cell to put anything on. Entries of the grid without a tile are null and are
    // skipped; a test can open one cell again by clearing its flag afterwards.
    void BlockEveryCell()
    {
        for (CTile* pTile : floor.tiles)
            if (pTile)
                pTile->blocked = true;
    }
};

// What the hands must look like after taking up an item. The set is exact: a mesh of the table
// that is not in it has to be hidden.
struct HandsCase
{
    const char* item;
    bool defined;
    std::set<std::string> shown;
};

} // namespace

TEST_F(HeldItemsTest, TheHandsShowOnlyTheMeshesOfWhatTheyHold)
{
    // The empty name is an entry of its own, the bare hands with both fists. An unknown name
    // leaves heldWeapon null and hides even the fists.
    const HandsCase cases[] = {
        {"", true, {"fistL", "fistR"}},
        {"chair1", true, {"fistL", "fistR", "chair1"}},
        {"no such item", false, {}},
    };
    CFighter* c = MakeFighter("holder", EEntityKind::OfficeWorker, 0.0f, 0.0f);
    for (const HandsCase& hands : cases)
    {
        SCOPED_TRACE(hands.item);
        // Something else was held before: its meshes must go.
        c->SetHeldItem(CKvoString("chair3"));
        c->SetHeldItem(CKvoString(hands.item));
        EXPECT_EQ(c->heldWeapon != nullptr, hands.defined);
        // Going through the whole table catches a mesh left visible from the earlier item as well
        // as one that fails to appear.
        for (const STAttachableMesh& mesh : ATTACHABLE_MESHES)
            EXPECT_EQ(model.IsMeshVisible(mesh.name), hands.shown.count(mesh.name) == 1)
                << mesh.name;
    }
    c->SetHeldItem(CKvoString("chair1"));
    EXPECT_EQ(c->heldCondition, world->FindWeaponDefinition("chair1")->initialHealth);
}

TEST_F(HeldItemsTest, ACharacterInitialisedHoldsTheBareHandsEntry)
{
    CRecordingModel made;
    // Hidden beforehand, so that finding it visible later proves that Init showed it.
    made.SetMeshVisible("fistL", false);
    CModelDevice device;
    device.model = &made;
    // Declared after the device: the bubble pictures go back to it when the character goes.
    auto c = std::make_unique<CFighter>();
    c->device = &device;
    c->floor = &floor;
    c->Init("pawn_final");
    ASSERT_NE(c->heldWeapon, nullptr);
    EXPECT_STREQ(c->GetHeldItemName(), "");
    EXPECT_TRUE(made.IsMeshVisible("fistL"));
    EXPECT_FALSE(made.IsMeshVisible("chair1"));
    // Init has queued the character in the world; it is taken out before the unique_ptr destroys
    // it, or the world would keep a dangling pointer.
    world->pendingEntities.RemoveFirst(c.get());
    // The model is a local of this test, so the character lets go of it before its own
    // destruction.
    c->model = nullptr;
}

TEST_F(HeldItemsTest, WithEveryCellBlockedAnItemIsPutAtTheOwnPosition)
{
    CFighter* c = MakeFighter("dropper", EEntityKind::OfficeWorker, 40.0f, 24.0f);
    BlockEveryCell();
    // With nothing free the search falls back to the character's own x and z.
    const CVector3D spot = c->FindFreeSpot(2.2f);
    EXPECT_EQ(spot.x, c->position.x);
    EXPECT_EQ(spot.z, c->position.z);

    // One free cell behind: the search goes round until it finds it.
    const CVector3D behind = c->position - c->heading * (c->GetRadius() * 2.0f);
    floor.GetTileAt(behind)->blocked = false;
    const CVector3D found = c->FindFreeSpot(2.2f);
    // Tiles are compared, not coordinates: any point inside the freed cell is a good answer.
    EXPECT_EQ(floor.GetTileAt(found), floor.GetTileAt(behind));
}

TEST_F(HeldItemsTest, ReleasingWhileCarryingPutsTheCarriedCharacterDown)
{
    CFighter* carrier = MakeFighter("carrier", EEntityKind::Player, 40.0f, 24.0f);
    CFighter* carried = MakeFighter("carried", EEntityKind::OfficeWorker, 0.0f, 0.0f);
    carrier->CarryEntity(carried);
    EXPECT_TRUE(carried->isCarried);
    EXPECT_EQ(carrier->carriedCharacter, carried);
    // Blocked only after the pick-up, so that the release alone has to cope with the full floor.
    BlockEveryCell();
    carrier->ReleaseHeldItem(CVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(carried->isCarried);
    EXPECT_EQ(carrier->carriedCharacter, nullptr);
    EXPECT_STREQ(carrier->GetHeldItemName(), "");
    // No cell to put it on: at the carrier's feet.
    EXPECT_EQ(carried->position.x, carrier->position.x);
    EXPECT_EQ(carried->position.z, carrier->position.z);
}

// A strength of 0 is treated like 1, so both throws must give exactly the same force in all three
// components.
TEST_F(HeldItemsTest, ThrowStrengthZeroIsFullStrength)
{
    CVector3D forces[2];
    const float strengths[2] = {0.0f, 1.0f};
    for (int i = 0; i < 2; ++i)
    {
        // Apart, so the second chair does not start inside the first thrower and his chair.
        CFighter* c = MakeFighter(i == 0 ? "thrower0" : "thrower1", EEntityKind::OfficeWorker,
                                  100.0f * float(i), 0.0f);
        // The same frame length for both throwers leaves the strength as the only difference
        // between the throws.
        c->frameTime = FRAME;
        c->SetHeldItem(CKvoString("chair1"));
        c->ThrowHeldItem(strengths[i]);
        CBaseEntity* pItem = LastMade("chair1");
        ASSERT_NE(pItem, nullptr);
        EXPECT_TRUE(pItem->flying);
        forces[i] = pItem->force;
        EXPECT_STREQ(c->GetHeldItemName(), "");
        pItem->typeName = "thrown"; // the next throw's item is found, not this one
    }
    EXPECT_EQ(forces[0].x, forces[1].x);
    EXPECT_EQ(forces[0].y, forces[1].y);
    EXPECT_EQ(forces[0].z, forces[1].z);
}

TEST_F(HeldItemsTest, ThrowsAndReleasesInAZeroLengthUpdateStayFinite)
{
    CFighter* c = MakeFighter("clumsy", EEntityKind::OfficeWorker, 0.0f, 0.0f);
    // A force derived by dividing by this frame time would come out infinite or NaN.
    c->frameTime = 0.0f;
    c->SetHeldItem(CKvoString("chair2"));
    c->ReleaseHeldItem(CVector3D(0.0f, 0.0f, 0.0f));
    CBaseEntity* pReleased = LastMade("chair2");
    ASSERT_NE(pReleased, nullptr);
    EXPECT_TRUE(IsFinite(pReleased->force));
    EXPECT_TRUE(IsFinite(pReleased->position));
    EXPECT_FALSE(pReleased->killed);
    // An item merely let go is no missile: it must not strike anybody as it drops.
    EXPECT_FALSE(pReleased->hitsEntities);

    c->SetHeldItem(CKvoString("chair3"));
    c->ThrowHeldItem(0.5f);
    CBaseEntity* pThrown = LastMade("chair3");
    ASSERT_NE(pThrown, nullptr);
    EXPECT_TRUE(IsFinite(pThrown->force));
    EXPECT_FALSE(pThrown->killed);
}

TEST_F(HeldItemsTest, TheLighterIsNeverReleased)
{
    CFighter* c = MakeFighter("smoker", EEntityKind::OfficeWorker, 0.0f, 0.0f);
    // The definition is built here and handed over directly, without going through SetHeldItem.
    CWeaponDefinition lighter("lighter", "lighter", "", "", "", "");
    c->heldWeapon = &lighter;
    c->ReleaseHeldItem(CVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(c->heldWeapon, &lighter);
    // Keeping the lighter is not enough; no copy of it may appear in the world either.
    EXPECT_EQ(LastMade("lighter"), nullptr);
    // The definition dies with this test body, so the character must not go on pointing at it.
    c->heldWeapon = nullptr;
}

namespace
{
// One item broken in one story state, and whether that starts the countdown.
struct BreakCase
{
    const char* item;
    int storyState;
    bool gameOver; // the destroyed-assets countdown starts
};
} // namespace

TEST_F(HeldItemsTest, BreakingOfficePropertyEarlyInTheStoryStartsTheAssetsGameOver)
{
    // Both item and state decide: chairs, the computer and the picture count in states 0 to 2, a
    // chair in state 3 does not, and a desk plank does not even in state 0.
    const BreakCase cases[] = {
        {"chair1", 0, true},   {"chair3", 2, true},  {"computer1", 1, true},
        {"picture4", 0, true}, {"chair2", 3, false}, {"desk1_plank", 0, false},
    };
    CGameStateManager* story = CGameStateManager::GetInstance();
    // The manager is a singleton shared with other tests, so its state is put back at the end.
    const int savedState = story->m_state;
    CFighter* c = MakeFighter("vandal", EEntityKind::Player, 0.0f, 0.0f);
    for (const BreakCase& k : cases)
    {
        SCOPED_TRACE(std::string(k.item) + " in state " + std::to_string(k.storyState));
        story->m_state = k.storyState;
        // Cleared for each case, or the 1 set by an earlier case would pass for the result of this
        // one.
        story->m_assetsCountdown = 0.0f;
        c->SetHeldItem(CKvoString(k.item));
        ASSERT_STREQ(c->GetHeldItemName(), k.item);
        c->BreakHeldItem();
        EXPECT_EQ(story->m_assetsCountdown, k.gameOver ? 1.0f : 0.0f);
        EXPECT_STREQ(c->GetHeldItemName(), "");
    }
    story->m_state = savedState;
    story->m_assetsCountdown = 0.0f;
}
