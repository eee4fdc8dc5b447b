// Sound effects on OpenAL's null device: loading from the archives (with the "_ext" fallback),
// refusal of damaged files, overlapping plays, clean-up, pause and resume, and a missing
// device.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SoundTestSupport.h"
#include "app/ArchiveSet.h"
#include "sound/SoundManager.h"

namespace
{
// Each test gets two small archives, an open null device and a fake world. Two clocks are at work:
// sounds end in real time, while the manager's clean-up interval follows the fake world's seconds,
// so tests both sleep and set the time.
class SoundManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Cutting the file in half leaves a WAV header that promises more sample data than
        // follows.
        std::vector<uint8_t> truncated = ToneWav(0.1f);
        truncated.resize(truncated.size() / 2);
        // A fixed byte pattern that begins with 11, not with the "RIFF" mark of a WAV file, and is
        // the same in each run.
        std::vector<uint8_t> garbage(300);
        for (size_t i = 0; i < garbage.size(); ++i)
            garbage[i] = uint8_t(i * 37 + 11);
        ASSERT_TRUE(WriteArchive("sounds.cvk", {{"sounds/short.wav", ToneWav(0.05f)},
                                                {"sounds/long.wav", ToneWav(0.5f)},
                                                {"sounds/truncated.wav", truncated},
                                                {"sounds/garbage.wav", garbage}}));
        // This sound is in the second archive alone, so loading it proves the fallback.
        ASSERT_TRUE(WriteArchive("sounds_ext.cvk", {{"sounds/extra.wav", ToneWav(0.05f, 880)}}));
        SetSoundWorld(&m_World);
        // Both archives must be written before this call, which opens them from the current
        // folder.
        CArchiveSet::GetInstance()->OpenSounds();
        m_pSounds = CSoundManager::GetInstance();
        ASSERT_TRUE(m_pSounds->Init()) << "needs ALSOFT_DRIVERS=null";
    }
    // The sounds and archives are released before the world pointer is cleared and before the
    // temporary folder is removed with the fixture.
    void TearDown() override
    {
        CSoundManager::DestroyInstance();
        CArchiveSet::DestroyInstance();
        SetSoundWorld(nullptr);
    }

    static ALint State(unsigned int source)
    {
        // 0 is not an OpenAL source state, so a failed query cannot pass for a real one.
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    // Lets real (null-device) playback time pass.
    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // The first member, so the working directory is already the temporary folder when SetUp writes
    // the archives by relative name.
    CTempRunDir m_Dir;
    CFakeSoundWorld m_World;
    CSoundManager* m_pSounds = nullptr;
};
} // namespace

TEST_F(SoundManagerTest, LoadsFromTheArchiveThenTheExtArchive)
{
    EXPECT_TRUE(m_pSounds->Load("short", "sounds/short.wav"));
    EXPECT_TRUE(m_pSounds->Load("extra", "sounds/extra.wav"));
    EXPECT_FALSE(m_pSounds->Load("missing", "sounds/missing.wav"));
    EXPECT_TRUE(m_pSounds->HasSound("short"));
    EXPECT_TRUE(m_pSounds->HasSound("extra"));
    EXPECT_FALSE(m_pSounds->HasSound("missing"));
    // Playing an unknown name fails without leaving a source behind, as the count of zero
    // confirms.
    EXPECT_FALSE(m_pSounds->Play(CVector3D(0, 0, 0), "missing", 1.0f, false));
    EXPECT_FALSE(m_pSounds->Play2D("missing", 1.0f, false));
    EXPECT_EQ(m_pSounds->GetActiveSourceCount(), 0);
}

TEST_F(SoundManagerTest, DamagedWavFilesAreRefused)
{
    EXPECT_FALSE(m_pSounds->Load("truncated", "sounds/truncated.wav"));
    EXPECT_FALSE(m_pSounds->Load("garbage", "sounds/garbage.wav"));
    // A refused file must not leave its name registered either.
    EXPECT_FALSE(m_pSounds->HasSound("truncated"));
    EXPECT_FALSE(m_pSounds->HasSound("garbage"));
}

