// The game's archives and the resource start-up: reopening, closing, and named sounds that
// are playable right after start-up.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "app/ArchiveSet.h"
#include "app/ResourceStartup.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "shared/FilePacker.h"

// Checks the archive readers and the resource start-up against small archives that each test
// writes for itself before anything is opened. The first test opens, reopens and closes the
// readers through the CArchiveSet singleton. The second sets the sound world, initialises the
// sound manager and creates the groups before it runs the start-up, then destroys the singletons
// it used.
TEST(ArchiveSet, ReopeningReplacesTheReaderAndCloseAllEmptiesEveryField)
{
    CTempRunDir dir;
    ASSERT_TRUE(WriteArchive("music.cvk", {{"music/01.ogg", {1, 2, 3}}}));
    CArchiveSet* set = CArchiveSet::GetInstance();
    set->OpenMusic();
    set->OpenSounds(); // missing: an empty reader all the same
    set->OpenResources();
    ASSERT_NE(set->GetMusic(), nullptr);
    ASSERT_NE(set->GetSounds(), nullptr);
    ASSERT_NE(set->GetResources(), nullptr);
    EXPECT_TRUE(set->GetMusic()->Exists("music.cvk", "music/01.ogg"));
    EXPECT_FALSE(set->GetSounds()->Exists("sounds.cvk", "sounds/x.wav"));

    // Same archive name, other entry: a reader that kept its old listing would still find 01.ogg
    // and miss 02.ogg.
    ASSERT_TRUE(WriteArchive("music.cvk", {{"music/02.ogg", {4}}}));
    set->OpenMusic();
    EXPECT_TRUE(set->GetMusic()->Exists("music.cvk", "music/02.ogg"));
    EXPECT_FALSE(set->GetMusic()->Exists("music.cvk", "music/01.ogg"));

    set->CloseAll();
    EXPECT_EQ(set->GetMusic(), nullptr);
    EXPECT_EQ(set->GetSounds(), nullptr);
    EXPECT_EQ(set->GetResources(), nullptr);
    CArchiveSet::DestroyInstance();
}

TEST(ResourceStartup, NamedSoundsArePlayableRightAfterStartUp)
{
    CTempRunDir dir;
    std::vector<STEntry> entries;
    // One short tone per named sound, stored as "sounds/gui_back01.wav" for the name "gui_back01".
    for (int i = 0; i < CResourceStartup::GetNamedSoundCount(); ++i)
        entries.push_back(
            {std::string("sounds/") + CResourceStartup::GetNamedSound(i) + ".wav", ToneWav(0.02f)});
    ASSERT_TRUE(WriteArchive("sounds.cvk", entries));
    CFakeSoundWorld world;
    SetSoundWorld(&world);
    ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
    CSoundGroupManager::GetInstance()->CreateGroups();

    CResourceStartup::Run();
    CSoundManager* sounds = CSoundManager::GetInstance();
    EXPECT_EQ(CResourceStartup::GetNamedSoundCount(), 48);
    for (const char* name : {"vanbrake", "ricochet02", "gui_back01", "menu_off"})
        EXPECT_TRUE(sounds->Play2D(name, 1.0f, false)) << name;
    // Group variants wait for the preload, which registers them under their file names.
    EXPECT_FALSE(sounds->HasSound("metalhit01.wav"));
    EXPECT_EQ(CSoundGroupManager::GetInstance()->GetGroup(0)->m_Variants.GetCount(), 5u);

    CSoundGroupManager::DestroyInstance();
    CSoundManager::DestroyInstance();
    CArchiveSet::DestroyInstance();
    // The world is a local variable, so the pointer to it is cleared, after the singletons are
    // gone, before it leaves scope.
    SetSoundWorld(nullptr);
}
