// The story-state manager on the built floors: the music of every state, the misconduct
// countdowns, the co-workers who run from an attack, the runner zombies, the agent's catch and
// the story's game overs that restart from the checkpoint.
#include "StoryFloorsKit.h"

#include "ai/core/AIBase.h"
#include "props/Furniture.h"
#include "shared/FilePacker.h"
#include "shared/Random.h"
#include "sound/MusicPlayer.h"
#include "story/TimeLineManager.h"

#include <set>

namespace
{
// The tests run the real game frame by frame and watch the story manager, the world's game over
// and the music player. Most begin with StartPlay, which provides the floor and the player.
// Writing m_state directly puts the story in a state without the effects of a change, while
// SetState is used where those effects are the subject. Random draws are made repeatable by
// searching for a seed that gives the wanted first draw.
class StoryState : public StoryFloorsTest
{
  protected:
    // Frames until the predicate holds; at most `most` of them.
    int FramesUntil(const std::function<bool()>& done, int most)
    {
        // The predicate is asked before each frame, so 0 comes back if it already holds. A return
        // of `most` can mean that it never held, so callers check the condition itself afterwards.
        int frames = 0;
        while (frames < most && !done())
        {
            game.Frame();
            ++frames;
        }
        return frames;
    }

    // A game over runs to its end (and its restart).
    void RunOutGameOver()
    {
        // The limit of 1200 frames, 20 seconds at 60 frames a second, keeps a game over that never
        // ends from hanging the test.
        FramesUntil([this] { return world->gameOverDuration < 0.0f; }, 60 * 20);
        ASSERT_LT(world->gameOverDuration, 0.0f);
    }

    CMusicPlayer* music = CMusicPlayer::GetInstance();
};

// The first seed whose first draw of the shared generator lies in [low, high) of 0..1.
unsigned SeedForDraw(float low, float high)
{
    for (unsigned seed = 1; seed < 1000000; ++seed)
    {
        // The search leaves the generator somewhere in its sequence, so the caller has to seed it
        // again with the result just before the code under test draws.
        KvoSrand(seed);
        // The draw can reach 1.0 itself when KvoRand returns its maximum, so a range that should
        // include the top needs a `high` above 1.
        const float draw = float(KvoRand()) / float(KVO_RAND_MAX);
        if (draw >= low && draw < high)
            return seed;
    }
    ADD_FAILURE() << "no seed draws in " << low << ".." << high;
    // A function that returns a value cannot use a fatal assertion, so the failure is recorded and
    // some seed is returned.
    return 1;
}

// The first seed whose first draw of two gives `draw`.
unsigned SeedForDrawOfTwo(int draw)
{
    // The search has no upper limit, so `draw` must be 0 or 1; no other remainder of two exists to
    // end it.
    unsigned seed = 1;
    for (;; ++seed)
    {
        KvoSrand(seed);
        if (KvoRand() % 2 == draw)
            return seed;
    }
}

std::vector<std::string> Playlist(const CMusicPlayer* pMusic)
{
    // The names are copied in list order, so comparing the result also checks the order in which
    // tracks will be queued.
    std::vector<std::string> names;
    for (auto* p = pMusic->m_Playlist.GetHead(); p; p = p->next)
        names.push_back(p->value.GetText());
    return names;
}

CChair* AnyChair(CScenario* pFloor)
{
    // The first chair that is not hidden is taken; null means the floor has none, and the caller
    // has to check for it.
    for (auto* p = pFloor->entitiesByName.GetHead(); p; p = p->next)
        if (auto* pChair = dynamic_cast<CChair*>(p->value))
            if (!pChair->hidden)
                return pChair;
    return nullptr;
}
} // namespace

