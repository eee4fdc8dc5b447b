// Achievements and statistics: the refusals without Steam, the once-only statistics answer,
// and the calls that reach Steam.
#include "app/SteamManager.h"

#include "FakeSteamClient.h"

#include <gtest/gtest.h>

TEST(SteamManager, WithoutSteamEveryRequestIsRefusedQuietly)
{
    CSteamManager manager; // the layer's default: no Steam client present
    EXPECT_FALSE(manager.Init());
    EXPECT_FALSE(manager.RequestStats());
    EXPECT_FALSE(manager.SetAchievement("WINNER"));
    EXPECT_FALSE(manager.SetStat("ZOMBIES_KILLED", 3));
    SteamAPI_RunCallbacks();
    // Both tables have their entries even though Init failed, so they do not depend on a Steam
    // client.
    EXPECT_EQ(manager.m_Achievements.GetCount(), 15u);
    EXPECT_EQ(manager.m_Stats.GetCount(), 2u);
}

TEST(SteamManager, MissingUserInterfacesMeanNotInitialised)
{
    // Pass 0 takes away the user interface and pass 1 the statistics interface; lacking either one
    // is enough to make Init fail.
    for (int missing = 0; missing < 2; ++missing)
    {
        CFakeSteamClient steam;
        (missing == 0 ? steam.hasUser : steam.hasUserStats) = false;
        CSteamManager manager;
        EXPECT_FALSE(manager.Init());
        EXPECT_FALSE(manager.RequestStats());
    }
}

// Brings a manager to the state where achievements and statistics can be set: initialised, with an
// accepted answer in which ZOMBIES_KILLED is 7 and CLEAN_GUY is already unlocked.
class SteamManagerReceived : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The values go in before the answer is delivered, because the manager fills its tables
        // when the callback runs.
        steam.stats["ZOMBIES_KILLED"] = 7;
        steam.achievements["CLEAN_GUY"] = true;
        ASSERT_TRUE(manager.Init());
        ASSERT_TRUE(manager.RequestStats());
        // Queueing alone changes nothing for the manager; SteamAPI_RunCallbacks delivers the
        // answer. The first argument is the game's number, which must be 480 to be accepted.
        steam.QueueStatsReceived(480, STEAM_RESULT_OK);
        SteamAPI_RunCallbacks();
        ASSERT_TRUE(manager.AreStatsReceived());
        // Drops the calls made during set-up, so that each test can compare the whole list with
        // its own calls.
        steam.calls.clear();
    }

    // The order of these two members matters: members are destroyed in reverse, so the manager,
    // which shuts Steam down in its destructor, goes while the fake client still exists.
    CFakeSteamClient steam;
    CSteamManager manager;
};

TEST(SteamManager, NothingIsSettableBeforeTheStatisticsArrive)
{
    CFakeSteamClient steam;
    CSteamManager manager;
    ASSERT_TRUE(manager.Init());
    // Init may leave calls of its own in the list; after this, an empty list means the two
    // refusals never reached Steam.
    steam.calls.clear();
    EXPECT_FALSE(manager.SetAchievement("WINNER"));
    EXPECT_FALSE(manager.SetStat("AGENTS_KILLED", 1));
    EXPECT_TRUE(steam.calls.empty());
}

TEST(SteamManager, WrongGameOrFailedAnswersAreIgnoredAndALaterGoodOneAccepted)
{
    CFakeSteamClient steam;
    steam.stats["AGENTS_KILLED"] = 4;
    CSteamManager manager;
    ASSERT_TRUE(manager.Init());
    steam.QueueStatsReceived(481, STEAM_RESULT_OK); // another game
    steam.QueueStatsReceived(480, 2);               // a failure result
    SteamAPI_RunCallbacks();
    EXPECT_FALSE(manager.AreStatsReceived());
    // The fake holds 4, so a value still at 0 shows that neither refused answer was copied into
    // the table.
    EXPECT_EQ(manager.m_Stats.Find("AGENTS_KILLED")->value, 0);

    steam.QueueStatsReceived(480, STEAM_RESULT_OK);
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(manager.AreStatsReceived());
    EXPECT_EQ(manager.m_Stats.Find("AGENTS_KILLED")->value, 4);
    EXPECT_TRUE(manager.RequestStats()); // answered: no second request
    // The answers were queued by hand, so the count stays at zero only if RequestStats above
    // returned true without asking Steam.
    EXPECT_EQ(steam.Count("RequestCurrentStats"), 0);
}

