// Finishers: when the player may start one on the zombie in front (difficulty, the victim's
// health, a crowd around it, the coffee boost), the pair it starts, and the starters that
// refuse instead of starting half a pair.
#include "CombatTestKit.h"

#include "ai/agents/Agent.h"
#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"
#include "player/Player.h"
#include "shared/maths/Polygon.h"

namespace
{

// Stages a player holding a chair, and usually a zombie 30 ahead of it, on the same world and
// floor registries. The player is a plain member, while the other characters come from the heap,
// so set-up registers it by hand and tear-down has to take it out again.
class FinisherTest : public CombatTest
{
  protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // Everyone looks along +z: the neck's negated second axis.
        CMatrix4x4 neck;
        neck.Identity();
        neck.m[4] = 0.0f;
        neck.m[5] = 0.0f;
        // The second axis becomes (0, 0, -1), so its negation is +z. The third becomes (0, 1, 0),
        // which together with the untouched first axis keeps the matrix a pure rotation.
        neck.m[6] = -1.0f;
        neck.m[8] = 0.0f;
        neck.m[9] = 1.0f;
        neck.m[10] = 0.0f;
        model.boneMatrix["neck"] = neck;
        // Taken before a test overwrites the world's difficulty, so that TearDown can put it back.
        savedDifficulty = world->options.difficulty;

        player.name = "player";
        player.model = &model;
        player.floor = &floor;
        player.registryFlag = true;
        player.CreateActions();
        player.syncedAction = new CSyncedAction("player");
        player.FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
        player.renderedFacing = player.facing;
        player.position = player.renderedPosition = CVector3D(0.0f, 0.0f, 0.0f);
        player.SetHeldItem(CKvoString("chair1")); // the chair finisher: both stand 35 short
        world->player = &player;
        world->AddEntity(&player);
        floor.AddEntity(&player);
    }

    void TearDown() override
    {
        world->options.difficulty = savedDifficulty;
        // The floor's list is emptied before the polygons are deleted, so it never holds pointers
        // to freed ones.
        floor.polygons.Clear();
        for (CPolygon* p : polygons)
            delete p;
        // Must come before the base tear-down, which deletes every pending entity it does not know
        // as a fighter or character. The player is not on the heap.
        world->pendingEntities.RemoveFirst(&player); // the fixture's own
        CombatTest::TearDown();
        player.model = nullptr;
    }

    // Returns a record to idle by hand. The player's record serves every case in turn, and one
    // left active would fail the next case that expects a refusal.
    static void EndScene(CCharacterEntity* c)
    {
        c->syncedAction->active = false;
        c->syncedAction->partnerName = "";
        c->syncedAction->linkedNames.Clear();
    }

    // A wall across z, 40 wide and high.
    void PlaceWallAcross(float z)
    {
        // A single triangle with its base from x -20 to 20 at y -10 and its apex at y 40. It
        // narrows upward: at y 0 it still reaches 16 to each side of x = 0.
        CPolygon* p = new CPolygon;
        const CVector3D points[3] = {CVector3D(-20.0f, -10.0f, z), CVector3D(20.0f, -10.0f, z),
                                     CVector3D(0.0f, 40.0f, z)};
        p->Set(points, 3);
        polygons.push_back(p);
        floor.polygons.PushBack(p);
        floor.BuildTiles();
        // The tree is cut from the polygon list, so the wall has to be in the list first or the
        // queries would miss it.
        floor.BuildCollisionTree();
    }

    CPlayer player;
    int savedDifficulty = 1;
    std::vector<CPolygon*> polygons;
};

struct FinisherCase
{
    const char* label;
    int difficulty;
    float healthShare; // of the victim's maximum
    bool crowd;        // another zombie beside the victim
    bool boosted;
    // Expected of TryFinisher's result and of both active flags alike, so a half-started pair
    // fails the case.
    bool starts;
};

} // namespace

TEST_F(FinisherTest, DifficultyHealthCrowdAndBoostDecideTheFinisher)
{
    // The boost overrides both other conditions. Without it, a crowd refuses on normal and hard
    // even when the victim is at half health, and hard also wants a lone victim worn down: 37.5 of
    // 50 is enough, 50 is not.
    const FinisherCase cases[] = {
        {"easy, lone zombie", 0, 1.0f, false, false, true},
        {"normal, lone zombie", 1, 1.0f, false, false, true},
        {"hard, fresh zombie", 2, 1.0f, false, false, false},
        {"hard, worn to 75 %", 2, 0.75f, false, false, true},
        {"hard, fresh, boosted", 2, 1.0f, false, true, true},
        {"easy, crowd", 0, 1.0f, true, false, true},
        {"normal, crowd", 1, 1.0f, true, false, false},
        {"normal, worn, crowd", 1, 0.5f, true, false, false},
        {"hard, worn, crowd", 2, 0.5f, true, false, false},
        {"hard, crowd, boosted", 2, 1.0f, true, true, true},
    };
    int n = 0;
    for (const FinisherCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        world->options.difficulty = c.difficulty;
        player.coffeeBoostTime = c.boosted ? 5.0f : 0.0f;
        const std::string name = "zombie" + std::to_string(n++);
        CFighter* victim = MakeFighter(name.c_str(), EEntityKind::Zombie, 0.0f, 30.0f);
        victim->health = c.healthShare * victim->maxHealth;
        // Stands at full health 30 behind the victim on the same line, so the victim stays the
        // nearer of the two.
        CFighter* other =
            c.crowd ? MakeFighter((name + "b").c_str(), EEntityKind::Zombie, 0.0f, 60.0f) : nullptr;
        EXPECT_EQ(player.TryFinisher(), c.starts);
        EXPECT_EQ(player.syncedAction->active, c.starts);
        EXPECT_EQ(victim->syncedAction->active, c.starts);
        if (c.starts)
        {
            EXPECT_EQ(player.syncedAction->partnerName, victim->name);
            EXPECT_EQ(player.syncedAction->actionName, "catchchair");
            EXPECT_EQ(victim->syncedAction->actionName, "catchchair");
            EXPECT_EQ(victim->syncedAction->partnerName, "player");
            // Both meet 35 short of the victim, facing each other.
            EXPECT_NEAR(player.syncedAction->targetPosition.z, -5.0f, 1e-4f);
            // 30 - 35 = -5, the same spot for both records and 5 behind the player, who stands at
            // z 0.
            EXPECT_NEAR(victim->syncedAction->targetPosition.z, -5.0f, 1e-4f);
            EXPECT_NEAR(victim->syncedAction->targetDirection.z, -1.0f, 1e-4f);
            EXPECT_FALSE(victim->syncedAction->moves);
        }
        EndScene(&player);
        // Earlier victims stay registered until tear-down, so they are retired here. Otherwise the
        // third case would still have two old zombies standing at z 30, and a lone victim would no
        // longer be alone.
        victim->killed = victim->hidden = true;
        if (other)
            other->killed = other->hidden = true;
    }
}

