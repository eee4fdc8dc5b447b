// Sound groups: the group table filled at start-up, throttling per group and per entity, the
// distance rule, the listener placement, the silence rule, and harmless bad input.
#include <gtest/gtest.h>

#include <cstring>

#include "SoundTestSupport.h"
#include "app/ArchiveSet.h"
#include "app/ResourceStartup.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "shared/Random.h"
#include "shared/Timer.h"

namespace
{
// The two floors are bare made-up addresses with no CScenario object behind them. Code under test
// may compare them, as the listener choice does with the player's floor, but following one would
// read invalid memory.
CScenario* const FLOOR_A = reinterpret_cast<CScenario*>(0x100);
CScenario* const FLOOR_B = reinterpret_cast<CScenario*>(0x200);

// Each test gets its own archive, null-device sound manager and filled group table, and a world
// whose clock moves when the test moves it. Throttling is therefore tested without waiting, while
// playback itself runs on OpenAL.
class SoundGroupTest : public ::testing::Test
{
  protected:
    // The order matters: the archive must be on disk before OpenSounds, and the device initialised
    // before the sounds are loaded. A failed ASSERT ends SetUp early and the test body does not
    // run.
    void SetUp() override
    {
        // Every group variant as a tiny sound, registered under its file name as the intro's
        // preload does.
        std::vector<STEntry> entries;
        for (int g = 0; g < SOUND_GROUP_COUNT; ++g)
            for (int v = 0; v < CResourceStartup::GetGroupInfo(g).variants; ++v)
            {
                const std::string file = CResourceStartup::GetVariantFile(g, v).GetText();
                // Groups can share files, as 26 and 28 do with eight names, so a name already
                // collected is skipped and the archive holds one entry per file.
                bool seen = false;
                for (const STEntry& e : entries)
                    seen = seen || e.name == "sounds/" + file;
                if (!seen)
                    entries.push_back({"sounds/" + file, ToneWav(0.02f)});
            }
        entries.push_back({"sounds/bradexplosion.wav", ToneWav(0.02f)});
        ASSERT_TRUE(WriteArchive("sounds.cvk", entries));

        SetSoundWorld(&m_World);
        CArchiveSet::GetInstance()->OpenSounds();
        ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
        // Adding 7 skips "sounds/", so "sounds/dooropen.wav" is registered as "dooropen.wav", the
        // form in which the groups list their variants.
        for (const STEntry& e : entries)
            CSoundManager::GetInstance()->Load(e.name.c_str() + 7, e.name.c_str());
        // The loop above registered this file as "bradexplosion.wav"; this second registration
        // gives the same data the name without an extension.
        CSoundManager::GetInstance()->Load("bradexplosion", "sounds/bradexplosion.wav");
        m_pGroups = CSoundGroupManager::GetInstance();
        m_pGroups->CreateGroups();
        CResourceStartup::FillSoundGroups();
        // A fixed seed makes the random draws repeat from run to run.
        KvoSrand(7);
    }
    // The singletons go first, while the archive folder and the fake world still exist. The world
    // pointer is cleared because m_World dies with the fixture and the global must not outlive it.
    void TearDown() override
    {
        CSoundGroupManager::DestroyInstance();
        CSoundManager::DestroyInstance();
        CArchiveSet::DestroyInstance();
        SetSoundWorld(nullptr);
    }

    // Keeps the two flags the same for all group plays, so that tests vary just the group, the
    // source and the listener. With no listener given, the manager picks the player or the camera.
    bool Play(int group, CBaseEntity& e, CBaseEntity* listener = nullptr)
    {
        return m_pGroups->PlayGroupSound(group, &(e), false, true, listener);
    }
    static float LastGain()
    {
        // OpenAL gains are not negative, so -1 survives only if the query failed and cannot match
        // an expected gain.
        float gain = -1;
        alGetSourcef(CSoundManager::GetInstance()->GetLastSource(), AL_GAIN, &gain);
        return gain;
    }

