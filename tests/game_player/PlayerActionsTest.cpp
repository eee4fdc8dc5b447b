// The player's action set: the base set, then his own rows, each registered once with its
// values; the chains the stealth and impact rows give; and no other character has them.
#include "CharacterTestKit.h"

#include "entities/Action.h"
#include "player/Player.h"
#include "player/PlayerActions.h"

#include <set>

namespace
{
// One expected row, filled by position in brace lists, so the order of these fields is part of
// every push_back below. Four bools stand together at the end; swapping two of them still compiles
// and only shows up as a failed comparison.
struct STExpected
{
    std::string name;
    // Empty means the row chains to nothing; the player then falls back to his default action.
    std::string next;
    bool loop;
    int priority;
    float speed;
    bool locked;
    bool noCollision;
    bool pushable;
    bool keepsHeight;
};

// The empty suffix gives the bare names such as "stealthinit". Each entry yields 5 standing and 11
// low rows, so the five make 80 of the 178. Adding a suffix adds 16 rows and means raising that
// count, and the order here is also the expected registration order.
const char* const STEALTH_SUFFIXES[] = {"", "stick", "plank", "gun", "fireext"};

// Written family by family, apart from the production table, so that a slip in either shows.
std::vector<STExpected> ExpectedPlayerActions()
{
    // The order of the pushes matters as much as the values: the test compares this list index by
    // index with the exported table and with the order in which the model loaded its animations.
    std::vector<STExpected> rows;
    // Story poses are locked and never pushed.
    auto pose = [&](const std::string& n, int priority, bool loop = false,
                    const std::string& next = "", float speed = 0.0f, bool keep = false,
                    bool through = false) {
        rows.push_back({n, next, loop, priority, speed, true, through, false, keep});
    };
    // Carried items' locomotion is pushable and never locked.
    auto held = [&](const std::string& n, int priority, float speed, bool loop = false,
                    const std::string& next = "") {
        rows.push_back({n, next, loop, priority, speed, false, false, true, false});
    };
    // Adds the family for one suffix: relax, walk, walkinit and walkend, then four run rows if
    // there is a run speed. The init rows chain into their loops, so "walkinitgun" leads to
    // "walkgun", while the end rows chain to nothing.
    auto locomotion = [&](const std::string& s, float walk, float walkInit, float walkEnd,
                          float run, float runInit)
    {
        held("relax" + s, 0, 0.0f, true);
        held("walk" + s, 0, walk, true);
        held("walkinit" + s, 1, walkInit, false, "walk" + s);
        held("walkend" + s, 1, walkEnd);
        // Zero stands for a family that cannot run. "lighter" passes it and so gets four rows,
        // where "gun" gets eight.
        if (run == 0.0f)
            return;
        held("run" + s, 0, run, true);
        held("runinit" + s, 1, runInit, false, "run" + s);
        held("runend" + s + "left", 1, 0.2f);
        held("runend" + s + "right", 1, 0.2f);
    };

    pose("catchagentstick", 3);
    pose("awkwardrelax", 1, true);
    pose("picklighter", 1);
    pose("lightdynamite", 2);
    pose("usedetonatorinit", 1, false, "usedetonator");
    pose("usedetonator", 1, true);
    pose("usedetonatorend", 1);
    pose("pickdynamite", 2);
    pose("sleep", 10, true);
    pose("sleepend", 10, false, "worknokey");
    pose("sit", 10, true);
    // The loop variable is a std::string so that n + "init" concatenates; two C strings could not
    // be added.
    for (const std::string n : {"repair", "why"})
    {
        pose(n, 10, true);
        pose(n + "init", 10, false, n);
        pose(n + "end", 10);
    }

    // These three fit neither helper: relaxcarry is neither locked nor pushable, carryinit is
    // locked and passes through, and carryend is locked yet pushable.
    rows.push_back({"relaxcarry", "", true, 0, 0.0f, false, false, false, false});
    rows.push_back({"carryinit", "relaxcarry", false, 3, 0.0f, true, true, false, false});
    rows.push_back({"carryend", "relax", false, 3, 0.0f, true, false, true, false});
    // The remaining names and order match what locomotion would give for "carry", but calling it
    // would add a second relaxcarry, and a pushable one.
    held("walkcarry", 0, 0.25f, true);
    held("walkinitcarry", 1, 0.15f, false, "walkcarry");
    held("walkendcarry", 1, 0.125f);
    held("runcarry", 0, 0.65f, true);
    held("runinitcarry", 1, 0.5f, false, "runcarry");
    held("runendcarryleft", 1, 0.2f);
    held("runendcarryright", 1, 0.2f);

    pose("work", 10, true);
    pose("worknokey", 10, true);
    pose("workend", 10);
    // A chain of four played in turn; the last has no next, so it ends in the default action.
    pose("pulldickhead", 10, false, "pulldickhead2");
    pose("pulldickhead2", 10, false, "pulldickhead3");
    pose("pulldickhead3", 10, false, "pulldickhead4");
    pose("pulldickhead4", 10);
    pose("catchdickheadwastebin", 3, false, "relaxdickhead");
    pose("usedickhead", 3, false, "endusedickhead");
    pose("endusedickhead", 3, false, "relax");

    // Stealth is never pushed, never passes through and keeps to the floor.
    auto stealth = [&](const std::string& n, const std::string& next, bool loop, int priority,
                       float speed, bool locked) {
        rows.push_back({n, next, loop, priority, speed, locked, false, false, false});
    };
    for (const std::string s : STEALTH_SUFFIXES)
    {
        stealth("stealthinit" + s, "stealthrelax" + s, false, 2, 0.0f, true);
        stealth("stealthrelax" + s, "", true, 1, 0.0f, false);
        stealth("stealthleft" + s, "stealthrelax" + s, false, 1, 0.4f, false);
        stealth("stealthright" + s, "stealthrelax" + s, false, 1, 0.4f, false);
        stealth("stealthend" + s, "relax" + s, false, 5, 0.5f, true);
    }
    // A second loop on purpose: all the low rows follow all the standing ones. Merging the two
    // loops would give the same rows in another order and fail the test.
    for (const std::string s : STEALTH_SUFFIXES)
    {
        // The next name is empty for every suffix, so ending low stealth with the gun goes to
        // plain "relax" and not to "relaxgun". The row without a side, further down, does keep the
        // suffix.
        for (const std::string side : {"left", "right"})
            stealth("lowstealthend" + side + s, "", false, 3, 0.5f, true);
        for (const std::string side : {"left", "right"})
            stealth("lowstealthinit" + side + s, "lowstealthrelax" + side + s, false, 3, 0.0f,
                    true);
        // Here right comes before left, the reverse of the two loops above, because the table
        // registers them that way.
        for (const std::string side : {"right", "left"})
            stealth("lowstealthrelax" + side + s, "", true, 2, 0.0f, false);
        for (const std::string side : {"right", "left"})
            stealth("lowstealth" + side + s, "lowstealthrelax" + side + s, false, 1, 0.5f, false);
        stealth("lowstealthend" + s, "relax" + s, false, 2, 0.15f, false);
        // The chain goes to the side named last: left to right ends in "lowstealthrelaxright".
        stealth("lowstealthlefttoright" + s, "lowstealthrelaxright" + s, false, 2, 0.5f, true);
        stealth("lowstealthrighttoleft" + s, "lowstealthrelaxleft" + s, false, 2, 0.5f, true);
    }

    pose("seemstohold", 10, true);
    // The final true is keep, so these moves hold their height, unlike the stealth rows.
    pose("fencejump", 10, false, "stealthrelax", 0.2f, true);
    pose("placeleg", 10, false, "relax", 0.2f, true);
    pose("waittoplaceleg", 10, false, "relaxstick", 0.0f, true);
    pose("climbladderinit", 10, false, "climbladder", 0.0f, true);
    pose("climbladder", 10, true, "relax", 0.0f, true);
    pose("ledgefallinit", 10, false, "ledgefall");
    pose("ledgefall", 10, true);
    pose("ledgefallend", 10);

    locomotion("dickhead", 0.5f, 0.25f, 0.125f, 0.9f, 0.9f);
    locomotion("gun", 0.5f, 0.25f, 0.125f, 0.9f, 0.9f);
    held("attackgun", 2, 0.1f);
    held("shoot", 2, 0.0f);
    held("pickgun", 3, 0.0f);
    held("leavegun", 3, 0.0f, false, "relax");
    held("throwgun", 3, 0.1f, false, "relax");
    locomotion("fireext", 0.4f, 0.1f, 0.1f, 0.8f, 0.7f);
    held("attackwfireext", 2, 0.1f);
    held("attackw2fireext", 2, 0.1f);
    held("pickfireext", 3, 0.0f);
    held("leavefireext", 3, 0.0f, false, "relax");
    held("throwfireext", 3, 0.1f, false, "relax");
    locomotion("lighter", 0.35f, 0.25f, 0.125f, 0.0f, 0.0f);

    // The two trailing flags are keep and through; no other pose sets the second.
    pose("jumptoarnoldinit", 10, false, "jumptoarnold", 0.15f, true, true);
    pose("jumptoarnold", 10, true, "", 0.0f, true, true);
    pose("usemachine", 3);
    for (const std::string n :
         {"impact1front", "impact2front", "impactsoftfront", "impactsoftback"})
        pose(n, 2);
    // Written out because pose would lock it and held would make it pushable, and it is neither.
    rows.push_back({"impactmissile", "run", false, 2, 0.5f, false, false, false, false});
    for (const std::string n : {"panic", "warn", "whoah"})
        pose(n, 1);
    pose("jumptoroof", 10, false, "", 0.0f, true);
    pose("talkcinematic", 1);
    pose("trapped", 1);
    return rows;
}

// The text pointer may be null when there is no next name, and a std::string must not be built
// from null; both forms of "none" become "" to match the expected rows.
std::string NextOf(const CAction* a)
{
    return a->nextName.GetText() ? a->nextName.GetText() : "";
}

class PlayerActionsTest : public CharacterTest
{
  protected:
    // Model and floor are set before CreateActions, which loads the animations through the model.
    // The fixture keeps ownership; the returned pointer is valid until TearDown.
    CPlayer* MakePlayer()
    {
        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        player->model = &model;
        player->floor = &floor;
        player->CreateActions();
        return player.get();
    }

