// The story calls the AI and the props make: the sequences made by type, the floor changes of
// the stairs and the lift, and the story manager's gates and game overs.
#include "AiTestFixture.h"
#include "TestClock.h"

#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "story/sequences/TimeLineBlockWindow.h"
#include "story/sequences/TimeLineBuildingExplodes.h"
#include "story/sequences/TimeLineChangeLevel.h"
#include "story/sequences/TimeLineChangeLevelInLift.h"
#include "story/sequences/TimeLineConvinceBrad.h"
#include "story/sequences/TimeLineDickToLift.h"
#include "story/sequences/TimeLineFinal.h"
#include "story/sequences/TimeLineHelicopterArnold.h"
#include "story/sequences/TimeLineHelicopterHit.h"
#include "story/sequences/TimeLineOrrinWarnsDick.h"

namespace
{
// The tests call the story and timeline managers directly, without running frames, and read the
// answers back from the world, the story manager or the sequence itself. RegisterAll comes before
// any Get or Play, because the sequences are looked up in the manager. Both managers and the world
// are singletons that outlive a test, so each test sets the story state it needs and TearDown puts
// the shared fields back.
class StoryHooks : public AiTest
{
  protected:
    void TearDown() override
    {
        // An empty request and a negative duration mean that no floor change and no game over are
        // pending; a value left here would carry over into the next test.
        world->nextFloorRequest = "";
        world->gameOverDuration = -1.0f;
        world->player = nullptr;
        CGameStateManager::GetInstance()->m_state = 0;
        AiTest::TearDown();
    }
};

TEST_F(StoryHooks, TheSequencesCalledByTypeAreMadeWithTheirClasses)
{
    CTimeLineManager* pTimelines = CTimeLineManager::GetInstance();
    pTimelines->RegisterAll();
    // The dynamic_cast checks the class of the object really made: a plain base sequence under the
    // right id would give null and fail.
    EXPECT_NE(dynamic_cast<CTimeLineConvinceBrad*>(pTimelines->Get(ETimeLine::ConvinceBrad)),
              nullptr);
    EXPECT_NE(dynamic_cast<CTimeLineHelicopterHit*>(pTimelines->Get(ETimeLine::HelicopterHit)),
              nullptr);
    EXPECT_NE(dynamic_cast<CTimeLineDickToLift*>(pTimelines->Get(ETimeLine::DickToLift)), nullptr);
    EXPECT_NE(
        dynamic_cast<CTimeLineHelicopterArnold*>(pTimelines->Get(ETimeLine::HelicopterArnold)),
        nullptr);
    EXPECT_NE(dynamic_cast<CTimeLineBlockWindow*>(pTimelines->Get(ETimeLine::BlockWindow)),
              nullptr);
    auto* pFinal = dynamic_cast<CTimeLineFinal*>(pTimelines->Get(ETimeLine::Final));
    ASSERT_NE(pFinal, nullptr);
    // The phase is set to 3 beforehand, so the 0 read after Play shows that playing starts the
    // sequence from its first step again.
    pFinal->phase = 3;
    pTimelines->Play(ETimeLine::Final);
    EXPECT_EQ(pFinal->phase, 0);

    // Dick is sent after the player at most once a game-clock second.
    auto* pDick = static_cast<CTimeLineDickToLift*>(pTimelines->Get(ETimeLine::DickToLift));
    // The calls fall at 0, 0.5 and 1.1 seconds. The first counts at once, the second is refused
    // and the third counts, which makes 2. The third comes just 0.6 seconds after the refused
    // call, so a refusal must not restart the wait.
    pDick->FollowPlayer();
    AdvanceTestClock(0.5f);
    pDick->FollowPlayer();
    AdvanceTestClock(0.6f);
    pDick->FollowPlayer();
    EXPECT_EQ(pDick->followRequests, 2);
}

TEST_F(StoryHooks, TheStairsAndTheLiftRequestTheFloorChange)
{
    CTimeLineManager* pTimelines = CTimeLineManager::GetInstance();
    pTimelines->RegisterAll();
    auto* pStairs = static_cast<CTimeLineChangeLevel*>(pTimelines->Get(ETimeLine::ChangeLevel));
    // Both floors are set before Play, because Play itself makes the request, naming the file
    // after toFloor: 3 gives "floor3.ssd".
    pStairs->fromFloor = 2;
    pStairs->toFloor = 3;
    pTimelines->Play(ETimeLine::ChangeLevel);
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor3.ssd");
    EXPECT_FALSE(world->floorChangeByLift);

    auto* pRide =
        static_cast<CTimeLineChangeLevelInLift*>(pTimelines->Get(ETimeLine::ChangeLevelInLift));
    // The ride replaces the stairs' request that is still pending and turns the lift flag on,
    // which is why the stairs are checked first, while the flag is still off.
    pRide->Prepare(nullptr, 3, 6);
    pTimelines->Play(ETimeLine::ChangeLevelInLift);
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor6.ssd");
    EXPECT_TRUE(world->floorChangeByLift);
}

TEST_F(StoryHooks, StoryGatesByState)
{
    struct STRow
    {
        // One story state and the answers the three gates must give in it.
        int state;
        bool sealed;
        bool destroyed;
        bool lifts;
    };
    // The states stand on both sides of each change: 6 and 7 for the seal and the lifts, 16 and 17
    // for the lifts' stop, 34 and 35 for the end of the seal. The state alone destroys the
    // building in none of them.
    const STRow rows[] = {
        {6, false, false, false}, {7, true, false, true},   {16, true, false, true},
        {17, true, false, false}, {34, true, false, false}, {35, false, false, false},
    };
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    for (const STRow& row : rows)
    {
        pStory->m_state = row.state;
        EXPECT_EQ(pStory->IsBuildingSealed(), row.sealed) << row.state;
        EXPECT_EQ(pStory->IsBuildingDestroyed(), row.destroyed) << row.state;
        EXPECT_EQ(pStory->AreLiftsWorking(), row.lifts) << row.state;
    }
    // The building is destroyed only once the explosion has blown the shell away.
    pStory->m_state = STORY_STATE_ROOF_BATTLE;
    CTimeLineBuildingExplodes explosion;
    // The manager now points at a local object, so the current sequence has to be cleared before
    // this test returns.
    CTimeLineManager::GetInstance()->SetCurrent(&explosion);
    EXPECT_FALSE(pStory->IsBuildingDestroyed());
    explosion.exteriorDestroyed = true;
    EXPECT_TRUE(pStory->IsBuildingDestroyed());
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    EXPECT_FALSE(pStory->IsBuildingDestroyed());
    // Too many zombies on the floor stop the lifts.
    pStory->m_state = 7;
    std::vector<std::unique_ptr<CBaseEntity>> zombies;
    // The lifts work in state 7 with few zombies, so the false answer below comes from these
    // eleven. The exact limit is not pinned here.
    for (int i = 0; i < 11; ++i)
    {
        zombies.push_back(std::make_unique<CBaseEntity>());
        zombies.back()->kind = EEntityKind::Zombie;
        zombies.back()->name = ("z" + std::to_string(i)).c_str();
        Register(zombies.back().get());
    }
    EXPECT_FALSE(pStory->AreLiftsWorking());
    // The floor must let go of the zombies before the vector frees them; the fixture's list is
    // emptied for the same reason.
    for (auto& zombie : zombies)
        floor.RemoveEntity(zombie.get());
    registered.clear();
    // The warning makes the building sealed from its ninth step on.
    CTimeLineManager* pTimelines = CTimeLineManager::GetInstance();
    pTimelines->RegisterAll();
    auto* pWarning =
        static_cast<CTimeLineOrrinWarnsDick*>(pTimelines->Get(ETimeLine::OrrinWarnsDick));
    // The warning is made current without being played, so its phase can be set by hand.
    pTimelines->SetCurrent(pWarning);
    pStory->m_state = 3;
    pWarning->phase = 8;
    EXPECT_FALSE(pStory->IsBuildingSealed());
    pWarning->phase = 9;
    EXPECT_TRUE(pStory->IsBuildingSealed());
}

TEST_F(StoryHooks, ComplaintsAndAnAttackedCoworkerStartTheirCountdowns)
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    pStory->m_state = 1;
    // The count is kept in the singleton, so it starts from zero here: two complaints leave the
    // countdown at 0 and the third sets it to one second.
    pStory->m_complaintCount = 0;
    pStory->m_annoyingCountdown = 0.0f;
    pStory->OnPlaceTaken();
    pStory->OnPlaceTaken();
    EXPECT_EQ(pStory->m_annoyingCountdown, 0.0f);
    pStory->OnPlaceTaken();
    EXPECT_EQ(pStory->m_annoyingCountdown, 1.0f);

