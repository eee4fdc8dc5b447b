// The player's followers: at most two, the question and the answer within 80 units, the hint
// for a follower left on another floor, the regroup call and the stray rule.
#include "CharacterTestKit.h"
#include "TestClock.h"
#include "WorldScene.h"

#include "ai/core/AIBase.h"
#include "ai/workers/AIPawn.h"
#include "ai/core/AIBehaviour.h"
#include "ai/workers/Pawn.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/Timer.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "floor/Tile.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// A null text reads as "", because building a std::string from a null pointer is undefined.
std::string Text(const CKvoString& text)
{
    return text.GetText() ? text.GetText() : "";
}

// Gives each test a fresh player on the shared floor and a clock standing at 100. The fixture owns
// the pawns and their behaviours. The world, the team and the controllers only point at them, so
// those links have to be cut before the objects go.
class PlayerTeamTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        player = std::make_unique<CPlayer>();
        player->name = "orrin";
        player->floor = &floor;
        scene.WithPlayer(player.get());
        world->hintText = "";
        // Starting at 100 rather than 0 leaves room for behaviours that began in the past: one
        // followed for 11 units started at 89.
        SetTestClock(100.0f);
    }

    void TearDown() override
    {
        // The pawns delete their controllers; the behaviours are the test's.
        for (auto& pawn : pawns)
            if (pawn->ai)
                pawn->ai->currentBehaviour = nullptr;
        // The camera and the time-line manager are singletons and outlive the test. A target name
        // or a sequence left in them would reach the next test, and the sequence may be a local of
        // a test body that has already returned.
        player.reset();
        CGameCamera::GetInstance()->targetName = "";
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        CharacterTest::TearDown();
    }

    // An office worker with a controller, findable by name, at a point.
    CPawn* MakePawn(const char* name, const char* firstName, const CVector3D& at)
    {
        // Held by pointer, so the address handed out stays good when the vector grows with the
        // next pawn.
        pawns.push_back(std::make_unique<CPawn>());
        CPawn* pawn = pawns.back().get();
        pawn->name = name;
        pawn->firstName = firstName;
        pawn->floor = &floor;
        pawn->health = 100.0f;
        pawn->SetPositionNow(at);
        pawn->ai = new CAIPawn(pawn);
        pawn->ai->Init();
        world->AddEntity(pawn);
        return pawn;
    }

    // Makes the pawn follow since startClock, so the time followed is the test clock minus
    // startClock. The controller gets only a raw pointer, and whoever calls this relies on it
    // being cleared again before the behaviour is destroyed.
    void Follow(CPawn* pawn, float startClock)
    {
        behaviours.push_back(std::make_unique<CAIBehaviour>(EBehaviourType::TeamFollowPlayer));
        pawn->ai->currentBehaviour = behaviours.back().get();
        pawn->ai->behaviourStartTime = startClock;
    }

    std::unique_ptr<CPlayer> player;

    CWorldScene scene;
    std::vector<std::unique_ptr<CPawn>> pawns;
    // Declared last and therefore destroyed first, before the pawns whose controllers point into
    // it. This is why TearDown clears currentBehaviour.
    std::vector<std::unique_ptr<CAIBehaviour>> behaviours;
};
} // namespace

// Lucy's second request comes while a place is still free, so it is refused as a duplicate. Mike's
// comes with both places taken, so it is refused for lack of room. Joining also sets the flag and
// switches the blocker mask, and disbanding has to undo both.
TEST_F(PlayerTeamTest, AtMostTwoFollowersAndNoneTwice)
{
    CPawn* lucy = MakePawn("LUCY", "Lucy", {10, 0, 0});
    CPawn* fred = MakePawn("FRED", "Fred", {20, 0, 0});
    CPawn* mike = MakePawn("MIKE", "Mike", {30, 0, 0});
    EXPECT_TRUE(player->AddTeamMate(lucy));
    EXPECT_FALSE(player->AddTeamMate(lucy));
    EXPECT_TRUE(player->AddTeamMate(fred));
    EXPECT_FALSE(player->AddTeamMate(mike));
    EXPECT_EQ(player->teamMates.GetCount(), 2);
    EXPECT_TRUE(lucy->teamMember);
    EXPECT_EQ(lucy->ai->blockerMask, CTile::FOLLOWER_MASK);
    EXPECT_FALSE(mike->teamMember);

    player->DisbandTeam();
    EXPECT_EQ(player->teamMates.GetCount(), 0);
    EXPECT_FALSE(fred->teamMember);
    EXPECT_EQ(fred->ai->blockerMask, CTile::WORKER_MASK);
}