    void TearDown() override
    {
        // A test that never calls MakePlayer leaves this null.
        if (player)
        {
            // The model belongs to the fixture and is only borrowed, so it is detached before the
            // player is destroyed.
            player->model = nullptr;
            player->device = nullptr;
        }
        player.reset();
        CharacterTest::TearDown();
    }

    std::unique_ptr<CPlayer> player;
};
} // namespace

TEST_F(PlayerActionsTest, TheBaseSetThenEveryOwnRowOnceInOrderWithItsValues)
{
    size_t baseCount = 0;
    const STActionRow* base = GetCharacterActionRows(&baseCount);
    CPlayer* p = MakePlayer();
    const std::vector<STExpected> expected = ExpectedPlayerActions();
    ASSERT_EQ(expected.size(), 178u);
    // With this total, finding each of the 178 distinct names below leaves no room for an
    // unexpected extra action.
    ASSERT_EQ(p->actions->actions.GetCount(), baseCount + expected.size());

    std::set<std::string> baseNames;
    std::vector<std::string> order;
    for (size_t i = 0; i < baseCount; ++i)
    {
        baseNames.insert(base[i].name);
        order.push_back(base[i].name);
    }
    std::set<std::string> own;
    for (const STExpected& e : expected)
    {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(own.insert(e.name).second) << "twice";
        EXPECT_EQ(baseNames.count(e.name), 0u) << "also a base name";
        order.push_back(e.name);
        const CAction* a = p->actions->GetAction(e.name.c_str());
        // Must be an ASSERT, since the lines below dereference the action.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(NextOf(a), e.next);
        EXPECT_EQ(a->loop != 0, e.loop);
        EXPECT_EQ(a->priority, e.priority);
        EXPECT_FLOAT_EQ(a->speedFactor, e.speed);
        EXPECT_EQ(a->locked, e.locked);
        EXPECT_EQ(a->noCollision, e.noCollision);
        EXPECT_EQ(a->pushable, e.pushable);
        EXPECT_EQ(a->keepsHeight, e.keepsHeight);
        EXPECT_TRUE(a->moves);
    }
    // The model loads the animations in registration order, each once.
    EXPECT_EQ(model.loaded, order);
    // The exported table is the one registered.
    size_t ownCount = 0;
    const STPlayerActionRow* rows = GetPlayerActionRows(&ownCount);
    // Stops the test on a mismatch, which keeps expected[i] within bounds in the loop.
    ASSERT_EQ(ownCount, expected.size());
    for (size_t i = 0; i < ownCount; ++i)
        EXPECT_EQ(rows[i].action.name, expected[i].name) << i;
    EXPECT_TRUE(p->actions->IsPlaying("relax"));
}

