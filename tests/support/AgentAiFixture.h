/*
 * The agent behaviour tests' fixture: the AI fixture's small floor with the player stand-in on
 * it, agents with the real agent controller whose model puts the head and neck where the agent
 * stands (the neck looking along its facing, for perception and sight lines), walls owned by
 * props (desks, glass) and a clock and frame time the tests step by hand.
 */
#pragma once

#include "AiTestFixture.h"
#include "TestClock.h"

#include "ai/agents/AIAgent.h"
#include "ai/agents/AgentChaseBehaviour.h"
#include "entities/EntityKind.h"
#include "player/Player.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "floor/Tile.h"

#include <cstring>
#include <memory>
#include <vector>

// The head and neck follow the owner: the head 16 up, the neck looking along the facing.
class CAgentModel : public CRecordingModel
{
  public:
    static constexpr float HEAD_HEIGHT = 16.0f;

    CMatrix4x4* GetBoneMatrix(CMatrix4x4* out, const char* bone) override
    {
        CRecordingModel::GetBoneMatrix(out, bone);
        if (!owner || (std::strcmp(bone, "head") != 0 && std::strcmp(bone, "neck") != 0))
            return out;
        out->Identity();
        CVector3D f = owner->facing;
        f.y = 0.0f;
        if (f.GetSqrMagnitude() == 0.0f)
            f = CVector3D(0.0f, 0.0f, 1.0f);
        f.Normalize();
        // The neck looks down its negated second axis.
        out->m[0] = f.z, out->m[1] = 0.0f, out->m[2] = -f.x;
        out->m[4] = -f.x, out->m[5] = 0.0f, out->m[6] = -f.z;
        out->m[8] = 0.0f, out->m[9] = 1.0f, out->m[10] = 0.0f;
        out->m[12] = owner->position.x;
        out->m[13] = owner->position.y + HEAD_HEIGHT;
        out->m[14] = owner->position.z;
        return out;
    }

    const CBaseEntity* owner = nullptr;
};

class AgentAiTest : public AiTest
{
  protected:
    static constexpr float STEP = 1.0f / 30.0f;

    void SetUp() override
    {
        AiTest::SetUp();
        stepper.dt = STEP;
        CGameStateManager::GetInstance()->m_state = 0;
        world->options.difficulty = 1;
        player.name = "ORRIN";
        player.floor = &floor;
        player.noiseLevel = 0.0f;
        AddLocomotionAnimations(playerModel);
        playerModel.SetAnimationLength("impact1front", 1.0f);
        player.model = &playerModel;
        player.actions = new CActionController(&player);
        player.actions->AddAction("relax", "", 1, 0, 1.0f, false, false, false);
        player.actions->AddAction("impact1front", "relax", 0, 5, 1.0f, false, false, false);
        player.actions->PlayAction("relax", false);
        player.SetPositionNow(grid->Centre(21, 21));
        world->player = &player;
        world->AddEntity(&player);
    }
    void TearDown() override
    {
        for (auto& p : props)
            p->model = nullptr;
        world->player = nullptr;
        player.model = nullptr;
        CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
        AiTest::TearDown();
    }

    // An agent with its controller (blocker mask as agents have it), wandering nowhere yet.
    CTestCharacter* MakeAgent(const char* name, const CVector3D& at)
    {
        auto pModel = std::make_unique<CAgentModel>();
        AddLocomotionAnimations(*pModel);
        pModel->SetAnimationLength("shoot", 1.0f);
        pModel->SetAnimationLength("meleeattack", 1.0f);
        CTestCharacter* c = MakeCharacter(name, pModel.get());
        pModel->owner = c;
        c->actions->AddAction("shoot", "relax", 0, 2, 1.0f, false, false, false);
        c->actions->AddAction("meleeattack", "relax", 0, 2, 1.0f, false, false, false);
        c->typeName = "agent";
        c->kind = EEntityKind::Agent;
        c->health = c->maxHealth = 100.0f;
        c->SetPositionNow(at);
        c->SetDirection(CVector3D(0.0f, 0.0f, 1.0f));
        auto* pAi = new CAIAgent(c);
        c->ai = pAi;
        pAi->Init();
        pAi->blockerMask = CTile::AGENT_MASK;
        Register(c);
        stepper.Add(c);
        agentModels.push_back(std::move(pModel));
        return c;
    }
    static CAIAgent* AiOf(CBaseEntity* c) { return static_cast<CAIAgent*>(c->ai); }
    static CAgentModel& ModelOf(CBaseEntity* c) { return *static_cast<CAgentModel*>(c->model); }
    static CAIAgentChaseAndAttackEnemyBehaviour* Chase(CBaseEntity* c)
    {
        return static_cast<CAIAgentChaseAndAttackEnemyBehaviour*>(
            c->ai->GetBehaviour(EBehaviourType::AgentChaseAndAttackEnemy));
    }
    // Where the current path ends; far away without one.
    static CVector3D PathEnd(CBaseEntity* c)
    {
        return c->ai->waypoints.GetTail() ? c->ai->waypoints.GetTail()->value.position
                                          : CVector3D(1e9f, 0.0f, 1e9f);
    }
    template <class T> static T* Behaviour(CBaseEntity* c, EBehaviourType type)
    {
        return static_cast<T*>(c->ai->GetBehaviour(type));
    }

    // A wall from a to b whose two polygons belong to a prop of that type ("" for none).
    CBaseEntity* AddPropWall(const CVector3D& a, const CVector3D& b, const char* type)
    {
        grid->AddWall(a, b);
        if (!*type)
            return nullptr;
        props.push_back(std::make_unique<CBaseEntity>());
        CBaseEntity* pProp = props.back().get();
        pProp->typeName = type;
        auto* pNode = floor.polygons.GetTail();
        for (int i = 0; i < 2 && pNode; ++i, pNode = pNode->prev)
            pNode->value->SetOwner(pProp);
        return pProp;
    }

    // One controller update with the step's frame time, the clock moved on by `seconds`.
    static void UpdateAfter(CBaseEntity* c, float seconds)
    {
        AdvanceTestClock(seconds);
        c->frameTime = STEP;
        c->ai->Update();
    }

    std::vector<std::unique_ptr<CAgentModel>> agentModels;
    std::vector<std::unique_ptr<CBaseEntity>> props;
    CRecordingModel playerModel;
    CPlayer player;
};
