// The security agent's body: its gaits and where a run may stop, the head that looks about on
// patrol, the van's scripted curve, the seat on the helicopter's ledge (given up when the
// helicopter dies), doors it smashes and what its activation starts.
#include "AgentTestKit.h"
#include "BuildingTestKit.h"
#include "TempFolder.h"

#include "ai/core/AIBehaviour.h"
#include "props/Building.h"
#include "props/Vehicles.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

class AgentBody : public AgentTest
{
  protected:
    void TearDown() override
    {
        if (doorMade)
        {
            floor.RemoveEntity(&door);
            world->pendingEntities.RemoveFirst(&door);
            door.model = nullptr;
        }
        AgentTest::TearDown();
    }
    // A latched door from the floor file, its leaf 32 long along its local +x from the hinge
    // and 3 thick, in the floor's collision tree.
    CDoor* MakeDoor(const char* name, const CVector3D& hinge)
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(meshes.Path());
        WriteModelBox("door", "door_col.obj", 0.0f, 0.0f, -1.5f, 32.0f, 50.0f, 1.5f);
        door.name = name;
        door.device = &device;
        door.floor = &floor;
        door.Init("door");
        std::filesystem::current_path(previous);
        door.fromFloorFile = true;
        door.SetPositionNow(hinge);
        world->AddEntity(&door);
        floor.AddEntity(&door);
        floor.BuildCollisionTree();
        doorMade = true;
        return &door;
    }
    // Walks the agent north through its own steps until it stops walking; false when it was
    // still walking after two seconds. `stepFrom` is where the last step began.
    bool WalkNorthIntoTheDoor(CAgent* a)
    {
        Play(a, "walk");
        Face(a, CVector3D(0.0f, 0.0f, 1.0f));
        a->moveInput = CVector3D(0.0f, 0.0f, 1.0f);
        a->frameTime = FRAME;
        for (int frame = 0; frame < 60; ++frame)
        {
            stepFrom = a->position;
            a->MoveStep();
            if (Current(a) != "walk")
                return true;
        }
        return false;
    }

    CTempFolder meshes;
    CVector3D stepFrom;
    CDoor door;
    bool doorMade = false;
};

TEST_F(AgentBody, StartsWithItsHealthSpeedGunAndOwnActionSet)
{
    CAgent* a = MakeAgent("A", 5, 5);
    EXPECT_EQ(a->kind, EEntityKind::Agent);
    EXPECT_FLOAT_EQ(a->health, 50.0f);
    EXPECT_FLOAT_EQ(a->moveSpeed, 30.0f);
    EXPECT_FLOAT_EQ(a->radius, 5.0f);
    EXPECT_TRUE(a->IsArmed());
    EXPECT_FALSE(ModelOf(a).meshVisible["dickhead"]);
    EXPECT_EQ(Current(a), "relax");
    // Only its own set: no worker or held-item actions.
    EXPECT_EQ(a->actions->GetAction("sit"), nullptr);
    EXPECT_EQ(a->actions->GetAction("walkgun"), nullptr);
    for (const char* name : {"helisitrelax", "jumpoutofheli", "fallfrombuilding"})
        EXPECT_TRUE(a->actions->GetAction(name)->keepsHeight) << name;
    EXPECT_TRUE(a->actions->GetAction("fallfrombuildingloop")->falls);
    EXPECT_FALSE(a->actions->GetAction("jumptoheli")->keepsHeight);
}

TEST_F(AgentBody, AStopEndsTheRunOnTheFootTheFrameAllows)
{
    CAgent* a = MakeAgent("A", 5, 5);
    struct STCase
    {
        int frame;
        const char* after;
    } cases[] = {{0, "runendleft"},  {4, "runendleft"},   {5, "run"},  {8, "run"},
                 {9, "runendright"}, {16, "runendright"}, {17, "run"}, {20, "run"},
                 {21, "runendleft"}, {24, "runendleft"}};
    for (const STCase& c : cases)
    {
        Play(a, "relax");
        Play(a, "run", c.frame);
        a->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        a->UpdateLocomotion();
        EXPECT_EQ(Current(a), c.after) << "frame " << c.frame;
    }
    // Moving on: a walk starts from standing, a run from anything not running; a run slows to
    // a walk only in the stride's middle.
    a->moveInput = CVector3D(0.0f, 0.0f, 1.0f);
    Play(a, "relax");
    a->gait = GAIT_WALK;
    a->UpdateLocomotion();
    EXPECT_EQ(Current(a), "walkinit");
    Play(a, "run", 10);
    a->UpdateLocomotion();
    EXPECT_EQ(Current(a), "walk");
    Play(a, "run", 12);
    a->UpdateLocomotion();
    EXPECT_EQ(Current(a), "run");
    a->gait = GAIT_RUN;
    Play(a, "walk");
    a->UpdateLocomotion();
    EXPECT_EQ(Current(a), "runinit");
}