    // Declared first, so it enters the temporary folder before the other members exist and removes
    // it after they are gone. TearDown has run by then.
    CTempRunDir m_Dir;
    CFakeSoundWorld m_World;
    CSoundGroupManager* m_pGroups = nullptr;
    // Both entities stand about 14 units from the default camera at the origin, well within the
    // range of full gain, so distance does not disturb the throttling tests.
    CTestEntity m_Zombie{"ZOMBIE01", CVector3D(10, 0, 10), FLOOR_A};
    CTestEntity m_Pawn{"PAWN01", CVector3D(-10, 0, 10), FLOOR_A};
};
} // namespace

TEST_F(SoundGroupTest, TableHoldsTheGroupsTheirVariantsAndIntervals)
{
    int names = 0;
    for (int g = 0; g < SOUND_GROUP_COUNT; ++g)
        names += int(m_pGroups->GetGroup(g)->m_Variants.GetCount());
    // Counts list places, not distinct files: a file shared by two groups counts twice.
    EXPECT_EQ(names, 193);

    CSoundGroup* hits = m_pGroups->GetGroup(3);
    ASSERT_EQ(hits->m_Variants.GetCount(), 9u);
    EXPECT_STREQ(hits->m_Variants.At(0).GetText(), "generichit01.wav");
    EXPECT_STREQ(hits->m_Variants.At(8).GetText(), "generichit09.wav");
    const char* singles[] = {"dooropen.wav", "doorclose.wav", "doorslam.wav"};
    for (int g = 8; g <= 10; ++g)
    {
        ASSERT_EQ(m_pGroups->GetGroup(g)->m_Variants.GetCount(), 1u);
        EXPECT_STREQ(m_pGroups->GetGroup(g)->m_Variants.At(0).GetText(), singles[g - 8]);
    }
    // The two groups share their first eight names in the same order, yet differ in their
    // intervals (5 s and 2 s against 0.5 s and 0.5 s).
    for (unsigned int v = 0; v < 8; ++v)
        EXPECT_EQ(m_pGroups->GetGroup(26)->m_Variants.At(v),
                  m_pGroups->GetGroup(28)->m_Variants.At(v));
    EXPECT_STREQ(m_pGroups->GetGroup(53)->m_Variants.At(1).GetText(), "stealthslide02.wav");

    // Each row gives the group, then the wait for one entity, then the wait for the whole group.
    // In group 4 one entity waits 0.15 s, while another may sound after 0.1 s.
    struct
    {
        int group;
        float entity, group_;
    } const intervals[] = {{0, 0.2f, 0.2f},   {4, 0.15f, 0.1f},   {11, 0.1f, 0.025f},
                           {15, 3.5f, 0.5f},  {25, 5, 1},         {26, 5, 2},
                           {27, 7, 2},        {28, 0.5f, 0.5f},   {37, 5, 1},
                           {43, 0.2f, 0.05f}, {48, 0.05f, 0.05f}, {53, 0.2f, 0.2f}};
    for (const auto& i : intervals)
    {
        EXPECT_FLOAT_EQ(m_pGroups->GetGroup(i.group)->m_fEntityInterval, i.entity) << i.group;
        EXPECT_FLOAT_EQ(m_pGroups->GetGroup(i.group)->m_fGroupInterval, i.group_) << i.group;
    }

    // A name the group holds already, in another case, is not added again.
    m_pGroups->AddVariant(3, "GENERICHIT01.WAV");
    // The pointer taken at the start still shows the group's current contents.
    EXPECT_EQ(hits->m_Variants.GetCount(), 9u);
}