TEST_F(PlayerActionsTest, ChainsOfTheStealthAndImpactRowsWhenPlayed)
{
    CPlayer* p = MakePlayer();
    for (const STExpected& e : ExpectedPlayerActions())
        model.SetAnimationLength(e.name, 10.0f / 30.0f);
    // Each case plays one action to its end and names what must follow, covering chained rows and
    // rows without a next.
    struct STCase
    {
        const char* played;
        const char* then; // the action current once it has ended
    };
    const STCase cases[] = {
        {"stealthinitfireext", "stealthrelaxfireext"},
        {"stealthendfireext", "relaxfireext"},
        {"lowstealthendleft", "relax"}, // no next: the default action
        {"lowstealthendrightgun", "relax"},
        {"lowstealthendleftplank", "relax"},
        {"impactmissile", "run"},
        {"climbladderinit", "climbladder"},
    };
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.played);
        p->actions->PlayAction(k.played, true);
        // Guards against a refused request. Three cases in a row end in "relax", so without this
        // check the second and third would pass on the action left over from the one before.
        ASSERT_TRUE(p->actions->IsPlaying(k.played));
        // Twelve frames have to outlast the clip set above, which is ten frames long at thirty a
        // second.
        PlayFrames(p, 12);
        ASSERT_NE(p->actions->current, nullptr);
        EXPECT_STREQ(p->actions->current->name.GetText(), k.then);
    }
    // Of the impacts only the missile's leaves the player free.
    for (const char* impact :
         {"impact1front", "impact2front", "impactsoftfront", "impactsoftback", "impactmissile"})
        EXPECT_EQ(p->actions->GetAction(impact)->locked, std::string(impact) != "impactmissile")
            << impact;
}

TEST_F(PlayerActionsTest, AnotherCharacterHasNoneOfThem)
{
    CTestCharacter* c = MakeCharacter("worker");
    size_t count = 0;
    const STPlayerActionRow* rows = GetPlayerActionRows(&count);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(c->actions->GetAction(rows[i].action.name), nullptr) << rows[i].action.name;
    // Names one action literally, so the test does not rest on the exported table alone.
    EXPECT_EQ(c->actions->GetAction("stealthinit"), nullptr);
}