TEST_F(SoundManagerTest, PlaysOverlapAndStoppedSourcesAreReclaimed)
{
    ASSERT_TRUE(m_pSounds->Load("short", "sounds/short.wav"));
    // The master volume multiplies the volume of each play: 0.5 * 0.8 gives the gain of 0.4
    // checked below.
    m_pSounds->SetVolume(0.5f);
    ASSERT_TRUE(m_pSounds->Play(CVector3D(1, 2, 3), "short", 0.8f, false));
    const unsigned int first = m_pSounds->GetLastSource();
    ASSERT_TRUE(m_pSounds->Play(CVector3D(1, 2, 3), "short", 0.8f, false));
    // The second play gets its own source and does not restart the first, so the same sound can
    // overlap itself.
    EXPECT_NE(m_pSounds->GetLastSource(), first);
    EXPECT_EQ(m_pSounds->GetActiveSourceCount(), 2);

    float gain = 0, reference = 0, maximum = 0;
    alGetSourcef(first, AL_GAIN, &gain);
    alGetSourcef(first, AL_REFERENCE_DISTANCE, &reference);
    alGetSourcef(first, AL_MAX_DISTANCE, &maximum);
    EXPECT_FLOAT_EQ(gain, 0.4f);
    EXPECT_FLOAT_EQ(reference, 48.0f);
    EXPECT_FLOAT_EQ(maximum, 200.0f);

    Sleep(250); // both 50 ms sounds have ended
    // Setting the fake time does not advance playback, and sleeping does not advance the fake
    // time, so both are needed before a clean-up can find something to release.
    m_World.seconds = 1000.05;
    m_pSounds->ReleaseStoppedSources(); // first clean-up since creation: runs
    EXPECT_EQ(m_pSounds->GetActiveSourceCount(), 0);

    ASSERT_TRUE(m_pSounds->Play(CVector3D(0, 0, 0), "short", 1.0f, false));
    Sleep(250);
    m_World.seconds = 1000.10;
    m_pSounds->ReleaseStoppedSources(); // within 0.1 s of the last clean-up: skipped
    EXPECT_EQ(m_pSounds->GetActiveSourceCount(), 1);
    // 0.11 s after the clean-up at 1000.05. The skipped call at 1000.10 did not restart the
    // interval, otherwise just 0.06 s would have passed.
    m_World.seconds = 1000.16;
    m_pSounds->ReleaseStoppedSources();
    EXPECT_EQ(m_pSounds->GetActiveSourceCount(), 0);
}

TEST_F(SoundManagerTest, PauseAndResumeRestoreExactlyWhatWasPlaying)
{
    ASSERT_TRUE(m_pSounds->Load("short", "sounds/short.wav"));
    ASSERT_TRUE(m_pSounds->Load("long", "sounds/long.wav"));
    // Three kinds of source: one that loops and keeps playing, one that ends by itself, and one
    // stopped behind the manager's back.
    ASSERT_TRUE(m_pSounds->Play2D("long", 1.0f, true));
    const unsigned int looping = m_pSounds->GetLastSource();
    ASSERT_TRUE(m_pSounds->Play2D("short", 1.0f, false));
    ASSERT_TRUE(m_pSounds->Play2D("long", 1.0f, false));
    const unsigned int once = m_pSounds->GetLastSource();
    alSourceStop(once); // a sound some caller stopped itself
    Sleep(200);         // the short one has ended

    // Pausing also drops sources that have ended or been stopped; if they were kept, resuming
    // could start them again.
    m_pSounds->PauseAll();
    EXPECT_EQ(m_pSounds->GetActiveSourceCount(), 1); // the stopped ones are gone
    EXPECT_EQ(State(looping), AL_PAUSED);

    m_pSounds->ResumeAll();
    EXPECT_EQ(State(looping), AL_PLAYING);
    EXPECT_EQ(m_pSounds->GetActiveSourceCount(), 1);

    // Stopping leaves the source in existence, which is why its state can still be read here.
    m_pSounds->StopAll();
    EXPECT_EQ(State(looping), AL_STOPPED);
    EXPECT_EQ(m_pSounds->GetActiveSourceCount(), 1); // reclaimed by the next clean-up only
}

TEST_F(SoundManagerTest, Play2DPutsTheListenerAtTheOriginFacingAway)
{
    ASSERT_TRUE(m_pSounds->Load("short", "sounds/short.wav"));
    // OpenAL's default listener already sits at the origin facing -z with y up. Without other
    // values set first, the checks below would pass even if Play2D did nothing.
    m_pSounds->SetListener(CVector3D(0, 0, 0), CVector3D(1, 0, 0), CVector3D(5, 6, 7),
                           CVector3D(0, 1, 0));
    ASSERT_TRUE(m_pSounds->Play2D("short", 1.0f, false));
    float position[3], orientation[6];
    alGetListenerfv(AL_POSITION, position);
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(position[0], 0.0f);
    EXPECT_EQ(position[1], 0.0f);
    EXPECT_EQ(position[2], 0.0f);
    // Index 2 is the z of the facing direction and index 4 the y of the up vector.
    EXPECT_EQ(orientation[2], -1.0f);
    EXPECT_EQ(orientation[4], 1.0f);
}