TEST_F(SoundGroupTest, ThrottlesPerGroupAndPerEntity)
{
    // Default intervals: 0.2 s for the group, 0.2 s for one entity.
    EXPECT_TRUE(Play(3, m_Zombie));
    m_World.seconds += 0.1;
    EXPECT_FALSE(Play(3, m_Pawn)); // the group is still busy
    // Now 0.25 s after the zombie's sound, so the group is free, and the pawn has no earlier play
    // of its own to wait for.
    m_World.seconds += 0.15;
    EXPECT_TRUE(Play(3, m_Pawn));
    // This is 0.2 s after the pawn's sound and 0.45 s after the zombie's own.
    m_World.seconds += 0.2;
    EXPECT_TRUE(Play(3, m_Zombie));

    // Scream: nobody for 1 s after a scream, the same entity not for 5 s.
    m_World.seconds = 2000;
    EXPECT_TRUE(Play(37, m_Zombie));
    m_World.seconds = 2000.9;
    EXPECT_FALSE(Play(37, m_Pawn));
    // At 1.1 s the group is free again, so the zombie is held back by its own 5 s alone and the
    // pawn may scream.
    m_World.seconds = 2001.1;
    EXPECT_FALSE(Play(37, m_Zombie));
    EXPECT_TRUE(Play(37, m_Pawn));
    m_World.seconds = 2004.9;
    EXPECT_FALSE(Play(37, m_Zombie));
    // The zombie's wait runs from its scream at 2000, 5.2 s ago. Had the throttled try at 2004.9
    // moved its stamp, just 0.3 s would have passed and this play would be refused.
    m_World.seconds = 2005.2;
    EXPECT_TRUE(Play(37, m_Zombie));
}

TEST_F(SoundGroupTest, ThrottlingRunsOnPlainSecondsAcrossTheDay)
{
    // One entity's footsteps across midnight: 0.3 s apart, they are not held back until the
    // clock passes the stamp again.
    m_World.seconds = 86399.9;
    EXPECT_TRUE(Play(43, m_Zombie));
    // The plain difference to the stamp is now about -86399.7, although 0.3 s have passed; taken
    // literally it would block the entity for almost a day.
    m_World.seconds = 0.2;
    EXPECT_TRUE(Play(43, m_Zombie));
    // Only 0.05 s after the second step, so the 0.2 s entity interval applies as usual after
    // midnight.
    m_World.seconds = 0.25;
    EXPECT_FALSE(Play(43, m_Zombie));
}

namespace
{
// A counter in milliseconds (1000 ticks per second) that stands still until the test adds to it.
// Sleep returns at once, so a wait requested through this clock costs no real time.
class CSteppedClock : public ITimerClock
{
  public:
    int64_t now = 0;
    bool QueryFrequency(int64_t* frequency) override
    {
        *frequency = 1000;
        return true;
    }
    int64_t ReadCounter() override { return now; }
    void Sleep(double) override {}
};
} // namespace

TEST_F(SoundGroupTest, TheFrameClockGivesPlainSecondsOverAMinuteBoundary)
{
    // The game's own clock, read by the default world: its value jumps from 59.95 to 100.05
    // at the minute, which must not count as 40 seconds.
    SetSoundWorld(nullptr);
    // The timer is a singleton that works with this local clock, so it must be reset before the
    // clock goes out of scope. The checks here are EXPECTs, which let the function reach that last
    // line.
    CSteppedClock clock;
    CTimer& timer = CTimer::GetInstance();
    timer.Reset(&clock);
    // One frame of 50 ms.
    auto step = [&]
    {
        clock.now += 50;
        timer.Update();
    };
    // Stops just short of the minute, so that the two steps after the first play carry the clock
    // over it.
    while (GetSoundWorld()->GetSeconds() < 59.9)
        step();
    EXPECT_TRUE(Play(43, m_Zombie));
    step();
    step();
    EXPECT_EQ(timer.GetMinutes(), 1);
    EXPECT_FALSE(Play(43, m_Zombie)); // 0.1 s later: within the entity's 0.2 s
    // Three more steps make 0.25 s since the first play, past the 0.2 s limit.
    step();
    step();
    step();
    EXPECT_TRUE(Play(43, m_Zombie));
    timer.Reset(nullptr);
}