TEST_F(FinisherTest, AWallOnTheWayToTheSpotRefusesTheWholePair)
{
    world->options.difficulty = 0;
    CFighter* victim = MakeFighter("zombie", EEntityKind::Zombie, 0.0f, 30.0f);
    PlaceWallAcross(-3.0f); // between the player and the spot 35 short of the victim
    // The next test makes this same call with the same placement and no wall, and there it
    // succeeds, so the wall alone causes the refusal.
    EXPECT_FALSE(player.StartCatchChair(victim));
    EXPECT_FALSE(player.syncedAction->active);
    EXPECT_FALSE(victim->syncedAction->active);
}

TEST_F(FinisherTest, SwitchingAPairRestartsBothOnTheNewAction)
{
    world->options.difficulty = 0;
    CFighter* victim = MakeFighter("zombie", EEntityKind::Zombie, 0.0f, 30.0f);
    ASSERT_TRUE(player.StartCatchChair(victim));
    // Only the victim is told to switch. The player's record must follow, and the partner names
    // checked at the end must survive the change.
    victim->SwitchSyncedAction("zombiecatchfrontwin");
    for (CCharacterEntity* c :
         {static_cast<CCharacterEntity*>(victim), static_cast<CCharacterEntity*>(&player)})
    {
        EXPECT_TRUE(c->syncedAction->active);
        EXPECT_EQ(c->syncedAction->actionName, "zombiecatchfrontwin");
        EXPECT_EQ(c->syncedAction->startFrame, 0);
        EXPECT_FALSE(c->syncedAction->moves);
    }
    EXPECT_EQ(victim->syncedAction->partnerName, "player");
    EXPECT_EQ(player.syncedAction->partnerName, "zombie");
}

TEST_F(FinisherTest, ActivatedCharactersOwnARecordSoAFinisherCanStartOnThem)
{
    world->options.difficulty = 0;
    // Made as the factory makes them: no record until the floor activates them. The fixture's
    // tear-down deletes what it finds pending.
    auto make = [&](CCharacterEntity* c, const char* name, float health)
    {
        PlaceOnFloor(c, name, 0.0f, 30.0f, health);
        return c;
    };
    CCharacterEntity* zombie = make(new CZombie(), "ZOMBIE", 50.0f);
    EXPECT_EQ(zombie->syncedAction, nullptr);
    // On easy with a lone zombie ahead, only the missing record stands in the way: the same call
    // succeeds once Activate has made one.
    EXPECT_FALSE(player.TryFinisher());

    zombie->Activate();
    ASSERT_NE(zombie->syncedAction, nullptr);
    EXPECT_EQ(zombie->syncedAction->ownerName, "ZOMBIE");
    EXPECT_TRUE(player.TryFinisher());
    EXPECT_TRUE(zombie->syncedAction->active);
    EXPECT_EQ(zombie->syncedAction->partnerName, "player");
    // Only the player's side is ended. The zombie's record is still active, so the second Activate
    // has something to reset.
    EndScene(&player);

    // Activating again starts afresh; a dead zombie gets none; workers and agents get theirs.
    zombie->Activate();
    EXPECT_FALSE(zombie->syncedAction->active);
    zombie->killed = zombie->hidden = true;
    // The dead zombie is dead by its health of 0 alone; its killed flag is not set here.
    struct
    {
        CCharacterEntity* character;
        bool record;
    } cases[] = {
        {make(new CZombie(), "DEADZOMBIE", 0.0f), false},
        {make(new CPawn(), "WORKER", 50.0f), true},
        {make(new CAgent(), "AGENT", 50.0f), true},
    };
    for (const auto& c : cases)
    {
        c.character->Activate();
        ASSERT_EQ(c.character->syncedAction != nullptr, c.record) << c.character->name.GetText();
        // The dead zombie has no record to read a name from.
        if (c.record)
        {
            EXPECT_EQ(c.character->syncedAction->ownerName, c.character->name);
        }
        c.character->model = nullptr;
    }
    // The model belongs to the fixture, and the base tear-down detaches it only from its own
    // fighters, so characters made here are detached by hand before they are deleted.
    zombie->model = nullptr;
}