TEST_F(AgentBody, OnPatrolTheHeadTurnsEveryThreeQuartersOfASecondAndStraightensWhenRunning)
{
    CAgent* a = MakeAgent("A", 5, 5);
    CAIBehaviour patrol(EBehaviourType::AgentPatrol);
    a->ai->currentBehaviour = &patrol;
    // The head turns by the agent's own frame time, half way each frame, whatever the frame
    // clock's delta says; a new target comes every eighth frame.
    CTimer::GetInstance().m_fDelta = 1.0f;
    a->frameTime = 0.1f;
    Play(a, "relax");
    std::set<float> targets;
    for (int i = 0; i < 90; ++i)
    {
        const float before = a->neckYaw;
        const bool picks = a->lookAroundTimer + a->frameTime > 0.75f;
        a->UpdateHeadLook();
        EXPECT_TRUE(a->lookAroundOn);
        if (picks)
        {
            EXPECT_FLOAT_EQ(a->lookAroundTimer, 0.0f);
            targets.insert(a->lookAroundTarget);
        }
        EXPECT_NEAR(a->neckYaw, before + (a->lookAroundTarget - before) * 0.5f, 1e-5f);
    }
    EXPECT_EQ(targets, (std::set<float>{-1.0f, 0.0f, 1.0f}));

    // Running it looks ahead again, easing the yaw back.
    a->lookAroundTarget = 1.0f;
    a->neckYaw = 0.8f;
    Play(a, "run");
    a->UpdateHeadLook();
    EXPECT_FALSE(a->lookAroundOn);
    EXPECT_FLOAT_EQ(a->neckYaw, 0.0f); // the patrol's motion ended: straight at once
    a->neckYaw = 0.8f;
    a->UpdateHeadLook();
    EXPECT_NEAR(a->neckYaw, 0.4f, 1e-5f);
    a->ai->currentBehaviour = nullptr;
}

TEST_F(AgentBody, TheVanCurveEndsExactlyAtItsEndAndRunsItsCallbackOnce)
{
    CAgent* a = MakeAgent("A", 5, 5);
    CCountingCallback::STRecord record;
    a->pathPoint0 = grid->Centre(5, 5);
    a->pathPoint1 = grid->Centre(5, 8);
    a->pathPoint2 = grid->Centre(8, 8);
    a->pathPoint3 = grid->Centre(8, 11);
    a->pathSpeed = 0.5f;
    a->pathEndCallback = new CCountingCallback(record);
    a->pathActive = true;
    EXPECT_FALSE(a->UsesTileNavigation());
    a->frameTime = 0.07f; // the progress passes 1 between frames and stops there
    a->moveSpeed = 0.0f;  // the curve alone carries it
    for (int i = 0; i < 40; ++i)
    {
        a->UpdateMovement();
        if (a->pathActive)
        {
            EXPECT_LT(a->pathProgress, 1.0f);
            EXPECT_EQ(a->gait, GAIT_RUN);
            EXPECT_NEAR(a->moveInput.GetMagnitude(), 1.0f, 1e-4f);
        }
    }
    EXPECT_EQ(record.runs, 1);
    EXPECT_TRUE(record.deleted);
    EXPECT_EQ(a->pathEndCallback, nullptr);
    EXPECT_FALSE(a->pathActive);
    EXPECT_FLOAT_EQ(a->pathProgress, 1.0f);
    EXPECT_FLOAT_EQ(a->moveInput.GetSqrMagnitude(), 0.0f);
    EXPECT_NEAR(a->position.x, a->pathPoint3.x, 1e-3f);
    EXPECT_NEAR(a->position.z, a->pathPoint3.z, 1e-3f);
    EXPECT_TRUE(a->UsesTileNavigation());
}

