/*
 * What the furniture tests share: the building fixture (a current floor on the fake device
 * whose models follow their entities' pose, meshes written into a run folder), the player with
 * a model of his own and the few actions the tests need, agents that only record the noises
 * they hear, and, for the props that play named sounds, the sound manager on OpenAL's null
 * device with short tones under the names the props ask for.
 */
#pragma once

#include "BuildingTestKit.h"
#include "TestClock.h"
#include "../game_sound/SoundTestSupport.h"

#include "FakeModel.h"
#include "ai/core/AIBehaviour.h"
#include "ai/agents/AIAgent.h"
#include "app/ArchiveSet.h"
#include "entities/ActionController.h"
#include "player/Player.h"
#include "shared/Timer.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "story/TimeLineManager.h"

#include <memory>
#include <string>
#include <vector>

// An agent's controller that only counts the noises it hears.
class CHearingAgentAI : public CAIAgent
{
  public:
    using CAIAgent::CAIAgent;
    void GetAlerted(const CVector3D&, CBaseEntity*) override { ++alerts; }
    int alerts = 0;
};

class FurnitureTest : public BuildingTest
{
  protected:
    static constexpr float FRAME = 1.0f / 30.0f;

    void SetUp() override
    {
        BuildingTest::SetUp();
        SetTestClock(100.0f);
        CTimeLineManager::GetInstance()->RegisterAll();
        player = Adopt(std::make_unique<CPlayer>(), "orrin", CVector3D(0, 0, -40));
        player->model = &playerModel;
        player->actions = new CActionController(player);
        player->actions->AddAction("idle", "", 1, 0, 1.0f, false, false, true);
        world->player = player;
    }
    void TearDown() override
    {
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        for (CBaseEntity* pAgent : agents)
            pAgent->ai->currentBehaviour = nullptr;
        listening.clear();
        story->m_powerOff = false;
        story->m_emergencyLighting = false;
        story->m_dynamitePicked = false;
        story->m_assetsCountdown = 0.0f;
        player->model = nullptr;
        if (soundStarted)
        {
            CSoundGroupManager::DestroyInstance();
            CSoundManager::DestroyInstance();
            CArchiveSet::DestroyInstance();
            SetSoundWorld(nullptr);
        }
        BuildingTest::TearDown();
    }

    // An agent that can perceive and counts what it hears.
    CHearingAgentAI* MakeHearingAgent(const char* name, const CVector3D& at)
    {
        auto agent = std::make_unique<CBaseEntity>();
        agent->kind = EEntityKind::Agent;
        agent->health = 10.0f;
        auto* pHearing = new CHearingAgentAI(agent.get());
        listening.push_back(std::make_unique<CAIBehaviour>(EBehaviourType::None));
        pHearing->currentBehaviour = listening.back().get();
        agent->ai = pHearing;
        agents.push_back(Adopt(std::move(agent), name, at));
        return pHearing;
    }

    // The player stands there facing along the direction (his model follows).
    void PlacePlayer(const CVector3D& at, const CVector3D& facing)
    {
        player->SetPositionNow(at);
        player->FaceDirection(facing);
    }

    void AdvanceClock(float seconds) { AdvanceTestClock(seconds); }

    // The pending entities of that type name, in the order they were made.
    std::vector<CBaseEntity*> Pending(const char* typeName) const
    {
        std::vector<CBaseEntity*> out;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (p->value->typeName == typeName)
                out.push_back(p->value);
        return out;
    }

    // The sound manager on the null device with these named sounds loaded.
    void StartSound(const std::vector<std::string>& names)
    {
        std::vector<STEntry> entries;
        for (const std::string& name : names)
            entries.push_back({"sounds/" + name + ".wav", ToneWav(0.05f)});
        ASSERT_TRUE(WriteArchive("sounds.cvk", entries));
        soundWorld.hasPlayer = true;
        soundWorld.playerFloor = &floor;
        SetSoundWorld(&soundWorld);
        soundStarted = true;
        CArchiveSet::GetInstance()->OpenSounds();
        ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
        for (const std::string& name : names)
            ASSERT_TRUE(CSoundManager::GetInstance()->Load(name.c_str(),
                                                           ("sounds/" + name + ".wav").c_str()));
        CSoundGroupManager::GetInstance()->CreateGroups();
    }
    static bool Playing(int32_t source)
    {
        ALint state = AL_STOPPED;
        if (source != -1)
            alGetSourcei(static_cast<ALuint>(source), AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    static int Sources() { return CSoundManager::GetInstance()->GetActiveSourceCount(); }

    CPlayer* player = nullptr;
    CFakeModel playerModel;
    CFakeSoundWorld soundWorld;
    bool soundStarted = false;
    std::vector<std::unique_ptr<CAIBehaviour>> listening;
    std::vector<CBaseEntity*> agents;
};
