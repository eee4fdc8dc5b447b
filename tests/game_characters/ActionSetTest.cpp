// The character action set and its frame events: every registered row, the melee windows
// frame by frame, picks, struggles, escapes, the bleeding of a failed catch, and what throws,
// leaves, catches and impacts let go of.
#include "ActionSetExpectations.h"
#include "CharacterTestKit.h"

#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "supply/EntityPool.h"
#include "player/GameCamera.h"

#include <cmath>
#include <set>
#include <vector>

// Adds to the common character fixture the clean-up of entities that the tests cause to be made.
class ActionSetTest : public CharacterTest
{
  protected:
    // The loose items the hands let go of were made by the factory and are the test's to free.
    void TearDown() override
    {
        // The items are collected first and removed in a second loop, so the list is not changed
        // while it is being walked.
        std::vector<CBaseEntity*> made;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        {
            bool bCharacter = false;
            // Characters can be in the pending list too, but the fixture's own pointers hold them;
            // deleting one here would free it twice.
            for (auto& c : characters)
                bCharacter = bCharacter || p->value == c.get();
            if (!bCharacter)
                made.push_back(p->value);
        }
        for (CBaseEntity* pItem : made)
        {
            // Taken off the list before the delete, so the world never holds a pointer to a freed
            // item.
            world->pendingEntities.RemoveFirst(pItem);
            delete pItem;
        }
        // The base class goes last because the loops above still use its world and characters.
        CharacterTest::TearDown();
    }
};

TEST_F(ActionSetTest, EveryRowIsRegisteredOnceInOrderWithItsValues)
{
    CTestCharacter* c = MakeCharacter("worker");
    const std::vector<STExpectedAction> expected = ExpectedCharacterActions();
    // Equal counts, every expected name found and no name twice together prove that nothing is
    // missing, extra or repeated.
    ASSERT_EQ(c->actions->actions.GetCount(), expected.size());
    std::vector<std::string> names;
    std::set<std::string> unique;
    for (const STExpectedAction& e : expected)
    {
        SCOPED_TRACE(e.name);
        names.push_back(e.name);
        unique.insert(e.name);
        const CAction* a = c->actions->GetAction(e.name.c_str());
        ASSERT_NE(a, nullptr);
        // GetText may give null for an empty name, and a std::string must not be built from null.
        EXPECT_EQ(std::string(a->nextName.GetText() ? a->nextName.GetText() : ""), e.next);
        EXPECT_EQ(a->loop != 0, e.loop);
        EXPECT_EQ(a->priority, e.priority);
        EXPECT_FLOAT_EQ(a->speedFactor, e.speed);
        EXPECT_EQ(a->locked, e.locked);
        EXPECT_EQ(a->noCollision, e.noCollision);
        EXPECT_EQ(a->pushable, e.pushable);
        // True for every row, so the expectation table has no column for it.
        EXPECT_TRUE(a->moves);
    }
    EXPECT_EQ(unique.size(), expected.size());
    // The model loads the animations in the order the actions are added.
    EXPECT_EQ(model.loaded, names);
    EXPECT_TRUE(c->actions->defaultName == "relax");
    ASSERT_NE(c->actions->current, nullptr);
    EXPECT_TRUE(c->actions->current->name == "relax");
}

