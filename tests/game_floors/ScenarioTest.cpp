// The floor: its registry by kind, the update of what is not hidden, and the exterior pieces
// of the storeys below that an activated floor borrows and gives back.
#include "entities/BaseEntity.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Counts the updates it receives, so a test can tell which entities the floor reached. Make
// creates nothing else, which is what makes the static_casts in UpdateSkipsHiddenEntities valid.
class CCountingEntity : public CBaseEntity
{
  public:
    void Update(float dt) override { ++updates; }
    int updates = 0;
};

// The vector owns the entity and the caller gets a plain pointer. That pointer survives later
// calls, because a growing vector moves the unique_ptrs and not the entities. Kind, name and type
// are filled in here, before AddEntity sorts the entity by them.
CBaseEntity* Make(std::vector<std::unique_ptr<CBaseEntity>>& owned, const char* name,
                  EEntityKind kind, const char* type = "")
{
    owned.push_back(std::make_unique<CCountingEntity>());
    CBaseEntity* pEntity = owned.back().get();
    pEntity->name = name;
    pEntity->kind = kind;
    pEntity->typeName = type;
    return pEntity;
}

// The entities a floor owns are made by the test and taken out before the floor goes.
void Forget(CScenario& floor)
{
    // Only the hash of all entities and the borrowed list are emptied; the hashes by kind keep
    // their entries.
    floor.entitiesByName.Clear();
    floor.borrowedPieces.Clear();
}
} // namespace

TEST(Scenario, StartsEmptyWithItsHashSizes)
{
    CScenario floor;
    EXPECT_EQ(floor.floorIndex, -1);
    EXPECT_EQ(floor.name.GetLength(), 0);
    EXPECT_EQ(floor.tiles[0], nullptr);
    // Pins the size of each hash, so changing one in the constructor means changing it here too.
    // All of them are primes, and the largest belongs to the hash that holds every entity.
    EXPECT_EQ(floor.entitiesByName.GetBucketCount(), 1009u);
    EXPECT_EQ(floor.zombiesByName.GetBucketCount(), 101u);
    EXPECT_EQ(floor.pawnsByName.GetBucketCount(), 101u);
    EXPECT_EQ(floor.agentsByName.GetBucketCount(), 53u);
    EXPECT_EQ(floor.flaggedByName.GetBucketCount(), 211u);
    EXPECT_EQ(floor.desksByName.GetBucketCount(), 101u);
    EXPECT_EQ(floor.usableByName.GetBucketCount(), 211u);
    EXPECT_EQ(floor.triggersByName.GetBucketCount(), 101u);
}

TEST(Scenario, EntitiesAreRegisteredOnceByKindAndRemovedFromEveryHash)
{
    // Declared before the floor and so destroyed after it: the entities outlive the floor that
    // points to them. The other tests keep this order as well.
    std::vector<std::unique_ptr<CBaseEntity>> owned;
    CScenario floor;
    CBaseEntity* pZombie = Make(owned, "z", EEntityKind::Zombie);
    // With the flag set, this one entity has to land in three hashes: all entities, zombies and
    // flagged.
    pZombie->registryFlag = true;
    floor.AddEntity(pZombie);
    // The same name again, of another kind: nothing, not even a kind entry.
    CBaseEntity* pTwin = Make(owned, "z", EEntityKind::OfficeWorker);
    // Makes a wrong registration visible: had the twin got past the name check, it would show in
    // usableByName as well as in pawnsByName.
    pTwin->usable = true;
    floor.AddEntity(pTwin);
    EXPECT_EQ(floor.entitiesByName.GetCount(), 1u);
    EXPECT_EQ(floor.entitiesByName.Find("z")->value, pZombie);
    EXPECT_EQ(floor.pawnsByName.GetCount(), 0u);
    EXPECT_EQ(floor.usableByName.GetCount(), 0u);
    EXPECT_EQ(floor.zombiesByName.GetCount(), 1u);
    EXPECT_EQ(floor.flaggedByName.GetCount(), 1u);

    // Of these five only the first counts as a desk. "table" has the wrong type, "Desk2" the wrong
    // case, and the wall has a fitting type but the wrong kind. All five still enter
    // entitiesByName.
    floor.AddEntity(Make(owned, "desk", EEntityKind::DynamicCollision, "desk1"));
    floor.AddEntity(Make(owned, "table", EEntityKind::DynamicCollision, "table"));
    floor.AddEntity(Make(owned, "Desk", EEntityKind::DynamicCollision, "Desk2")); // case counts
    floor.AddEntity(Make(owned, "wall", EEntityKind::Wall, "desk3"));
    floor.AddEntity(Make(owned, "agent", EEntityKind::Agent));
    EXPECT_EQ(floor.desksByName.GetCount(), 1u);
    EXPECT_NE(floor.desksByName.Find("desk"), nullptr);
    EXPECT_EQ(floor.agentsByName.GetCount(), 1u);

    // The twin was never registered: removing it leaves the first one of its name in place.
    floor.RemoveEntity(pTwin);
    EXPECT_EQ(floor.entitiesByName.Find("z")->value, pZombie);
    EXPECT_EQ(floor.zombiesByName.GetCount(), 1u);
    floor.RemoveEntity(pZombie);
    // Index 2 is "desk": the zombie was made first and the twin second.
    floor.RemoveEntity(owned[2].get());
    EXPECT_EQ(floor.entitiesByName.Find("z"), nullptr);
    EXPECT_EQ(floor.zombiesByName.GetCount(), 0u);
    EXPECT_EQ(floor.flaggedByName.GetCount(), 0u);
    EXPECT_EQ(floor.desksByName.GetCount(), 0u);
    // Six names were registered, z and the five after it; without z and desk, four remain.
    EXPECT_EQ(floor.entitiesByName.GetCount(), 4u);
    Forget(floor);
}