TEST_F(SoundGroupTest, DistanceCutsOffAndSoftens)
{
    // The fake world has no player by default, so distances are measured from the camera.
    m_World.cameraPosition = CVector3D(0, 0, 0);
    // From 64 units on the gain is 1 - d²/90000, where 90000 is 300²; nearer sounds keep gain 1.
    // At 150 units that is 1 - 22500/90000 = 0.75. The gain steps down to about 0.954 at 64, and
    // at 300 the sound is refused.
    struct
    {
        CVector3D at;
        bool played;
        float gain;
    } const cases[] = {
        {CVector3D(300, 0, 0), false, 0},
        {CVector3D(0, 5000, 299.9f), true, 1.0f - 299.9f * 299.9f / 90000.0f}, // height ignored
        {CVector3D(212.2f, 0, 212.2f), false, 0},                              // 300.09 away
        {CVector3D(63.9f, 0, 0), true, 1.0f},
        {CVector3D(64, 0, 0), true, 1.0f - 4096.0f / 90000.0f},
        {CVector3D(150, -80, 0), true, 0.75f},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A full second passes the group's interval, and a new name for each case means no entity
        // stamp from an earlier one. A refusal can then come from distance alone.
        m_World.seconds += 1.0;
        char name[16];
        std::snprintf(name, sizeof(name), "E%d", n++);
        CTestEntity e(name, c.at, FLOOR_B);
        EXPECT_EQ(Play(0, e), c.played) << n;
        // After a refusal the last source would still be that of an earlier sound.
        if (c.played)
        {
            EXPECT_NEAR(LastGain(), c.gain, 1e-4f) << n;
        }
    }
}

TEST_F(SoundGroupTest, ListenerIsTheListenerEntityThePlayerOrTheCamera)
{
    m_World.hasPlayer = true;
    m_World.playerPosition = CVector3D(5, 0, 5);
    m_World.playerFloor = FLOOR_A;
    m_World.cameraPosition = CVector3D(-50, 80, -50);
    // The direction has length 5, so the expected unit vector is (0, -3/5, 4/5) = (0, -0.6, 0.8).
    m_World.cameraDirection = CVector3D(0, -3, 4);
    CTestEntity listener("LISTENER", CVector3D(40, 1, 2), FLOOR_B);
    CTestEntity upstairs("UPSTAIRS", CVector3D(0, 0, 0), FLOOR_B);

    // A given listener entity wins even on another floor. Otherwise a source on the player's floor
    // is heard from the player's place, and one elsewhere from the camera; both use the camera's
    // direction.
    struct
    {
        CBaseEntity* source;
        CBaseEntity* listener;
        CVector3D position;
        CVector3D at;
    } const cases[] = {
        {&m_Zombie, &(listener), CVector3D(40, 1, 2), CVector3D(0, 0, 1)},
        {&m_Zombie, nullptr, CVector3D(5, 0, 5), CVector3D(0, -0.6f, 0.8f)},
        {&upstairs, nullptr, CVector3D(-50, 80, -50), CVector3D(0, -0.6f, 0.8f)},
    };
    for (const auto& c : cases)
    {
        m_World.seconds += 10.0;
        ASSERT_TRUE(Play(0, *c.source, c.listener)) << c.source->name.GetText();
        float position[3], orientation[6];
        alGetListenerfv(AL_POSITION, position);
        alGetListenerfv(AL_ORIENTATION, orientation);
        EXPECT_FLOAT_EQ(position[0], c.position.x);
        EXPECT_FLOAT_EQ(position[1], c.position.y);
        EXPECT_FLOAT_EQ(position[2], c.position.z);
        // The listener faces a direction (unit length), never a point.
        EXPECT_NEAR(orientation[0], c.at.x, 1e-5f);
        EXPECT_NEAR(orientation[1], c.at.y, 1e-5f);
        EXPECT_NEAR(orientation[2], c.at.z, 1e-5f);
        // OpenAL returns the facing direction in the first three values and the up vector in the
        // last three, so index 4 is the y of up.
        EXPECT_FLOAT_EQ(orientation[4], 1.0f);
    }
    m_World.seconds += 10.0;
    // An explosion has a place but no entity and so no floor to compare. It is heard from the
    // camera at x = -50 even though a player exists at x = 5.
    EXPECT_TRUE(m_pGroups->PlayBradExplosion(CVector3D(-40, 0, -40)));
    float position[3];
    alGetListenerfv(AL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], -50.0f);
}