namespace
{
// The frames of one attack at which something is on or off. Both ends of each window are included.
struct STWindowRow
{
    const char* action;
    int strikeFirst, strikeLast;
    int trailFirst, trailLast;
    // canMove is false in [0, noMoveEarly] (when >= 0) and from noMoveFrom on (when >= 0).
    int noMoveEarly, noMoveFrom;
    // canSteer is false in [noSteerFirst, noSteerLast] (last -1: to the end).
    int noSteerFirst, noSteerLast;
    int finisherLast; // finisher tries on 0..finisherLast; -1: none
};

// As the first frame it switches a window off. As the last frame it also leaves the window empty,
// since no frame from 0 up is at or below -1.
constexpr int NONE = -1;
// Lies far beyond frame 30, the last one tried, and so serves as the end of a window that stays
// open.
constexpr int OPEN = 1000;

// Reading the attackd row: it strikes on frames 16 to 20, shows the trail on 10 to 20, blocks
// moving on 0 to 4 and again from 20, blocks steering from 20 on, and tries the finisher on 0 to
// 9.
const STWindowRow WINDOWS[] = {
    {"attackw", 4, 8, 3, 8, NONE, NONE, 0, 3, NONE},
    {"attackw2", 2, 6, 2, 6, NONE, NONE, 0, 11, NONE},
    {"attackd", 16, 20, 10, 20, 4, 20, 20, OPEN, 9},
    {"attackwstick", 3, 8, 3, 8, NONE, NONE, 0, 3, NONE},
    {"attackw2stick", 2, 6, 2, 6, NONE, NONE, 0, 11, NONE},
    {"attackdstick", 16, 20, 10, 20, 4, 20, 20, OPEN, 9},
    {"attackdstick3", 16, 20, 10, 20, 2, 20, 20, OPEN, 9},
    {"attackdstick4", 16, 20, 10, 20, NONE, 20, 20, OPEN, 9},
    {"attackwplank", 4, 8, 5, 10, NONE, NONE, 4, OPEN, NONE},
    {"attackw2plank", 2, 6, 2, 8, NONE, NONE, NONE, NONE, NONE},
    {"attackdplank", 14, 19, 10, 18, 4, 17, 11, OPEN, 9},
    {"attackdplank2", 16, 19, 10, 18, 4, 17, 11, OPEN, 9},
    {"attackwchair", 4, 11, 5, 10, NONE, NONE, 4, OPEN, NONE},
    {"attackw2chair", 3, 8, 4, 9, NONE, NONE, NONE, NONE, NONE},
    {"attackdchair", 12, 15, 7, 12, 6, 17, 8, OPEN, 7},
    {"attackwwastebin", 4, 8, 5, 10, NONE, NONE, 4, OPEN, NONE},
    {"attackw2wastebin", 2, 6, 2, 8, NONE, NONE, NONE, NONE, NONE},
    {"attackdwastebin", 12, 15, 7, 12, 6, 17, 8, OPEN, 7},
    {"attackwpicture", 5, 9, 5, 10, NONE, NONE, 4, OPEN, NONE},
    {"attackw2picture", 4, 8, 4, 9, NONE, NONE, NONE, NONE, NONE},
    {"attackdpicture", 15, 18, 7, 12, NONE, NONE, 8, OPEN, 9},
};

// Tells whether f lies in the window, both ends included; a window whose first frame is NONE holds
// no frame.
bool In(int f, int first, int last)
{
    return first != NONE && f >= first && f <= last;
}
} // namespace

TEST_F(ActionSetTest, MeleeWindowsSetTheFrameFlagsStrikesAndFinishers)
{
    CTestCharacter* c = MakeCharacter("fighter");
    for (const STWindowRow& w : WINDOWS)
    {
        int strikes = 0, finishers = 0;
        // Frame 30 lies past the last strike and trail frame of every row, so the closing edge of
        // each of those windows is tested as well.
        for (int f = 0; f <= 30; ++f)
        {
            SCOPED_TRACE(std::string(w.action) + " frame " + std::to_string(f));
            // Only the counters are reset. The flags are left as the previous frame set them, so
            // OnActionFrame has to set them anew each time for the checks below to hold.
            c->strikes = c->finisherTries = 0;
            c->OnActionFrame(w.action, f);
            EXPECT_EQ(c->strikes, In(f, w.strikeFirst, w.strikeLast) ? 1 : 0);
            EXPECT_EQ(c->trailActive, In(f, w.trailFirst, w.trailLast));
            // Moving can be blocked in two separate stretches, at the start and towards the end.
            // For attackd, frame 4 is blocked, 5 to 19 are free and 20 is blocked again.
            const bool noMove = In(f, 0, w.noMoveEarly) || In(f, w.noMoveFrom, OPEN);
            EXPECT_EQ(c->canMove, !noMove);
            EXPECT_EQ(c->canSteer, !In(f, w.noSteerFirst, w.noSteerLast));
            EXPECT_EQ(c->finisherTries, In(f, 0, w.finisherLast) ? 1 : 0);
            strikes += c->strikes;
            finishers += c->finisherTries;
        }
        if (std::string(w.action) == "attackw")
        {
            // Frames 4 to 8 with both ends counted; a window off by one frame would give 4 or 6.
            EXPECT_EQ(strikes, 5);
        }
        if (std::string(w.action) == "attackd")
        {
            // One try on each of the frames 0 to 9.
            EXPECT_EQ(finishers, 10);
        }
    }
    // A frame of another action sets the flags back.
    c->OnActionFrame("attackd", 25);
    // Makes sure that the flag really is down first; otherwise the checks after the walk frame
    // would prove nothing.
    ASSERT_FALSE(c->canMove);
    c->OnActionFrame("walk", 3);
    EXPECT_TRUE(c->canMove);
    EXPECT_TRUE(c->canSteer);
    EXPECT_FALSE(c->trailActive);
}

