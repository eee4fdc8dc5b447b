/*
 * What the agent tests share: the zombie tests' floor, bodies and player stand-in, agents and
 * infected agents made as the floor makes them, controllers that record the commands they are
 * given (so the checks do not depend on the behaviours), the world's shot pool, and the gun
 * items the game throws.
 */
#pragma once

#include "ZombieTestKit.h"

#include "ai/agents/AIAgent.h"
#include "ai/zombies/AIZombie.h"
#include "ai/agents/Agent.h"
#include "ai/workers/Pawn.h"
#include "ai/zombies/ZombieAgent.h"
#include "supply/EntityPool.h"
#include "floor/Tile.h"

#include <cmath>
#include <string>
#include <vector>

// The agent's controller with its commands recorded instead of carried out.
class CRecordingAgentAi : public CAIAgent
{
  public:
    using CAIAgent::CAIAgent;
    void Wander(int nMode) override { calls.push_back("Wander " + std::to_string(nMode)); }
    void TakeDecision() override { calls.push_back("TakeDecision"); }
    void OnHit(CBaseEntity*) override { calls.push_back("OnHit"); }
    void OnHitRecovered() override { calls.push_back("OnHitRecovered"); }
    void OnAttackActionEnd() override { calls.push_back("OnAttackActionEnd"); }
    std::vector<std::string> calls;
};

// The zombie's controller, recording the commands the infected agent gives it.
class CRecordingZombieAi : public CAIZombie
{
  public:
    using CAIZombie::CAIZombie;
    void Wander(int nMode) override { calls.push_back("Wander " + std::to_string(nMode)); }
    void ChaseAndAttack(const char* pszTarget) override
    {
        calls.push_back(std::string("ChaseAndAttack ") + pszTarget);
    }
    void Flee(const CVector3D&, int nMode) override
    {
        calls.push_back("Flee " + std::to_string(nMode));
    }
    std::vector<std::string> calls;
};

class AgentTest : public ZombieTest
{
  protected:
    void SetUp() override
    {
        ZombieTest::SetUp();
        world->renderDevice = &device;
        CPawn::lightImpact = 1;
        CPawn::heavyImpact = 3;
    }
    void TearDown() override
    {
        FreeMade();
        if (poolsMade)
            world->DeletePools();
        world->renderDevice = nullptr;
        CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
        ZombieTest::TearDown();
    }

    // An agent on the centre of a cell facing +z, its controller a recording one, activated.
    template <class T = CAgent> T* MakeAgent(const char* name, int column, int row)
    {
        T* a = Make<T>(name, column, row, "agent");
        delete a->ai;
        a->ai = new CRecordingAgentAi(a);
        a->ai->blockerMask = CTile::AGENT_MASK;
        a->Activate();
        return a;
    }
    CZombieAgent* MakeInfected(const char* name, int column, int row)
    {
        CZombieAgent* z = Make<CZombieAgent>(name, column, row, "zombie_agent");
        delete z->ai;
        z->ai = new CRecordingZombieAi(z);
        z->ai->blockerMask = CTile::ZOMBIE_MASK;
        return z;
    }
    static std::vector<std::string>& Calls(CBaseEntity* p)
    {
        if (auto* a = dynamic_cast<CRecordingAgentAi*>(p->ai))
            return a->calls;
        return static_cast<CRecordingZombieAi*>(p->ai)->calls;
    }

    CEntityPool* Shots()
    {
        if (!poolsMade)
            world->CreatePools();
        poolsMade = true;
        return world->shotPool;
    }
    // The entities of that type the game made and left pending.
    std::vector<CBaseEntity*> Made(const char* type) const
    {
        std::vector<CBaseEntity*> made;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (p->value->typeName == type)
                made.push_back(p->value);
        return made;
    }
    static void Face(CBaseEntity* p, const CVector3D& d)
    {
        p->facing = p->renderedFacing = p->heading = d;
        p->rotation.y = std::atan2(d.x, d.z);
        p->SetRotationNow(p->rotation);
    }

    bool poolsMade = false;
};