// Each row is applied to every state of its range. The player's fields are filled with marker
// values, UpdateMusic is called directly, and the result is compared field by field. SetState
// would not do here, because it does nothing when the state stays the same.
TEST_F(StoryState, TheMusicOfEveryStateAndVariant)
{
    enum EVariant
    {
        // A variant is the one extra condition of a row: a story flag, another current floor, or
        // the result of the random draw between two tracks. PLAIN has none of them.
        PLAIN,
        MIKE_MET,
        DYNAMITE,
        FLOOR_6,
        DRAW_0,
        DRAW_1,
    };
    struct STRow
    {
        // Both ends belong to the range, so {8, 9} runs the row twice.
        int first, last;
        EVariant variant;
        // The track already current when the update runs; it can decide whether a new one is asked
        // for.
        const char* playing;
        const char* request; // "" asks for nothing
        float fadeRate;      // of the request, or of a fade-out
        std::vector<std::string> playlist;
        bool fadesOut = false;
    };
    const char* none = "music/00.ogg"; // the title's track: none of the story's
    // A request and a playlist are separate results. In states 8 and 9 a playing "music/03.ogg" is
    // left alone, yet the playlist is still filled; with the dynamite that same track is replaced,
    // but "music/05.ogg" is not. In 26 to 28 the draw picks the request and the order, with the
    // requested track last; a track of that set already playing gives no request and an empty
    // list. State 29 only fades out, and 35 asks for a track without any playlist.
    const STRow rows[] = {
        {0, 1, PLAIN, none, "music/01.ogg", 5, {"music/01.ogg"}},
        {2, 4, PLAIN, none, "music/02.ogg", 5, {"music/02.ogg"}},
        {5, 5, PLAIN, none, "music/03.ogg", 5, {"music/03.ogg"}},
        {6, 6, PLAIN, none, "", 0, {}},
        {7, 7, PLAIN, none, "music/04.ogg", 5, {"music/14.ogg", "music/12.ogg", "music/04.ogg"}},
        {8, 9, PLAIN, none, "music/04.ogg", 5, {"music/14.ogg", "music/04.ogg", "music/12.ogg"}},
        {8, 9, PLAIN, "music/03.ogg", "", 0, {"music/14.ogg", "music/04.ogg", "music/12.ogg"}},
        {8, 9, MIKE_MET, none, "music/12.ogg", 5, {"music/12.ogg", "music/04.ogg", "music/14.ogg"}},
        {8,
         9,
         DYNAMITE,
         "music/03.ogg",
         "music/12.ogg",
         5,
         {"music/12.ogg", "music/04.ogg", "music/14.ogg"}},
        {8, 9, DYNAMITE, "music/05.ogg", "", 0, {"music/12.ogg", "music/04.ogg", "music/14.ogg"}},
        {10, 11, PLAIN, none, "music/02.ogg", 5, {"music/02.ogg"}},
        {12, 13, PLAIN, none, "music/15.ogg", 5, {"music/15.ogg"}},
        {14, 15, PLAIN, none, "music/16.ogg", 5, {"music/05.ogg"}},
        {14, 15, FLOOR_6, none, "music/04.ogg", 5, {"music/05.ogg", "music/04.ogg"}},
        {16, 17, PLAIN, none, "", 0, {}},
        {18, 19, PLAIN, none, "music/16.ogg", 5, {"music/16.ogg"}},
        {20, 20, PLAIN, none, "", 0, {}},
        {21, 22, PLAIN, none, "music/12.ogg", 5, {"music/12.ogg"}},
        {23, 23, PLAIN, none, "music/10.ogg", 5, {"music/10.ogg"}},
        {24, 24, PLAIN, none, "music/04.ogg", 5, {"music/04.ogg"}},
        {25, 25, PLAIN, none, "", 0, {}},
        {26, 28, DRAW_0, none, "music/15.ogg", 3, {"music/14.ogg", "music/07.ogg", "music/15.ogg"}},
        {26, 28, DRAW_1, none, "music/14.ogg", 3, {"music/07.ogg", "music/15.ogg", "music/14.ogg"}},
        {26, 28, DRAW_0, "music/07.ogg", "", 0, {}},
        {26, 28, DRAW_1, "music/15.ogg", "", 0, {}},
        {29, 29, PLAIN, none, "", 1, {}, true},
        {30, 30, PLAIN, none, "", 0, {}},
        {31, 31, PLAIN, none, "music/13.ogg", 3, {"music/13.ogg"}},
        {32, 33, PLAIN, none, "", 0, {}},
        {34, 34, PLAIN, none, "music/17.ogg", 5, {"music/17.ogg"}},
        {35, 35, PLAIN, none, "music/01.ogg", 5, {}},
        {36, 36, PLAIN, none, "", 0, {}},
    };
    StartPlay();
    // The floor 6 rows swap only the current floor pointer, without a real floor change, so the
    // starting floor is kept to be put back afterwards.
    CScenario* pStart = world->currentScenario;
    std::set<std::string> tracks;
    std::vector<bool> covered(STORY_STATE_COUNT, false);
    for (const STRow& row : rows)
        for (int state = row.first; state <= row.last; ++state)
        {
            SCOPED_TRACE("state " + std::to_string(state) + " variant " +
                         std::to_string(row.variant) + " playing " + row.playing);
            covered[state] = true;
            story->m_mikeMet = row.variant == MIKE_MET;
            story->m_dynamitePicked = row.variant == DYNAMITE;
            world->currentScenario =
                row.variant == FLOOR_6 ? world->FindFloor("floor6.ssd") : pStart;
            // The seed is set after all other preparation, so the update's draw is the first one
            // after it.
            if (row.variant == DRAW_0 || row.variant == DRAW_1)
                KvoSrand(SeedForDrawOfTwo(row.variant == DRAW_0 ? 0 : 1));
            // These markers show what the update touched: "stale.ogg" has to disappear even where
            // the expected playlist is empty, the playlist has to become active, and the delay of
            // 0.5 has to survive unless the music fades out.
            music->m_CurrentTrack = row.playing;
            music->m_PendingTrack = "";
            music->m_fFadeRate = 0.0f;
            music->m_fNextTrackDelay = 0.5f;
            music->m_Playlist.Clear();
            music->m_Playlist.PushBack(CKvoString("stale.ogg"));
            music->m_bPlaylistActive = false;
            story->m_state = state;
            story->UpdateMusic();

            // The text may be null when nothing is pending, and a null would not compare equal to
            // the empty string.
            EXPECT_STREQ(music->m_PendingTrack.GetText() ? music->m_PendingTrack.GetText() : "",
                         row.request);
            EXPECT_EQ(music->m_fFadeRate, row.fadeRate);
            EXPECT_EQ(Playlist(music), row.playlist);
            EXPECT_TRUE(music->m_bPlaylistActive);
            EXPECT_EQ(music->m_fNextTrackDelay, row.fadesOut ? -1.0f : 0.5f);
            // Only requests and playlists are collected, so the title's track, which appears just
            // as the one playing, stays out of the count.
            if (*row.request)
                tracks.insert(row.request);
            tracks.insert(row.playlist.begin(), row.playlist.end());
        }
    world->currentScenario = pStart;
    // A state added to the story without a row here leaves its entry false and fails this check.
    EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0);

    // The states name 13 tracks, all in the built music archive.
    EXPECT_EQ(tracks.size(), 13u);
    CFilePacker archive;
    const std::string path = std::string(MRVN_RUN_DIR) + "/music.cvk";
    ASSERT_TRUE(archive.Open(path.c_str()));
    for (const std::string& track : tracks)
        EXPECT_TRUE(archive.Exists(path.c_str(), track.c_str())) << track;

    // The same state again asks for nothing and leaves the playlist; a new one rebuilds it.
    story->m_state = 5;
    music->m_Playlist.Clear();
    music->m_Playlist.PushBack(CKvoString("kept.ogg"));
    music->m_PendingTrack = "";
    story->SetState(5);
    EXPECT_EQ(Playlist(music), std::vector<std::string>{"kept.ogg"});
    EXPECT_STREQ(music->m_PendingTrack.GetText(), "");
    music->m_CurrentTrack = "music/03.ogg";
    // State 6 empties the playlist but asks for nothing, and the current track is not cut off.
    story->SetState(6);
    EXPECT_TRUE(Playlist(music).empty());
    EXPECT_TRUE(music->m_CurrentTrack == "music/03.ogg");
    EXPECT_STREQ(music->m_PendingTrack.GetText(), "");
}