TEST_F(ActionSetTest, FinisherCatchesShowTheTrailFromTheirFrame)
{
    CTestCharacter* c = MakeCharacter("fighter");
    struct STCase
    {
        const char* action;
        int from;
    };
    const STCase cases[] = {{"catchstick1", 10},
                            {"catchstick2_2", 10},
                            {"catchplank2", 10},
                            {"catchwastebin", 10},
                            {"catchchair", 5}};
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.action);
        // The frame just before the start and the start itself pin the edge exactly.
        c->OnActionFrame(k.action, k.from - 1);
        EXPECT_FALSE(c->trailActive);
        c->OnActionFrame(k.action, k.from);
        EXPECT_TRUE(c->trailActive);
    }
    // Frame 12 is later than every start in the table, yet this catch shows no trail, and the flag
    // left on by the last case goes off.
    c->OnActionFrame("zombiecatchbackchair", 12);
    EXPECT_FALSE(c->trailActive);
}

TEST_F(ActionSetTest, PicksTakeTheTargetFromFrameFiveOnlyWithATargetName)
{
    CTestCharacter* c = MakeCharacter("picker");
    // Frame 8 is late enough to take something, so only the missing target name can hold the pick
    // back.
    c->OnActionFrame("pickstick", 8);
    EXPECT_EQ(c->pickUps, 0); // nothing targeted: nothing taken
    c->useTargetName = "chair1";
    c->OnActionFrame("pickstick", 4);
    EXPECT_EQ(c->pickUps, 0);
    c->OnActionFrame("pickstick", 5);
    EXPECT_EQ(c->pickUps, 1);
    // The target name is still set and frame 9 is late enough, but these two picks do not take the
    // target in this way.
    c->OnActionFrame("pickdynamite", 9);
    c->OnActionFrame("picklighter", 9);
    EXPECT_EQ(c->pickUps, 1);
}

// Each case checks the frame before the decision and the decision frame itself, where an undecided
// struggle sends both partners back to the same point of the animation.
TEST_F(ActionSetTest, UndecidedStrugglesLoopThePairBackToTheLoopFrame)
{
    CTestCharacter* victim = MakeCharacter("victim");
    CTestCharacter* zombie = MakeCharacter("zombie");
    victim->syncedAction = new CSyncedAction("victim");
    struct STCase
    {
        const char* action;
        int decision;
        int loop;
    };
    const STCase cases[] = {{"zombiecatchfront", 44, 15}, {"zombiecatchfront2", 51, 15},
                            {"zombiecatchback", 51, 12},  {"zombiecatchbackchair", 51, 12},
                            {"zombiecatchfloor", 44, 19}, {"zombiecatchdickhead", 44, 20}};
    // Zero stands for a struggle neither won nor lost, the only result for which the pair loops.
    victim->struggleResult = 0;
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.action);
        // Ends the scene of the previous case before the next one is set up on the same object.
        victim->syncedAction->SetActive(false, false);
        victim->syncedAction->Set("zombie", k.action, CVector3D(), CVector3D(0, 0, 1), 0, 0, false,
                                  false, 0);
        victim->syncedAction->SetActive(true, false);
        // The partner's action is started by hand, so that it has a current action whose time can
        // be set back.
        zombie->actions->PlayAction(k.action, true);
        ASSERT_TRUE(victim->syncedAction->active);

        victim->OnActionFrame(k.action, k.decision - 1);
        EXPECT_NEAR(victim->actions->current->elapsed, 0.0f, 1e-6f); // not decided yet
        victim->OnActionFrame(k.action, k.decision);
        // Loop frames are turned into seconds at 30 frames a second: frame 15 gives 0.5 s. Both
        // partners must get the same time or their animations would drift apart.
        EXPECT_FLOAT_EQ(victim->actions->current->elapsed, k.loop / 30.0f);
        EXPECT_FLOAT_EQ(zombie->actions->current->elapsed, k.loop / 30.0f);
    }
}