TEST_F(SteamManagerReceived, StatisticsAnswerFillsTheTables)
{
    EXPECT_EQ(manager.m_Stats.Find("ZOMBIES_KILLED")->value, 7);
    EXPECT_TRUE(manager.m_Achievements.Find("CLEAN_GUY")->value);
    EXPECT_FALSE(manager.m_Achievements.Find("WINNER")->value);
    // A repeated answer changes nothing.
    steam.stats["ZOMBIES_KILLED"] = 9;
    steam.QueueStatsReceived(480, STEAM_RESULT_OK);
    SteamAPI_RunCallbacks();
    EXPECT_EQ(manager.m_Stats.Find("ZOMBIES_KILLED")->value, 7);
}

TEST_F(SteamManagerReceived, AnAchievementIsUnlockedOnce)
{
    EXPECT_TRUE(manager.SetAchievement("WINNER"));
    EXPECT_FALSE(manager.SetAchievement("WINNER"));
    EXPECT_FALSE(manager.SetAchievement("CLEAN_GUY")); // already unlocked on Steam
    EXPECT_FALSE(manager.SetAchievement("NOT_A_NAME"));
    // The one accepted unlock makes two calls, the set and then the store; the three refused ones
    // add nothing.
    EXPECT_EQ(steam.calls, (std::vector<std::string>{"SetAchievement WINNER", "StoreStats"}));
}

TEST_F(SteamManagerReceived, AStatisticReachesSteamOnlyWhenItChanges)
{
    // The table already holds 7 from the answer, so the same value is refused before any call to
    // Steam.
    EXPECT_FALSE(manager.SetStat("ZOMBIES_KILLED", 7));
    EXPECT_FALSE(manager.SetStat("NOT_A_NAME", 1));
    EXPECT_TRUE(steam.calls.empty());
    EXPECT_TRUE(manager.SetStat("ZOMBIES_KILLED", 8));
    EXPECT_EQ(manager.m_Stats.Find("ZOMBIES_KILLED")->value, 8);
    EXPECT_EQ(steam.calls, (std::vector<std::string>{"SetStat ZOMBIES_KILLED 8", "StoreStats"}));
}

// The local entry changes only after a successful store. If it changed earlier, the second try
// would look like a repeat and be refused, and the value would never be stored.
TEST_F(SteamManagerReceived, AFailedStoreKeepsTheEntryForALaterTry)
{
    steam.storeResult = false;
    EXPECT_FALSE(manager.SetAchievement("WINNER"));
    EXPECT_FALSE(manager.SetStat("AGENTS_KILLED", 2));
    EXPECT_FALSE(manager.m_Achievements.Find("WINNER")->value);
    EXPECT_EQ(manager.m_Stats.Find("AGENTS_KILLED")->value, 0);
    steam.storeResult = true;
    EXPECT_TRUE(manager.SetAchievement("WINNER"));
    EXPECT_TRUE(manager.SetStat("AGENTS_KILLED", 2));
}

TEST(SteamManager, DestructionShutsSteamDownAndStopsTheCallbacks)
{
    CFakeSteamClient steam;
    {
        // The inner scope ends the manager's life while the fake client lives on to count the
        // shutdown and queue another answer.
        CSteamManager manager;
        ASSERT_TRUE(manager.Init());
    }
    EXPECT_EQ(steam.Count("Shutdown"), 1);
    steam.QueueStatsReceived(480, STEAM_RESULT_OK);
    SteamAPI_RunCallbacks(); // nobody is registered any more: no call into a dead object
    EXPECT_EQ(steam.runCallbacksCount, 1);
}