TEST(Scenario, UpdateSkipsHiddenEntities)
{
    std::vector<std::unique_ptr<CBaseEntity>> owned;
    CScenario floor;
    CBaseEntity* pShown = Make(owned, "shown", EEntityKind::Plain);
    CBaseEntity* pHidden = Make(owned, "hidden", EEntityKind::Plain);
    pHidden->hidden = true;
    floor.AddEntity(pShown);
    floor.AddEntity(pHidden);
    floor.Update(0.1f);
    floor.Update(0.1f);
    EXPECT_EQ(static_cast<CCountingEntity*>(pShown)->updates, 2);
    EXPECT_EQ(static_cast<CCountingEntity*>(pHidden)->updates, 0);
    Forget(floor);
}

namespace
{
// Four storeys 0 to 3 registered with the world; the test activates storey 3.
class BorrowedPieces : public testing::Test
{
  protected:
    // The world is a singleton and gets pointers to floors that live in this fixture. Each floor
    // needs its index and name first, since the name is the key it is registered under.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
        {
            floors[i].floorIndex = i;
            floors[i].name = ("floor" + std::to_string(i) + ".ssd").c_str();
            world->scenariosByName.Add(floors[i].name.GetText(), &floors[i]);
        }
        story->m_state = 0;
    }
    void TearDown() override
    {
        for (CScenario& floor : floors)
        {
            // Without this the world would keep pointers to floors destroyed with the fixture, and
            // the next test would meet them.
            world->scenariosByName.Remove(floor.name.GetText());
            Forget(floor);
        }
        story->m_state = STORY_STATE_NOTHING_LOADED;
    }

    // Every piece starts at height 0, so its y after a borrow is exactly the offset it was given.
    // The caller chooses z because the wall and floor tests depend on it.
    CBaseEntity* Piece(int storey, const char* name, EEntityKind kind, const char* type, float z)
    {
        CBaseEntity* pPiece = Make(owned, name, kind, type);
        pPiece->floor = &floors[storey];
        pPiece->position.Set(10.0f, 0.0f, z);
        floors[storey].AddEntity(pPiece);
        return pPiece;
    }

    bool Borrowed(const CBaseEntity* pPiece) const
    {
        // The list holds non-const pointers, hence the cast; the piece is only compared, not
        // changed.
        return floors[3].borrowedPieces.Contains(const_cast<CBaseEntity*>(pPiece));
    }

    std::vector<std::unique_ptr<CBaseEntity>> owned;
    CScenario floors[4];
    CGameWorld* world = CGameWorld::GetInstance();
    CGameStateManager* story = CGameStateManager::GetInstance();
};
} // namespace

