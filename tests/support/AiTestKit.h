/*
 * What the AI tests share: a small floor built in code (closed, blocked and zone-masked cells,
 * wall quads for lines of sight, entities placed by hand), the locomotion stepper
 * (LocomotionStepper.h), a per-frame count of path searches, and a test controller whose
 * behaviours record what they are told.
 */
#pragma once

#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "ai/core/DoNothingBehaviour.h"
#include "ai/core/GoToAndCallbackBehaviour.h"
#include "LocomotionStepper.h"
#include "entities/BaseEntity.h"
#include "shared/Timer.h"
#include "shared/maths/Polygon.h"
#include "floor/AStar.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <string>
#include <vector>

// A floor's full 42 x 42 grid with no walls; cells addressed by (column, row). Call Link
// after changing cells, Cut after adding walls. The floor stays the caller's.
class CSmallFloor
{
  public:
    explicit CSmallFloor(CScenario& scenario) : floor(scenario)
    {
        floor.BuildTiles();
        Link();
    }
    ~CSmallFloor()
    {
        floor.FreeQuadLeaves();
        floor.polygons.Clear();
        for (CPolygon* pPolygon : m_Walls)
            delete pPolygon;
    }
    CSmallFloor(const CSmallFloor&) = delete;
    CSmallFloor& operator=(const CSmallFloor&) = delete;

    CTile* At(int column, int row) const { return floor.GetTile(row, column); }
    CVector3D Centre(int column, int row) const { return At(column, row)->centre; }

    void Close(int column, int row) { At(column, row)->closed = true; }
    void Block(int column, int row) { At(column, row)->blocked = true; }
    void Zone(int column, int row, uint16_t mask) { At(column, row)->blockerMask = mask; }
    // Rebuilds the links after cells changed.
    void Link()
    {
        searchBlockerMask = 0;
        floor.LinkTiles();
    }

    // A vertical wall quad from a to b (x and z), from y 0 up to the height.
    void AddWall(const CVector3D& a, const CVector3D& b, float height = 40.0f)
    {
        const CVector3D p0(a.x, 0.0f, a.z), p1(b.x, 0.0f, b.z), p2(b.x, height, b.z),
            p3(a.x, height, a.z);
        const CVector3D first[3] = {p0, p1, p2};
        const CVector3D second[3] = {p0, p2, p3};
        for (const CVector3D* points : {first, second})
        {
            CPolygon* pPolygon = new CPolygon;
            pPolygon->Set(points, 3);
            m_Walls.push_back(pPolygon);
            floor.polygons.PushBack(pPolygon);
        }
    }
    void Cut() { floor.BuildCollisionTree(); }

    // Sets every cell's search cost; IsClean then expects these.
    void SetCosts(float (*cost)(int column, int row))
    {
        for (int i = 0; i < CTile::COUNT; ++i)
            floor.GetTile(i)->baseCost = m_Costs[i] =
                cost(i % CTile::GRID_SIZE, i / CTile::GRID_SIZE);
    }

    // Every cell's search cost is back where it was set (0 unless SetCosts) and no cell is
    // reserved.
    bool IsClean(std::string* pWhy = nullptr) const
    {
        for (int i = 0; i < CTile::COUNT; ++i)
        {
            const CTile* pTile = floor.GetTile(i);
            if (pTile->baseCost != m_Costs[i] || pTile->reserved)
            {
                if (pWhy)
                    *pWhy = "cell " + std::to_string(i) + " cost " +
                            std::to_string(pTile->baseCost) + (pTile->reserved ? " reserved" : "");
                return false;
            }
        }
        return true;
    }

    CScenario& floor;

  private:
    std::vector<CPolygon*> m_Walls;
    float m_Costs[CTile::COUNT] = {};
};

// Counts the path searches of each frame (the search counts them itself).
class CSearchCounter
{
  public:
    CSearchCounter() : m_nStart(CAStar::GetInstance().searchCount) {}
    // Searches since construction or the last call.
    unsigned int Take()
    {
        const unsigned int now = CAStar::GetInstance().searchCount;
        const unsigned int n = now - m_nStart;
        m_nStart = now;
        return n;
    }

  private:
    unsigned int m_nStart;
};

// A behaviour that records the calls it gets; it perceives unless told not to.
class CRecordingBehaviour : public CAIBehaviour
{
  public:
    CRecordingBehaviour(CAIBase* pController, EBehaviourType behaviourType)
        : CAIBehaviour(pController, behaviourType)
    {
    }
    void Update(float) override { ++updates; }
    void Enter() override { ++enters; }
    void Exit() override { ++exits; }
    void OnArrived() override { ++arrivals; }
    void OnStuck() override
    {
        ++stucks;
        if (defaultOnStuck)
            CAIBehaviour::OnStuck();
    }
    bool CanPerceive() const override { return perceives; }
    void OnEnemySeen(CBaseEntity* pEntity) override { seen.push_back(pEntity); }
    void GetVisionCone(float& angle, float& range) const override
    {
        angle = coneAngle;
        range = coneRange;
    }

    int updates = 0, enters = 0, exits = 0, arrivals = 0, stucks = 0;
    bool defaultOnStuck = true;
    bool perceives = true;
    float coneAngle = DEFAULT_VISION_ANGLE;
    float coneRange = DEFAULT_VISION_RANGE;
    std::vector<CBaseEntity*> seen;
};

// A controller with recording behaviours under Wander and TakeDecision, and the real scripted
// move and idle behaviours. TakeDecision is counted, not switched.
class CTestController : public CAIBase
{
  public:
    explicit CTestController(CBaseEntity* pOwner) : CAIBase(pOwner) {}

    void Init() override
    {
        wander = new CRecordingBehaviour(this, EBehaviourType::Wander);
        decide = new CRecordingBehaviour(this, EBehaviourType::TakeDecision);
        AddBehaviour(wander);
        AddBehaviour(decide);
        AddBehaviour(new CAIGoToAndCallbackBehaviour(this));
        AddBehaviour(new CAIDoNothingBehaviour(this));
    }
    void TakeDecision() override { ++decisions; }
    CAIGoToAndCallbackBehaviour* Move() const
    {
        return static_cast<CAIGoToAndCallbackBehaviour*>(
            GetBehaviour(EBehaviourType::GoToAndCallback));
    }

    CRecordingBehaviour* wander = nullptr;
    CRecordingBehaviour* decide = nullptr;
    int decisions = 0;
};
