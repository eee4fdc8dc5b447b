// The music player over real streams on OpenAL's null device: fades and re-requests, silence
// entries, the next track only in gameplay, never two streams, tracks that play to their end,
// and missing tracks.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <chrono>
#include <thread>

#include "SoundTestSupport.h"
#include "app/ArchiveSet.h"
#include "sound/MusicPlayer.h"
#include "sound/OggStream.h"
#include "sound/SoundManager.h"
#include "platform/Platform.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Drives the one CMusicPlayer instance frame by frame and looks at its fields and at COggStream's
// counters. SetUp writes the archive before opening it, and has the world and the sound manager
// ready before it fetches the player. Most tests pass simulated time through Frames, which does
// not wait, while the streams themselves play in real time on threads of their own. Tests that
// depend on a stream's real progress therefore sleep as well. TearDown takes things down with the
// player first, so that its stream is gone before the sound manager is.
class MusicPlayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteArchive("music.cvk", {{"music/mono.ogg", ToneOgg(1.0f, 1)},
                                               {"music/stereo.ogg", ToneOgg(1.0f, 2)},
                                               {"music/long.ogg", ToneOgg(6.0f, 2)},
                                               {"music/other.ogg", ToneOgg(6.0f, 1)},
                                               {"music/broken.ogg", {1, 2, 3, 4, 5}}}));
        SetSoundWorld(&m_World);
        CArchiveSet::GetInstance()->OpenMusic();
        ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
        m_pMusic = CMusicPlayer::GetInstance();
    }
    void TearDown() override
    {
        CMusicPlayer::DestroyInstance();
        // Checked for each test in the fixture: destroying the player must leave no stream alive.
        EXPECT_EQ(COggStream::GetLiveCount(), 0);
        CSoundManager::DestroyInstance();
        CArchiveSet::DestroyInstance();
        SetSoundWorld(nullptr);
    }

    // Advances the player by count * dt simulated seconds at once; Frames(120) is two seconds of
    // game time.
    void Frames(int count, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            m_pMusic->Update(dt);
    }
    // Worked out from the player's own fade gain and volume, not read from OpenAL. Without a
    // stream it returns -1, which no expected gain matches.
    float SourceGain() const
    {
        EXPECT_NE(m_pMusic->m_pStream, nullptr);
        return m_pMusic->m_pStream ? m_pMusic->m_fGain * m_pMusic->m_fVolume : -1.0f;
    }

    CTempRunDir m_Dir;
    CFakeSoundWorld m_World;
    CMusicPlayer* m_pMusic = nullptr;
};
} // namespace

TEST_F(MusicPlayerTest, GeneratedTracksPlayToTheirEndAndTheEndIsNoticed)
{
    m_World.mode = "INTROTITLE"; // no next track after the end
    for (const char* track : {"music/mono.ogg", "music/stereo.ogg"})
    {
        // The counters run on through the whole process, so only differences from these starting
        // values mean anything.
        const int threads = COggStream::GetThreadsStarted();
        const long long queuedBefore = COggStream::GetBytesQueued();
        const Clock::time_point start = Clock::now();
        m_pMusic->PlayNow(track);
        ASSERT_NE(m_pMusic->m_pStream, nullptr);
        const int channels = m_pMusic->m_pStream->GetChannels();
        const int rate = m_pMusic->m_pStream->GetRate();
        // "music/" has six characters, so index 6 is the first letter of the track's own name: 'm'
        // for mono, 's' for stereo.
        EXPECT_EQ(channels, track[6] == 'm' ? 1 : 2);
        EXPECT_EQ(COggStream::GetThreadsStarted(), threads + 1);
        // Only a guard against a hang: the track's end is judged by what was streamed.
        while (m_pMusic->m_pStream && Clock::now() - start < std::chrono::seconds(20))
        {
            // The sleep matches the time step passed to Update, because the stream needs real time
            // to play out.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            m_pMusic->Update(0.016f);
        }
        EXPECT_EQ(m_pMusic->m_pStream, nullptr) << track;
        EXPECT_TRUE(m_pMusic->m_bStopped);
        // The whole second was streamed: one second of 16-bit samples per channel.
        EXPECT_EQ(COggStream::GetBytesQueued() - queuedBefore, 2LL * channels * rate) << track;
    }
}

