// Without a sound device the game goes on silent: every sound call fails quietly, and the
// music player starts no stream and no thread however long gameplay runs.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "app/ArchiveSet.h"
#include "app/ResourceStartup.h"
#include "sound/MusicPlayer.h"
#include "sound/OggStream.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"

namespace
{
// Stands in for the function that opens the sound device and reports failure by returning null.
// The test installs it before Init, then calls the sound manager, the groups and the music player
// as the game would. The archives hold valid sounds and music, so the missing device is what makes
// the calls fail.
ALCdevice* NoDevice(const ALCchar*)
{
    return nullptr;
}
} // namespace

TEST(NoSoundDevice, EverythingFailsQuietlyAndNoStreamStarts)
{
    CTempRunDir dir;
    ASSERT_TRUE(WriteArchive("sounds.cvk", {{"sounds/gui_back01.wav", ToneWav(0.05f)},
                                            {"sounds/metalhit01.wav", ToneWav(0.05f)}}));
    ASSERT_TRUE(WriteArchive("music.cvk", {{"music/01.ogg", ToneOgg(0.5f, 1)}}));
    CFakeSoundWorld world;
    world.mode = "INGAME";
    SetSoundWorld(&world);
    CSoundManager::SetDeviceOpener(&NoDevice);
    CSoundGroupManager::GetInstance()->CreateGroups();

    CSoundManager* sounds = CSoundManager::GetInstance();
    EXPECT_FALSE(sounds->Init());
    EXPECT_FALSE(sounds->IsActive());
    CResourceStartup::Run();
    EXPECT_FALSE(sounds->Load("gui_back01", "sounds/gui_back01.wav"));
    EXPECT_FALSE(sounds->Play(CVector3D(0, 0, 0), "gui_back01", 1.0f, false));
    EXPECT_FALSE(sounds->Play2D("gui_back01", 1.0f, false));
    // These calls return nothing to check; the test only needs them to come back without a device.
    sounds->PauseAll();
    sounds->ResumeAll();
    sounds->StopAll();
    sounds->ReleaseStoppedSources();
    CTestEntity entity("ZOMBIE", CVector3D(0, 0, 0), nullptr);
    EXPECT_FALSE(
        CSoundGroupManager::GetInstance()->PlayGroupSound(0, &(entity), false, true, nullptr));

    CMusicPlayer* music = CMusicPlayer::GetInstance();
    music->m_bPlaylistActive = true;
    music->AddToPlaylist("music/01.ogg");
    music->PlayNow("music/01.ogg");
    const int threadsBefore = COggStream::GetThreadsStarted();
    // The mode is INGAME and the playlist is active, so the player has every reason to try the
    // next track during these frames.
    for (int frame = 0; frame < 300; ++frame) // five seconds at 60 frames per second
    {
        music->Update(1.0f / 60.0f);
        EXPECT_EQ(COggStream::GetLiveCount(), 0);
    }
    // The live count is sampled once a frame; this total would also show a thread that started and
    // ended between two samples.
    EXPECT_EQ(COggStream::GetThreadsStarted(), threadsBefore);
    EXPECT_EQ(music->m_pStream, nullptr);

    CMusicPlayer::DestroyInstance();
    CSoundGroupManager::DestroyInstance();
    CSoundManager::DestroyInstance();
    CArchiveSet::DestroyInstance();
    // The opener is set on the class, not the instance, so it outlives DestroyInstance and would
    // make Init fail in later tests.
    CSoundManager::SetDeviceOpener(nullptr);
    SetSoundWorld(nullptr);
}