// Asking and joining are two steps. AskToTeamUp stops the worker, turns the player and the camera
// to him and speaks the question; the membership comes from the callback at the end of that line.
// The test calls the callback by hand instead of waiting for the speech.
TEST_F(PlayerTeamTest, TheAskedWorkerJoinsWhenTheLineEndsAndAnswersOnlyWhenNear)
{
    const std::set<std::string> answers = {"Yeah, let's go!", "  Sure!  ", "Let's go!",
                                           "Let's kick some zombie ass!", "Count on me!"};
    struct STCase
    {
        float distance;
        bool answers;
    };
    // The limit is exclusive: at 79 the worker answers, at exactly 80 he joins in silence.
    for (const STCase& c : {STCase{79.0f, true}, STCase{80.0f, false}})
    {
        SCOPED_TRACE(c.distance);
        player->DisbandTeam();
        CPawn* worker = MakePawn(c.answers ? "NEAR" : "FAR", "Bob", {c.distance, 0, 0});
        // Set moving first, so that the zero speed below can only come from being asked.
        worker->currentSpeed = 50.0f;
        player->AskToTeamUp(worker);
        EXPECT_STREQ(player->teamUpName.GetText(), worker->name.GetText());
        EXPECT_STREQ(CGameCamera::GetInstance()->targetName.GetText(), worker->name.GetText());
        EXPECT_EQ(worker->currentSpeed, 0.0f);
        // The worker stands on the x axis, so the unit direction to him is (1, 0, 0) at either
        // distance.
        EXPECT_EQ(player->heading, CVector3D(1, 0, 0));
        EXPECT_EQ(player->timer, 0.5f);
        EXPECT_TRUE(std::set<std::string>({"Let's team up!", "Come with me!", "Join me!"})
                        .count(Text(player->speech.text)));
        // The question's end.
        IFunctor* onEnd = player->speech.onEnd;
        ASSERT_NE(onEnd, nullptr);
        // Taken off the speech before it runs, because the test deletes it afterwards and the
        // player must not keep a pointer to it.
        player->speech.onEnd = nullptr;
        onEnd->Call();
        delete onEnd;
        EXPECT_TRUE(player->IsTeamMate(worker));
        // The count is 1 when the spoken text is one of the answers and 0 otherwise, so whichever
        // line is picked passes.
        EXPECT_EQ(answers.count(Text(worker->speech.text)), c.answers ? 1u : 0u);
        EXPECT_EQ(player->teamUpName.GetLength(), 0);
        EXPECT_EQ(CGameCamera::GetInstance()->targetName.GetLength(), 0);
    }
}

TEST_F(PlayerTeamTest, AFollowerOnAnotherFloorIsDroppedWithAHintOutsideSequences)
{
    CScenario otherFloor;
    CTimeLine sequence(ETimeLine::Fred);
    struct STCase
    {
        bool inSequence;
        float health;
        const char* hint;
    };
    const STCase cases[] = {
        {false, 100.0f, "Orrin has lost |Lucy|."},
        {false, 0.0f, "|Lucy| is dead."},
        {true, 100.0f, ""},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(c.hint);
        world->hintText = "";
        // A running sequence suppresses the hint but not the removal, as the third case shows with
        // its empty text.
        CTimeLineManager::GetInstance()->SetCurrent(c.inSequence ? &sequence : nullptr);
        CPawn* lucy = MakePawn("LUCY", "Lucy", {10, 0, 0});
        ASSERT_TRUE(player->AddTeamMate(lucy));
        // The first call is the control: with the floors equal it must leave the team alone. Only
        // the change of floor after it makes the second call drop her.
        player->RemoveTeamMatesOnOtherFloors();
        EXPECT_TRUE(player->IsTeamMate(lucy)); // same floor: stays
        lucy->floor = &otherFloor;
        lucy->health = c.health;
        player->RemoveTeamMatesOnOtherFloors();
        EXPECT_FALSE(player->IsTeamMate(lucy));
        EXPECT_FALSE(lucy->teamMember);
        EXPECT_EQ(Text(world->hintText), c.hint);
        if (*c.hint)
        {
            EXPECT_EQ(world->hintDuration, 2.0f);
        }
        // The other floor is a local of this test while the pawn lives until the fixture goes, so
        // she must not keep pointing at it. The pending list is emptied because the next case
        // makes another LUCY.
        lucy->floor = &floor;
        world->pendingEntities.Clear();
    }
}

TEST_F(PlayerTeamTest, DistantFollowersAreDroppedBeforeAFloorChange)
{
    // The limit lies between 199 and 212 units in a straight line. Bob is only 150 away along each
    // axis, so a check made axis by axis would wrongly keep him.
    CPawn* near = MakePawn("NEAR", "Ann", {0, 0, 199});
    CPawn* far = MakePawn("FAR", "Bob", {150, 0, 150}); // 212 away
    player->AddTeamMate(near);
    player->AddTeamMate(far);
    player->DropDistantTeamMates();
    EXPECT_TRUE(player->IsTeamMate(near));
    EXPECT_FALSE(player->IsTeamMate(far));
}