TEST_F(BorrowedPieces, ExteriorPiecesOfStoreysOneUpToTheOneBelowAreShownLower)
{
    // Differs from pFirst only in its storey and name, so its absence from the list shows that
    // borrowing starts at storey 1.
    CBaseEntity* pBasement = Piece(0, "b", EEntityKind::ExteriorPiece, "facade", 5.0f);
    CBaseEntity* pFirst = Piece(1, "f1", EEntityKind::ExteriorPiece, "facade", 5.0f);
    CBaseEntity* pSecond = Piece(2, "f2", EEntityKind::ExteriorPiece, "facade", 5.0f);
    CBaseEntity* pHidden = Piece(2, "h", EEntityKind::ExteriorPiece, "facade", 5.0f);
    pHidden->hidden = true;
    CBaseEntity* pOwn = Piece(3, "own", EEntityKind::ExteriorPiece, "facade", 5.0f);
    floors[3].Activate();
    EXPECT_FALSE(Borrowed(pBasement));
    EXPECT_TRUE(Borrowed(pFirst));
    EXPECT_TRUE(Borrowed(pSecond));
    EXPECT_FALSE(Borrowed(pHidden));
    EXPECT_FALSE(Borrowed(pOwn));
    // A storey is 56 high. Seen from storey 3, storey 1 lies two below, 2 x 56 = 112, and storey 2
    // one below, 56.
    EXPECT_EQ(pFirst->position.y, -112.0f);
    EXPECT_EQ(pSecond->position.y, -56.0f);
    EXPECT_EQ(pFirst->position.z, 5.0f);

    // Deactivating gives them back at their own height and empties the list.
    floors[3].Deactivate();
    EXPECT_EQ(floors[3].borrowedPieces.GetCount(), 0);
    EXPECT_EQ(pFirst->position.y, 0.0f);
    EXPECT_EQ(pSecond->position.y, 0.0f);
}

TEST_F(BorrowedPieces, ExteriorWallsInFrontAlwaysAndAllDuringTheSiege)
{
    // "ExteriorWall" and "corner_ext2" both count as exterior types, while "wallbig" does not,
    // even at the same z as the front piece.
    CBaseEntity* pFront = Piece(2, "front", EEntityKind::Wall, "ExteriorWall", -10.0f);
    CBaseEntity* pBack = Piece(2, "back", EEntityKind::Wall, "corner_ext2", 10.0f);
    CBaseEntity* pOther = Piece(2, "inner", EEntityKind::Wall, "wallbig", -10.0f);
    struct Case
    {
        int state;
        bool back;
    };
    // The states sit on both edges of the siege: 17 and 34 are its first and last, 16 and 35 just
    // outside it.
    for (const Case c : {Case{16, false}, Case{17, true}, Case{34, true}, Case{35, false}})
    {
        story->m_state = c.state;
        floors[3].Activate();
        EXPECT_TRUE(Borrowed(pFront)) << c.state;
        EXPECT_EQ(Borrowed(pBack), c.back) << c.state;
        EXPECT_FALSE(Borrowed(pOther)) << c.state;
        // Ends the round with an empty list; otherwise a wall borrowed in state 34 could still be
        // found in state 35.
        floors[3].Deactivate();
    }
}

TEST_F(BorrowedPieces, OuterFloorPiecesShowOnlyWhileTheBuildingIsOpen)
{
    // The limit is strict: a piece at exactly -200 is not an outer one, a piece at -200.5 is.
    CBaseEntity* pEdge = Piece(1, "edge", EEntityKind::Floor, "floor1", -200.0f);
    CBaseEntity* pOuter = Piece(1, "outer", EEntityKind::Floor, "floor1", -200.5f);
    story->m_state = 3; // open
    floors[3].Activate();
    EXPECT_FALSE(Borrowed(pEdge));
    EXPECT_TRUE(Borrowed(pOuter));
    floors[3].Deactivate();
    story->m_state = 10; // sealed
    // Checks the premise first. If state 10 were not sealed, the result below would say nothing
    // about sealing.
    ASSERT_TRUE(story->IsBuildingSealed());
    floors[3].Activate();
    EXPECT_FALSE(Borrowed(pOuter));
    floors[3].Deactivate();
}