// Two countdowns run at once here: the one that ends first gives the game over, and the restart
// has to discard the other.
TEST_F(StoryState, ABrokenChairEndsTheDayASecondLaterAndTheNextCountdownWaits)
{
    StartPlay();
    story->SetState(1);
    CChair* pChair = AnyChair(world->currentScenario);
    ASSERT_NE(pChair, nullptr);
    // While the screen fades the countdown waits.
    world->StartFade(0.5f, 0.5f, true);
    ASSERT_TRUE(world->IsFading());
    pChair->BreakIntoPieces();
    // Set by hand, so that a second countdown is waiting behind the first.
    story->m_computerCountdown = 1.0f; // a computer smashed in the same frame
    ASSERT_EQ(story->m_assetsCountdown, 1.0f);
    FramesUntil([this] { return !world->IsFading(); }, 600);
    // Still exactly one second: no frame of the fade took anything off.
    EXPECT_EQ(story->m_assetsCountdown, 1.0f);

    // Standing still: nothing until one second has passed, then the game over.
    const int frames = FramesUntil([this] { return world->gameOverDuration >= 0.0f; }, 120);
    // One second is 60 frames; the narrow range leaves room for rounding in the frame times.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 62);
    EXPECT_STREQ(world->gameOverText.GetText(),
                 "Orrin purposedly destroyed valuable assets of the company");
    EXPECT_EQ(world->gameOverKind, 0);
    EXPECT_EQ(story->m_assetsCountdown, 0.0f);
    // The computer's countdown held, then cleared by the restart: one message only.
    EXPECT_GT(story->m_computerCountdown, 0.0f);
    RunOutGameOver();
    EXPECT_EQ(story->m_computerCountdown, 0.0f);
    // 180 frames are three seconds, well beyond the one second a surviving countdown would need.
    for (int i = 0; i < 180; ++i)
        game.Frame();
    EXPECT_LT(world->gameOverDuration, 0.0f);
}