TEST_F(PlayerTeamTest, AFollowerStraysWhenFarAndNotFollowingOrFollowingTooLong)
{
    struct STCase
    {
        float distance;
        bool following;
        float followedFor; // clock units
        bool stray;
    };
    // Being far is needed in every stray case: at 90 even a pawn that follows nobody is fine. At
    // 150 following excuses him for 5 units of time but no longer after 11.
    const STCase cases[] = {
        {150.0f, true, 5.0f, false},
        {150.0f, true, 11.0f, true},
        {150.0f, false, 0.0f, true},
        {90.0f, false, 0.0f, false},
    };
    for (const STCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.distance) + " " + std::to_string(c.followedFor));
        // Without this the earlier pawns would stay in the team, giving their own stray result and
        // soon filling both places.
        player->DisbandTeam();
        CPawn* pawn = MakePawn("PAWN", "Pat", {c.distance, 0, 0});
        player->AddTeamMate(pawn);
        if (c.following)
            Follow(pawn, TestClock() - c.followedFor);
        EXPECT_EQ(player->HasStrayTeamMates(), c.stray);
        pawn->ai->currentBehaviour = nullptr;
        world->pendingEntities.Clear();
    }
}

TEST_F(PlayerTeamTest, RegroupCallsAZombieNearOneFollowerByNameButNeverOneOfTwo)
{
    CBaseEntity zombie;
    zombie.name = "ZOMBIE";
    zombie.kind = EEntityKind::Zombie;
    zombie.health = 100.0f;
    zombie.SetPositionNow(CVector3D(30, 0, 0));
    floor.AddEntity(&zombie);
    CPawn* lucy = MakePawn("LUCY", "Lucy", {300, 0, 0});
    CPawn* fred = MakePawn("FRED", "Fred", {300, 0, 10});
    // Started at 0 with the clock at 100, so a restart by Regroup shows as a start time of 100.
    Follow(lucy, 0.0f);
    player->AddTeamMate(lucy);
    // Collects the different lines heard over 64 calls, since the choice varies from call to call.
    // The time left is zeroed before each call so that the previous line does not count as still
    // being spoken.
    auto lines = [&]
    {
        std::set<std::string> said;
        for (int i = 0; i < 64; ++i)
        {
            player->speech.timeLeft = 0.0f;
            player->Regroup();
            said.insert(Text(player->speech.text));
        }
        return said;
    };
    const std::set<std::string> one = lines();
    EXPECT_TRUE(one.count("Lucy! HELP!"));
    for (const std::string& line : one)
        EXPECT_TRUE(line == "Lucy! HELP!" || line == "A little help here!" ||
                    line == "I could use some help!" || line == " Some assistance! ")
            << line;
    // The following behaviour started again.
    EXPECT_EQ(lucy->ai->behaviourStartTime, TestClock());

    // With a second follower a call by name would single one out, so no line may contain "Lucy"
    // from here on.
    player->AddTeamMate(fred);
    const std::set<std::string> two = lines();
    EXPECT_TRUE(two.count(" Over here! "));
    for (const std::string& line : two)
        EXPECT_EQ(line.find("Lucy"), std::string::npos) << line;

    // Without zombies near: the plain calls.
    zombie.SetPositionNow(CVector3D(60, 0, 0));
    // Moving the zombie from 30 to 60 units takes it out of the range that counts as near. It is a
    // local, so it must leave the floor before the test returns.
    EXPECT_TRUE(lines().count("Stick together!"));
    floor.RemoveEntity(&zombie);
    lucy->ai->currentBehaviour = nullptr;
}

TEST_F(PlayerTeamTest, ARestartFromTheCheckpointBreaksTheTeamUp)
{
    CPawn* lucy = MakePawn("LUCY", "Lucy", {10, 0, 0});
    CPawn* fred = MakePawn("FRED", "Fred", {20, 0, 0});
    ASSERT_TRUE(player->AddTeamMate(lucy));
    ASSERT_TRUE(player->AddTeamMate(fred));
    // The restart must have the same effect as DisbandTeam: an empty list, and for each former
    // member the flag off and the worker mask back.
    world->RestartFromCheckpoint();
    EXPECT_EQ(player->teamMates.GetCount(), 0);
    for (CPawn* pawn : {lucy, fred})
    {
        EXPECT_FALSE(pawn->teamMember) << pawn->name.GetText();
        EXPECT_EQ(pawn->ai->blockerMask, CTile::WORKER_MASK);
    }
}