TEST_F(AgentBody, TheFirstLedgeAgentSitsAtItsOwnOffsetFromTheLedgeBoneWhateverTheSceneGave)
{
    CFakeModel heliModel;
    heliModel.position = CVector3D(100.0f, 50.0f, -20.0f);
    CMatrix4x4 ledge;
    ledge.Identity();
    ledge.Translate(3.0f, 4.0f, 5.0f);
    heliModel.bones["heliledge"] = ledge;
    CBaseEntity heli;
    heli.model = &heliModel;

    struct STCase
    {
        const char* name;
        CVector3D offset;
        CVector3D seat; // from the ledge bone, helicopter model space
    } cases[] = {{"AGENTHELI1", CVector3D(1.0f, 1.0f, 1.0f), CVector3D(10.0f, -6.0f, -15.0f)},
                 {"AGENTHELI2", CVector3D(-8.0f, 0.0f, 2.0f), CVector3D(-8.0f, 0.0f, 2.0f)}};
    int n = 0;
    for (const STCase& c : cases)
    {
        CAgent* a = MakeAgent(c.name, 5 + n++, 5);
        a->ledgeHelicopter = &heli;
        a->ledgeOffset = c.offset;
        a->ledgeYaw = 1.25f;
        a->UpdateModelPosition();
        EXPECT_NEAR(a->position.x, 103.0f + c.seat.x, 1e-4f) << c.name;
        EXPECT_NEAR(a->position.y, 54.0f + c.seat.y, 1e-4f) << c.name;
        EXPECT_NEAR(a->position.z, -15.0f + c.seat.z, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(a->rotation.y, 1.25f);
        EXPECT_FALSE(a->UsesTileNavigation());
        a->ledgeHelicopter = nullptr;
    }
    heli.model = nullptr;
}

TEST_F(AgentBody, AHelicopterKilledSetsDownTheAgentsOnItsLedgeAndNoOthers)
{
    // One made at run time, as the scenes make theirs: killed, it is deleted with the next
    // flush, and no agent may still be placed by its ledge bone, registered or just made.
    auto* pDying = new CHelicopter();
    pDying->name = "HELICOPTER";
    pDying->floor = &floor;
    world->AddEntity(pDying);
    CAgent* registered = MakeAgent("AGENTHELI1", 5, 5);
    world->RegisterPendingEntities();
    CAgent* justMade = MakeAgent("AGENTHELI2", 6, 5);
    CAgent* elsewhere = MakeAgent("AGENTHELI3", 7, 5);
    CBaseEntity otherHeli;
    for (CAgent* a : {registered, justMade})
        a->ledgeHelicopter = pDying;
    elsewhere->ledgeHelicopter = &otherHeli;
    pDying->Kill();
    EXPECT_EQ(registered->ledgeHelicopter, nullptr);
    EXPECT_EQ(justMade->ledgeHelicopter, nullptr);
    EXPECT_EQ(elsewhere->ledgeHelicopter, &otherHeli);
    world->FlushDeletedEntities();
    for (CAgent* a : {registered, justMade})
    {
        const CVector3D standing = a->position;
        a->UpdateModelPosition();
        EXPECT_EQ(a->position, standing) << a->name.GetText();
        EXPECT_TRUE(a->UsesTileNavigation());
    }
    elsewhere->ledgeHelicopter = nullptr;
    world->ForgetEntity(registered);
}

TEST_F(AgentBody, WalkingIntoALatchedDoorItSmashesItTowardItsFarSideAtFrameThirteen)
{
    CAgent* a = MakeAgent("A", 5, 5);
    const CVector3D start = a->position;
    // The leaf lies across its way north, the handle end to its right.
    CDoor* d = MakeDoor("DOOR1", start + CVector3D(-16.0f, 0.0f, 12.0f));

    // In a scene with a partner the door is no matter: it keeps walking against the leaf.
    a->syncedAction->active = true;
    EXPECT_FALSE(WalkNorthIntoTheDoor(a));
    EXPECT_LT(a->position.z, d->position.z - 1.5f) << "the leaf held it";
    EXPECT_EQ(a->targetName.GetLength(), 0);
    a->syncedAction->active = false;

    a->SetPositionNow(start);
    ASSERT_TRUE(WalkNorthIntoTheDoor(a)) << a->position.z - start.z;
    EXPECT_LT(a->position.z, d->position.z - 1.5f) << "stopped on its side of the leaf";
    EXPECT_GT(a->position.z, start.z + 2.0f) << "it walked up to the leaf";
    EXPECT_TRUE(d->latched) << "the push was refused";
    EXPECT_EQ(a->targetName, "DOOR1");
    CVector3D aim;
    d->LocalToWorld(aim, CVector3D(40.0f, 0.0f, 0.0f));
    // It turns from where the leaf stopped it.
    CVector3D toward = aim - stepFrom;
    toward.y = 0.0f;
    toward.Normalize();
    EXPECT_NEAR(a->moveInput.x, toward.x, 1e-4f);
    EXPECT_NEAR(a->moveInput.z, toward.z, 1e-4f);
    PlayTo(a, 12);
    EXPECT_FALSE(d->killed);
    PlayTo(a, 13);
    EXPECT_TRUE(d->killed);
    EXPECT_EQ(a->targetName.GetLength(), 0);
}

TEST_F(AgentBody, ActivationLeavesScenesAndPatrolsAloneAndElseWanders)
{
    CAgent* a = MakeAgent("A", 5, 5);
    EXPECT_EQ(Calls(a), (std::vector<std::string>{"Wander 0"}));

    CAIBehaviour patrol(EBehaviourType::AgentPatrol);
    Calls(a).clear();
    a->ai->currentBehaviour = &patrol;
    a->Activate();
    EXPECT_TRUE(Calls(a).empty());
    EXPECT_EQ(a->ai->currentBehaviour, &patrol);

    CTimeLine scene(ETimeLine::FirstAgent);
    CTimeLineManager::GetInstance()->SetCurrent(&scene);
    a->Activate();
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    EXPECT_TRUE(Calls(a).empty());
    EXPECT_EQ(a->ai->currentBehaviour, nullptr);
    EXPECT_EQ(std::string(a->syncedAction->ownerName.GetText()), "A");
}