TEST_F(StoryState, TheThirdComplaintAndAnAttackOnACoworkerEndTheDayInTheirStates)
{
    StartPlay();
    // The state is set directly and the calls made by hand, so two complaints must start nothing
    // and the third must start the countdown.
    story->m_state = 2;
    story->OnPlaceTaken();
    story->OnPlaceTaken();
    EXPECT_FALSE(story->IsGameOverCountdownRunning());
    story->OnPlaceTaken();
    EXPECT_EQ(story->m_annoyingCountdown, 1.0f);
    FramesUntil([this] { return world->gameOverDuration >= 0.0f; }, 120);
    EXPECT_STREQ(world->gameOverText.GetText(), "Orrin is an annoying asshole");
    // The count is already back at zero before the restart, so the next complaints are counted
    // from the beginning.
    EXPECT_EQ(story->m_complaintCount, 0);
    RunOutGameOver();

    // Co-workers near the player run from him when he hits one in state 4, not in state 3.
    const CVector3D at = world->player->position;
    const CVector3D facing(0.0f, 0.0f, 0.0f);
    // The two co-workers stand 149 and 151 units from the player, on either side of the distance
    // within which an attack makes them run.
    const CVector3D nearBy = at + CVector3D(0.0f, 0.0f, 149.0f);
    const CVector3D farOff = at + CVector3D(151.0f, 0.0f, 0.0f);
    CBaseEntity* pNear = world->CreateEntity("pawn_final", &nearBy, &facing, nullptr);
    CBaseEntity* pFar = world->CreateEntity("pawn_final", &farOff, &facing, nullptr);
    game.Frame();
    ASSERT_NE(pNear, nullptr);
    ASSERT_NE(pFar, nullptr);
    ASSERT_NE(pNear->ai, nullptr);
    ASSERT_NE(pFar->ai, nullptr);
    // The positions are set again because a frame has passed since they were created, and a step
    // of one or two units would put them on the wrong side of the limit.
    pNear->position = nearBy;
    pFar->position = farOff;
    // With no behaviour to begin with, a later Flee can only come from the attack.
    pNear->ai->SetBehaviour(EBehaviourType::None);
    pFar->ai->SetBehaviour(EBehaviourType::None);
    // State 3 goes first, while nobody is running yet; the same call in state 4 then has to start
    // both the countdown and the flight.
    story->m_state = 3;
    story->OnCoworkerAttacked();
    EXPECT_FALSE(story->IsGameOverCountdownRunning());
    EXPECT_FALSE(pNear->ai->IsBehaviour(EBehaviourType::Flee));
    story->m_state = 4;
    story->OnCoworkerAttacked();
    EXPECT_EQ(story->m_coworkerCountdown, 1.0f);
    EXPECT_TRUE(pNear->ai->IsBehaviour(EBehaviourType::Flee));
    EXPECT_FALSE(pFar->ai->IsBehaviour(EBehaviourType::Flee));
    FramesUntil([this] { return world->gameOverDuration >= 0.0f; }, 120);
    EXPECT_STREQ(world->gameOverText.GetText(), "Orrin insanely attacked a fellow co-worker");
}