TEST_F(SoundGroupTest, SilentDuringAFadeOrAFloorChange)
{
    for (int which = 0; which < 2; ++which)
    {
        // Enough time passes for throttling not to explain the refusals below.
        m_World.seconds += 10.0;
        m_World.fading = which == 0;
        m_World.floorChangePending = which == 1;
        EXPECT_FALSE(Play(5, m_Zombie));
        EXPECT_FALSE(m_pGroups->PlaySound(&(m_Zombie), "metalhit01.wav", false, true, nullptr));
        EXPECT_FALSE(m_pGroups->PlayBradExplosion(CVector3D(0, 0, 0)));
        // The same call succeeds at the same moment once the flags are cleared, so the flags alone
        // held it back.
        m_World.fading = m_World.floorChangePending = false;
        EXPECT_TRUE(Play(5, m_Zombie));
    }
    // A refused play leaves the group's time alone, while the entity's stamp moves first.
    m_World.seconds += 10.0;
    // Far beyond the 300-unit limit, with a name not used before, so this play passes the throttle
    // and fails on distance.
    CTestEntity far("FAR", CVector3D(1000, 0, 0), FLOOR_A);
    const float before = m_pGroups->GetGroup(5)->m_fLastPlayTime;
    EXPECT_FALSE(Play(5, far));
    EXPECT_EQ(m_pGroups->GetGroup(5)->m_fLastPlayTime, before);
    // Stamps are looked up by entity name and hold one time per group. The entry must exist before
    // the next line reads through the pointer.
    ASSERT_NE(m_pGroups->GetTimeStamps().Find("FAR"), nullptr);
    EXPECT_EQ(m_pGroups->GetTimeStamps().Find("FAR")->value.m_fTimes[5], float(m_World.seconds));
}

TEST_F(SoundGroupTest, BadGroupsAndEntitiesAreHarmless)
{
    m_World.seconds += 10.0;
    // Emptying the group affects this test alone, since TearDown destroys the manager and SetUp
    // builds a new table.
    CSoundGroup* empty = m_pGroups->GetGroup(7);
    empty->m_Variants.SetSize(0);
    EXPECT_FALSE(Play(7, m_Zombie));
    // Valid groups run from 0 to 53, so -1 and 54 are the nearest values outside.
    for (int group : {-1, 54, 1000})
        EXPECT_FALSE(Play(group, m_Zombie)) << group;
    EXPECT_FALSE(m_pGroups->PlayGroupSound(0, nullptr, false, true, nullptr));
    EXPECT_FALSE(m_pGroups->PlaySound(nullptr, "metalhit01.wav", false, true, nullptr));
    EXPECT_FALSE(m_pGroups->PlaySound(&(m_Zombie), nullptr, false, true, nullptr));
    EXPECT_EQ(m_pGroups->GetGroup(54), nullptr);
    m_pGroups->AddVariant(99, "x.wav"); // ignored
    // A valid play still works after all the bad calls.
    EXPECT_TRUE(m_pGroups->PlaySound(&(m_Zombie), "metalhit01.wav", false, false, nullptr));
}