TEST_F(MusicPlayerTest, PlayingAnotherTrackStopsTheLiveStreamFirst)
{
    m_pMusic->PlayNow("music/long.ogg");
    ASSERT_NE(m_pMusic->m_pStream, nullptr);
    EXPECT_EQ(COggStream::GetLiveCount(), 1);
    m_pMusic->PlayNow("music/other.ogg");
    EXPECT_EQ(COggStream::GetLiveCount(), 1);
    EXPECT_STREQ(m_pMusic->m_CurrentTrack.GetText(), "music/other.ogg");
    // Set directly, without RequestTrack, so no fade comes first and PlayNext has to replace the
    // live stream itself.
    m_pMusic->m_PendingTrack = "music/long.ogg";
    m_pMusic->PlayNext(); // as the credits do, over a live stream
    EXPECT_EQ(COggStream::GetLiveCount(), 1);
    ASSERT_NE(m_pMusic->m_pStream, nullptr);
    EXPECT_TRUE(m_pMusic->m_pStream->IsPlaying());
    // long.ogg is the stereo track and other.ogg the mono one, so two channels prove that the
    // stream was really changed.
    EXPECT_EQ(m_pMusic->m_pStream->GetChannels(), 2);
}

TEST_F(MusicPlayerTest, MissingOrBrokenTrackStartsNoThread)
{
    // Two ways to fail: the first name is not in the archive, the second is there but its five
    // bytes are no Ogg data.
    for (const char* track : {"music/99.ogg", "music/broken.ogg"})
    {
        const int threads = COggStream::GetThreadsStarted();
        m_pMusic->PlayNow(track);
        Frames(2);
        EXPECT_EQ(COggStream::GetThreadsStarted(), threads) << track;
        EXPECT_EQ(m_pMusic->m_pStream, nullptr) << track;
        EXPECT_TRUE(m_pMusic->m_bStopped);
    }
}

TEST_F(MusicPlayerTest, ReRequestingTheFadingTrackBringsItBack)
{
    m_pMusic->PlayNow("music/long.ogg");
    Frames(1);
    EXPECT_FLOAT_EQ(SourceGain(), 0.8f);
    m_pMusic->RequestTrack("music/other.ogg", 2.0f);
    Frames(10);
    // The gain must have dropped but not reached zero; the old track has to be still alive for the
    // next request to bring it back.
    EXPECT_LT(m_pMusic->m_fGain, 0.9f);
    EXPECT_GT(m_pMusic->m_fGain, 0.0f);
    m_pMusic->RequestTrack("music/long.ogg", 2.0f);
    // Asking for the current track again also cancels the one that was waiting.
    EXPECT_EQ(m_pMusic->m_PendingTrack.GetLength(), 0);
    Frames(120);
    EXPECT_FLOAT_EQ(m_pMusic->m_fGain, 1.0f);
    EXPECT_STREQ(m_pMusic->m_CurrentTrack.GetText(), "music/long.ogg");

    // Without the re-request the fade ends the track and the requested one follows.
    m_pMusic->RequestTrack("music/other.ogg", 5.0f);
    // The 5.0 acts as a speed, not a length in seconds: within these two seconds the old track has
    // faded out and the new one has started.
    Frames(120);
    EXPECT_STREQ(m_pMusic->m_CurrentTrack.GetText(), "music/other.ogg");
    EXPECT_EQ(COggStream::GetLiveCount(), 1);
}