TEST_F(ActionSetTest, AFailedFrontCatchBleedsOnFramesTenFifteenTwentyAndTwentyFive)
{
    CTestCharacter* c = MakeCharacter("orrin");
    c->kind = EEntityKind::Player; // the player's bleeding shakes the camera
    model.inFrustum = true;
    CGameCamera* camera = CGameCamera::GetInstance();
    std::vector<int> bled;
    for (int f = 1; f <= 40; ++f)
    {
        // Cleared before each frame, so a positive time afterwards can only come from this frame.
        camera->shakeTime = 0.0f;
        c->OnActionFrame("zombiecatchfrontfail", f);
        if (camera->shakeTime > 0.0f)
        {
            bled.push_back(f);
            EXPECT_FLOAT_EQ(camera->shakeAmplitude, 3.0f);
            EXPECT_FLOAT_EQ(camera->shakeTime, 0.15f);
        }
    }
    EXPECT_EQ(bled, (std::vector<int>{10, 15, 20, 25}));

    bled.clear();
    for (int f = 1; f <= 40; ++f)
    {
        camera->shakeTime = 0.0f;
        c->OnActionFrame("zombiecatchfloorfail", f);
        if (camera->shakeTime > 0.0f)
            bled.push_back(f);
    }
    // The floor catch bleeds four times at the same spacing of five frames, but starts ten frames
    // later.
    EXPECT_EQ(bled, (std::vector<int>{20, 25, 30, 35}));
}

TEST_F(ActionSetTest, AFailedFrontCatchEndsInDeathPoseOneWithTenSplatsRoundTheHead)
{
    // Splats need a player in the world and their pool; the floor has no polygon, so they lie
    // at height 0, lifted by 0.1.
    CPlayer player;
    world->player = &player;
    CEntityPool pool(16);
    pool.FillFloorSplats(&game.device);
    // Kept so that it can be put back, since the test's own pool lives only as long as this
    // function.
    CEntityPool* pWorldsPool = world->floorSplatPool; // the world's own, given back at the end
    world->floorSplatPool = &pool;
    CMatrix4x4 head;
    head.Identity();
    // The head's x and z give the middle of the splats. Its height of 30 must not show in them,
    // because they lie on the floor.
    head.SetTranslation(CVector3D(40.0f, 30.0f, -20.0f), false);
    model.boneMatrix["head"] = head;

    CTestCharacter* c = MakeCharacter("victim");
    c->actions->PlayAction("zombiecatchfrontfail", true);
    // The limit of 200 frames ends the loop even if the action never changes, and the check after
    // it then reports the failure.
    for (int frame = 0; frame < 200 && c->actions->current->name == "zombiecatchfrontfail"; ++frame)
        PlayFrames(c, 1);
    EXPECT_TRUE(c->actions->current->name == "deathpose1");

    std::vector<CBaseEntity*> splats;
    for (auto* pNode = pool.inUse.GetHead(); pNode; pNode = pNode->next)
        splats.push_back(pNode->value);
    EXPECT_EQ(splats.size(), 10u);
    std::set<std::pair<float, float>> places;
    for (const CBaseEntity* pSplat : splats)
    {
        EXPECT_FLOAT_EQ(pSplat->position.y, 0.1f);
        EXPECT_LE(std::fabs(pSplat->position.x - 40.0f), 10.0f);
        // The head is at z = -20, so adding 20 gives the distance from it.
        EXPECT_LE(std::fabs(pSplat->position.z + 20.0f), 10.0f);
        places.insert({pSplat->position.x, pSplat->position.z});
    }
    // The set drops equal places, so two splats on the same spot would make it smaller than the
    // list.
    EXPECT_EQ(places.size(), splats.size()); // scattered, not stacked

    // The pool and the player are locals of this test; the world has to let go of both before they
    // are destroyed.
    world->floorSplatPool = pWorldsPool;
    world->player = nullptr;
    pool.DeleteEntities();
}

TEST_F(ActionSetTest, TheBackEscapeBlocksSteeringOnEveryFrame)
{
    CTestCharacter* c = MakeCharacter("victim");
    for (int f = 0; f <= 20; ++f)
    {
        c->OnActionFrame("zombiecatchbackwin", f);
        EXPECT_FALSE(c->canSteer) << f;
        // Moving stays allowed, so the two flags are shown to be set independently.
        EXPECT_TRUE(c->canMove) << f;
    }
}

