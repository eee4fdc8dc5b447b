// The server-room door's sounds on OpenAL's null device: a scan loops on one source however often
// it is started, and the player refused on floor 4 hears the refusal while the loop stops.
#include "../game_sound/SoundTestSupport.h"
#include "BuildingTestKit.h"

#include "app/ArchiveSet.h"
#include "player/Player.h"
#include "props/Walls.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "story/TimeLineManager.h"

namespace
{
class ServerRoomSound : public BuildingTest
{
  protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        WriteModelPane("serverentrance", "lockobject.obj", -20, 20, 0, 43, 0);
        CTimeLineManager::GetInstance()->RegisterAll();
        player = Adopt(std::make_unique<CPlayer>(), "orrin", CVector3D(-30, 0, 20));
        world->player = player;
        // Only the loop and the refusal exist: an opening's chime would start nothing.
        const std::vector<STEntry> entries = {{"sounds/labdoorscanloop.wav", ToneWav(0.05f)},
                                              {"sounds/labdoorfail.wav", ToneWav(0.05f)}};
        ASSERT_TRUE(WriteArchive("sounds.cvk", entries));
        soundWorld.hasPlayer = true;
        soundWorld.playerPosition = player->position;
        soundWorld.playerFloor = &floor;
        SetSoundWorld(&soundWorld);
        CArchiveSet::GetInstance()->OpenSounds();
        ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
        for (const STEntry& e : entries)
        {
            const std::string name = e.name.substr(7, e.name.size() - 11);
            CSoundManager::GetInstance()->Load(name.c_str(), e.name.c_str());
        }
        CSoundGroupManager::GetInstance()->CreateGroups();
    }
    void TearDown() override
    {
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        CSoundGroupManager::DestroyInstance();
        CSoundManager::DestroyInstance();
        CArchiveSet::DestroyInstance();
        SetSoundWorld(nullptr);
        BuildingTest::TearDown();
    }
    static bool Playing(int source)
    {
        ALint state = AL_STOPPED;
        if (source != -1)
            alGetSourcei(static_cast<ALuint>(source), AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    CFakeSoundWorld soundWorld;
    CPlayer* player = nullptr;
};
} // namespace

TEST_F(ServerRoomSound, ASecondScanStartKeepsTheOneLoopAndARefusalStopsIt)
{
    floor.name = "floor4.ssd";
    story->m_state = 4;
    auto* pDoor = Make<CServerEntrance>("serverentrance", "LABDOOR", CVector3D(0, 0, 0));
    pDoor->Activate();
    pDoor->StartScan("");
    const int loop = pDoor->scanSoundSource;
    ASSERT_NE(loop, -1);
    EXPECT_TRUE(Playing(loop));
    const int sources = CSoundManager::GetInstance()->GetActiveSourceCount();
    pDoor->StartScan("");
    EXPECT_EQ(pDoor->scanSoundSource, loop);
    EXPECT_EQ(CSoundManager::GetInstance()->GetActiveSourceCount(), sources);

    // Two seconds on, the player without the Dickhead is refused: the buzz plays on a source of
    // its own, the loop stops.
    pDoor->Update(1.0f);
    pDoor->Update(1.01f);
    EXPECT_EQ(pDoor->state, EClosableWallState::Closed);
    EXPECT_EQ(pDoor->scanSoundSource, -1);
    EXPECT_FALSE(Playing(loop));
    const int refusal = static_cast<int>(CSoundManager::GetInstance()->GetLastSource());
    EXPECT_NE(refusal, loop);
    EXPECT_TRUE(Playing(refusal)) << "labdoorfail";
    EXPECT_TRUE(CTimeLineManager::GetInstance()->IsPlaying(ETimeLine::CannotOpenServer));
}