// A zombie becomes a runner when the draw is low enough for the state. The same range, 0.26 to
// 0.33, gives none in state 12 but one in 13, and the bound rises again by 14 and by 16. States 11
// and 36 refuse even a draw below 0.1.
TEST_F(StoryState, RunnerZombiesByStateAndDraw)
{
    const struct
    {
        int state;
        // The draw lies in [low, high); the 1.01 lets a draw of exactly 1.0 count as well.
        float low, high; // the draw
        bool runner;
    } rows[] = {
        {11, 0.0f, 0.1f, false},  {12, 0.2f, 0.25f, true},   {12, 0.26f, 0.33f, false},
        {13, 0.26f, 0.33f, true}, {13, 0.34f, 0.5f, false},  {14, 0.34f, 0.5f, true},
        {15, 0.34f, 0.5f, true},  {15, 0.51f, 0.75f, false}, {16, 0.51f, 0.75f, true},
        {35, 0.51f, 0.75f, true}, {35, 0.76f, 1.01f, false}, {36, 0.0f, 0.1f, false},
    };
    for (const auto& row : rows)
    {
        story->m_state = row.state;
        // SeedForDraw runs before KvoSrand, so its own draws are wiped out and the roll gets the
        // wanted value first.
        KvoSrand(SeedForDraw(row.low, row.high));
        EXPECT_EQ(story->RollRunnerZombie(), row.runner)
            << row.state << " drawing " << row.low << ".." << row.high;
    }
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    // While this sequence is current no runner is made, even with a draw lower than those that
    // make runners in the table.
    pTimeLines->SetCurrent(pTimeLines->Get(ETimeLine::HelicopterArnold));
    story->m_state = 20;
    KvoSrand(SeedForDraw(0.0f, 0.1f));
    EXPECT_FALSE(story->RollRunnerZombie());
    // The manager outlives the test, so the sequence must not stay current.
    pTimeLines->SetCurrent(nullptr);
}

TEST_F(StoryState, TheAgentsCatchInTheStealthTutorialSavesWhereItHappened)
{
    StartPlay();
    story->m_state = 17;
    story->OnPlayerCaughtByAgent();
    EXPECT_EQ(story->m_state, 17);
    // A save that does not exist reads as no bytes, so an empty result means that nothing was
    // written in state 17.
    EXPECT_TRUE(ReadSave().empty());

    story->m_state = 18;
    story->OnPlayerCaughtByAgent();
    EXPECT_EQ(story->m_state, 19);
    // The catch goes through the full change of state, so the music of state 19 is asked for as
    // well.
    EXPECT_TRUE(music->m_PendingTrack == "music/16.ogg");
    const Bytes record = ReadSave();
    STProgressPlace place;
    ASSERT_TRUE(DecodeProgress(record.data(), record.size(), &place, nullptr, nullptr));
    // The record holds 19, not 18, so the state has to move on before the save is written;
    // otherwise a restart would bring back the state before the catch.
    EXPECT_EQ(place.state, 19);
    EXPECT_EQ(place.floor, world->currentScenario->floorIndex);
    EXPECT_EQ(place.position.x, 13.0f);
    EXPECT_EQ(place.position.y, 0.0f);
    EXPECT_EQ(place.position.z, -182.0f);
}

TEST_F(StoryState, TheStorysGameOversRestartFromTheCheckpoint)
{
    StartPlay();
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    // While this sequence is current the call must start no game over. It is cleared again below,
    // so that the same call can take effect there.
    pTimeLines->SetCurrent(pTimeLines->Get(ETimeLine::FirstAgent));
    story->GameOverDickheadSmashed();
    EXPECT_LT(world->gameOverDuration, 0.0f);
    pTimeLines->SetCurrent(nullptr);

    // Both game overs go through the same checks, each with a freshly written save.
    const std::function<void()> gameOvers[] = {[this] { story->GameOverZombieDickKilled(); },
                                               [this] { story->GameOverDickheadSmashed(); }};
    for (const auto& gameOver : gameOvers)
    {
        // The save says state 14 and the running story 16, so finding 14 afterwards proves that
        // the state came from the file. The position and the floor are told apart in the same way.
        WriteSave(Record(CVector3D(-60.0f, 0.0f, 40.0f), 4, 14));
        story->m_state = 16;
        gameOver();
        EXPECT_EQ(world->gameOverKind, 3);
        // Five seconds fit well within the 20 that RunOutGameOver allows.
        EXPECT_EQ(world->gameOverDuration, 5.0f);
        RunOutGameOver();
        EXPECT_EQ(story->m_state, 14);
        EXPECT_EQ(world->player->position.x, -60.0f);
        EXPECT_EQ(world->player->position.z, 40.0f);
        // The state and the position are checked as soon as the game over ends; the floor gets a
        // few more frames to become current.
        for (int i = 0; i < 5; ++i)
            game.Frame();
        EXPECT_STREQ(world->currentScenario->name.GetText(), "floor4.ssd");
    }
}