    // States 3 and 5 are the neighbours of 4, the state in which the attack counts.
    for (int state : {3, 5})
    {
        pStory->m_state = state;
        pStory->m_coworkerCountdown = 0.0f;
        pStory->OnCoworkerAttacked();
        EXPECT_EQ(pStory->m_coworkerCountdown, 0.0f) << state;
    }
    pStory->m_state = 4;
    pStory->OnCoworkerAttacked(); // no player: the countdown only
    EXPECT_EQ(pStory->m_coworkerCountdown, 1.0f);
}

TEST_F(StoryHooks, AFinisherOnAnAgentMovesTheStoryOnOnlyInItsState)
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    // The catch takes 18 to 19 and leaves 17 and 19 alone, so a second catch cannot push the story
    // further.
    for (auto [before, after] : {std::pair{18, 19}, std::pair{17, 17}, std::pair{19, 19}})
    {
        pStory->m_state = before;
        pStory->OnPlayerCaughtByAgent();
        EXPECT_EQ(pStory->m_state, after) << before;
    }
}

TEST_F(StoryHooks, StoryGameOversWaitForOneAlreadyPending)
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    world->gameOverDuration = -1.0f;
    pStory->GameOverZombieDickKilled();
    EXPECT_STREQ(world->gameOverText.GetText(), "Orrin killed Mr. Zombie Dick");
    // The first game over wins: the second call must leave its text in place.
    pStory->GameOverDickheadSmashed();
    EXPECT_STREQ(world->gameOverText.GetText(), "Orrin killed Mr. Zombie Dick");
}
} // namespace