TEST_F(MusicPlayerTest, SilenceEntriesHoldTheMusicThenThePlaylistGoesOn)
{
    m_pMusic->m_bPlaylistActive = true;
    m_pMusic->AddToPlaylist("silence|5");
    m_pMusic->AddToPlaylist("music/long.ogg");
    m_pMusic->AddToPlaylist("music/long.ogg"); // held once
    EXPECT_EQ(m_pMusic->m_Playlist.GetCount(), 2);
    m_pMusic->PlayNext();
    EXPECT_STREQ(m_pMusic->m_CurrentTrack.GetText(), "silence|5");
    // The number after the bar is the length of the pause in seconds.
    EXPECT_FLOAT_EQ(m_pMusic->m_fPauseTimeLeft, 5.0f);
    // 49 steps make 4.9 s, just short of the pause; two more make 5.1 s, past it even with
    // rounding in the sum.
    Frames(49, 0.1f);
    EXPECT_EQ(m_pMusic->m_pStream, nullptr);
    Frames(2, 0.1f);
    ASSERT_NE(m_pMusic->m_pStream, nullptr);
    EXPECT_STREQ(m_pMusic->m_CurrentTrack.GetText(), "music/long.ogg");
    // The playlist turned round: the silence is next again.
    EXPECT_STREQ(m_pMusic->m_Playlist.GetHead()->value.GetText(), "silence|5");
}

TEST_F(MusicPlayerTest, NextTrackStartsOnlyInGameplayAndNotAfterAFadeOut)
{
    m_pMusic->m_bPlaylistActive = true;
    m_pMusic->AddToPlaylist("music/long.ogg");
    m_World.mode = "INTROTITLE";
    // One second is twice the start delay, so it is the mode that holds the music back here.
    Frames(60);
    EXPECT_EQ(m_pMusic->m_pStream, nullptr);
    m_World.mode = "INGAME";
    Frames(40); // the delay of 0.5 s passes
    ASSERT_NE(m_pMusic->m_pStream, nullptr);
    EXPECT_STREQ(m_pMusic->m_CurrentTrack.GetText(), "music/long.ogg");

    m_pMusic->FadeOut(5.0f);
    Frames(120);
    EXPECT_EQ(m_pMusic->m_pStream, nullptr);
    // Five seconds of gameplay with an active playlist, ten times the delay: the silence comes
    // from the fade-out, not from waiting.
    Frames(300);
    EXPECT_EQ(m_pMusic->m_pStream, nullptr);
    m_pMusic->RequestTrack("", 5.0f); // a request sets the delay again
    Frames(40);
    EXPECT_NE(m_pMusic->m_pStream, nullptr);
}

TEST_F(MusicPlayerTest, PauseHoldsTheStreamUntilResumed)
{
    m_pMusic->PlayNow("music/long.ogg");
    ASSERT_NE(m_pMusic->m_pStream, nullptr);
    m_pMusic->Pause();
    EXPECT_TRUE(m_pMusic->m_pStream->IsPaused());
    // Real time passes as well as simulated time, so a stream that was not truly held would play
    // on. The track lasts six seconds and cannot end by itself meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Frames(30);
    ASSERT_NE(m_pMusic->m_pStream, nullptr); // paused counts as playing
    m_pMusic->Resume();
    EXPECT_FALSE(m_pMusic->m_pStream->IsPaused());
    EXPECT_TRUE(m_pMusic->m_pStream->IsPlaying());
}

TEST_F(MusicPlayerTest, TheProcessEndStopsTheStream)
{
    m_pMusic->PlayNow("music/long.ogg");
    ASSERT_EQ(COggStream::GetLiveCount(), 1);
    // The exit is replaced by a function that does nothing, so Sys_EndProcess does its clean-up
    // and then returns to the test.
    Sys_SetProcessExit([](int) {});
    Sys_EndProcess();
    Sys_SetProcessExit(nullptr);
    // The player is already gone here, so TearDown's DestroyInstance then runs without an
    // instance.
    EXPECT_FALSE(CMusicPlayer::HasInstance());
    EXPECT_EQ(COggStream::GetLiveCount(), 0);
}
