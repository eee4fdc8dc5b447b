/*
 * The looping sounds of the hazards on OpenAL's null device: the fire zone's loop and the
 * extinguisher's spraying loop each start once on one source and stop on it.
 */
#include "../game_sound/SoundTestSupport.h"
#include "HazardTestKit.h"
#include "app/ArchiveSet.h"
#include "app/ResourceStartup.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "sound/SoundManager.h"
#include "props/Building.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

namespace
{

// Runs the hazards against the real sound manager, fed from a small archive of test tones. The run
// directory is a member, so it exists before SetUp writes the archive under a relative name.
class LoopSound : public HazardTest
{
  protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        std::vector<STEntry> entries;
        // One tone for each variant in the fire group's table, so every variant file has a sound
        // behind it when the groups are filled.
        for (int v = 0; v < CResourceStartup::GetGroupInfo(SOUND_GROUP_FIRE_LOOP).variants; ++v)
            entries.push_back(
                {"sounds/" +
                     std::string(
                         CResourceStartup::GetVariantFile(SOUND_GROUP_FIRE_LOOP, v).GetText()),
                 ToneWav(0.05f)});
        entries.push_back({"sounds/fireextloop.wav", ToneWav(0.05f)});
        ASSERT_TRUE(WriteArchive("sounds.cvk", entries));
        soundWorld.hasPlayer = true;
        soundWorld.playerFloor = &floor;
        SetSoundWorld(&soundWorld);
        CArchiveSet::GetInstance()->OpenSounds();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
        // Adding 7 skips the "sounds/" prefix, so "sounds/fireextloop.wav" is loaded under the
        // name "fireextloop.wav".
        for (const STEntry& e : entries)
            CSoundManager::GetInstance()->Load(e.name.c_str() + 7, e.name.c_str());
        // The extinguisher's loop is loaded a second time under its name without the extension.
        CSoundManager::GetInstance()->Load("fireextloop", "sounds/fireextloop.wav");
        CSoundGroupManager::GetInstance()->CreateGroups();
        CResourceStartup::FillSoundGroups();
    }
    // Takes the sound side down in reverse: groups, then the manager, then the archives. The sound
    // world is detached before the base tear-down because it points at the fixture's floor.
    void TearDown() override
    {
        player->device = nullptr;
        game.device.input = STInputState{};
        CSoundGroupManager::DestroyInstance();
        CSoundManager::DestroyInstance();
        CArchiveSet::DestroyInstance();
        SetSoundWorld(nullptr);
        HazardTest::TearDown();
    }
    static bool Playing(int source)
    {
        ALint state = AL_STOPPED;
        // Source -1 stands for no sound and counts as stopped. It must not reach OpenAL, where the
        // cast would turn it into a huge source name.
        if (source != -1)
            alGetSourcei(static_cast<ALuint>(source), AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    CTempRunDir runDir;
    CFakeSoundWorld soundWorld;
};
} // namespace

TEST_F(LoopSound, TheFireLoopsOnOneSourcePausesForAFadeAndStopsWhenItGoesOut)
{
    CGameStateManager::GetInstance()->m_state = 17;
    auto* pZone = Place(std::make_unique<CFireZone>(), "TESTFIRE", CVector3D(10, 0, 0));
    pZone->Init("firezone");
    pZone->Activate();
    // The loop starts on activation, before any update.
    const int source = pZone->loopSource;
    ASSERT_NE(source, -1);
    EXPECT_TRUE(Playing(source));
    // A zone that started a new loop on each update would raise this count during the following
    // half second.
    const int sources = CSoundManager::GetInstance()->GetActiveSourceCount();
    Run(pZone, 0.5f);
    EXPECT_EQ(pZone->loopSource, source);
    EXPECT_EQ(CSoundManager::GetInstance()->GetActiveSourceCount(), sources);

    // Silent while the screen fades, back afterwards.
    world->fadeTarget = 1.0f - game.device.fadePower;
    Run(pZone, 0.2f);
    EXPECT_EQ(pZone->loopSource, -1);
    EXPECT_FALSE(Playing(source));
    world->fadeTarget = game.device.fadePower;
    soundWorld.seconds += 1.0; // past the group's replay interval
    pZone->Update(FRAME);
    // The restarted loop may get another source number, so it is read afresh and not compared with
    // the first one.
    const int again = pZone->loopSource;
    ASSERT_NE(again, -1);
    EXPECT_TRUE(Playing(again));

    // Calls the zone's foam handler directly, so the stop is tested without flying a puff.
    pZone->OnFoamHit(player.get(), pZone->position, CVector3D(0, 0, 0));
    EXPECT_EQ(pZone->loopSource, -1);
    EXPECT_FALSE(Playing(again));
}

TEST_F(LoopSound, TheExtinguisherLoopStartsOnceWhileYIsHeld)
{
    if (!world->FindWeaponDefinition("fireext"))
        BuildWeaponTable(world->weaponDefinitions);
    player->device = &game.device;
    player->SetHeldItem(CKvoString("fireext"));
    player->heldCharge = 3.0f;
    player->actions->PlayAction("relaxfireext", true);
    // Item, charge, pose and button are all in place before the first Think, which has to start
    // the loop on its own.
    game.device.input.players[0].held[PAD_BUTTON_Y] = true;
    player->Think();
    const int source = player->extinguisherSource;
    ASSERT_NE(source, -1);
    EXPECT_TRUE(Playing(source));
    // Two more Thinks with the button still held must keep the same source.
    player->Think();
    player->Think();
    EXPECT_EQ(player->extinguisherSource, source) << "started once";
    game.device.input.players[0].held[PAD_BUTTON_Y] = false;
    player->Think();
    EXPECT_EQ(player->extinguisherSource, -1);
    EXPECT_FALSE(Playing(source));
}