TEST_F(ActionSetTest, LeavingACatchEndsTheSceneAndAttacksStartFreshFlags)
{
    CTestCharacter* victim = MakeCharacter("victim");
    // The scene refers to its partner by name, so a character called "zombie" has to exist.
    MakeCharacter("zombie");
    victim->syncedAction = new CSyncedAction("victim");
    victim->syncedAction->Set("zombie", "zombiecatchfront", CVector3D(), CVector3D(0, 0, 1), 0, 0,
                              false, false, 0);
    victim->syncedAction->SetActive(true, false);
    ASSERT_TRUE(victim->syncedAction->active);

    // Going from one catch action to another keeps the scene; only the change to "relax" ends it
    // and clears the partner and the linked names.
    victim->OnActionChanged("zombiecatchfront", "zombiecatchfrontwin");
    EXPECT_TRUE(victim->syncedAction->active); // still a catch
    victim->OnActionChanged("zombiecatchfrontwin", "relax");
    EXPECT_FALSE(victim->syncedAction->active);
    EXPECT_EQ(victim->syncedAction->partnerName.GetLength(), 0);
    EXPECT_EQ(victim->syncedAction->linkedNames.GetCount(), 0);

    // Both flags are lowered by hand, so they can be up again only if the change to the attack
    // raised them.
    victim->canMove = victim->canSteer = false;
    victim->OnActionChanged("relax", "attackw");
    EXPECT_TRUE(victim->canMove);
    EXPECT_TRUE(victim->canSteer);
}

// Each action has its own release frame: throwstick lets go on 7, leavestick already on 4.
TEST_F(ActionSetTest, ThrowsAndLeavesEmptyTheHandsFromTheirFrame)
{
    CTestCharacter* c = MakeCharacter("thrower");
    struct STCase
    {
        const char* action;
        int from;
    };
    const STCase cases[] = {{"throwstick", 7},    {"throwplank", 8},    {"throwchair", 8},
                            {"throwwastebin", 8}, {"throwpicture", 8},  {"throwdrink", 7},
                            {"leavestick", 4},    {"leaveplank", 7},    {"leavechair", 7},
                            {"leavedrink", 7},    {"leavewastebin", 7}, {"leavepicture", 7}};
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.action);
        // The same chair is held for every action, even the stick and plank ones: the release
        // depends on the action and its frame, not on the kind of item.
        c->SetHeldItem("chair1");
        c->OnActionFrame(k.action, k.from - 1);
        EXPECT_STREQ(c->GetHeldItemName(), "chair1");
        c->OnActionFrame(k.action, k.from);
        EXPECT_STREQ(c->GetHeldItemName(), "");
        c->OnActionFrame(k.action, k.from + 1); // nothing left to let go of
        EXPECT_STREQ(c->GetHeldItemName(), "");
    }
}

// Whether the hands open depends on both the action and the item. The front catch drops a chair, a
// wastebin, a computer or a picture but keeps a plank, the back catch keeps the chair, and the
// impact and zombiecatchdickhead drop even the plank.
TEST_F(ActionSetTest, CatchesAndImpactsLetGoOnFrameFourOfWhatTheyMay)
{
    CTestCharacter* c = MakeCharacter("victim");
    struct STCase
    {
        const char* action;
        const char* held;
        bool released;
    };
    const STCase cases[] = {
        {"zombiecatchfront", "chair1", true},       {"zombiecatchfront2", "wastebin", true},
        {"zombiecatchfloor", "computer1", true},    {"zombiecatchfront", "picture3", true},
        {"zombiecatchfront", "desk1_plank", false}, {"zombiecatchback", "chair1", false},
        {"impact1front", "desk1_plank", true},      {"zombiecatchdickhead", "desk1_plank", true},
    };
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(std::string(k.action) + " " + k.held);
        c->SetHeldItem(k.held);
        // Confirms that the item was really taken, so an empty hand later means a release.
        ASSERT_STREQ(c->GetHeldItemName(), k.held);
        c->OnActionFrame(k.action, 3);
        EXPECT_STREQ(c->GetHeldItemName(), k.held);
        c->OnActionFrame(k.action, 4);
        EXPECT_STREQ(c->GetHeldItemName(), k.released ? "" : k.held);
        // Cases that keep their item would otherwise carry it into the next one.
        c->SetHeldItem("");
    }
}
