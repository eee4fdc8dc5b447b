/*
 * The AI and character tests' one locomotion stepper: a move by the movement wish that slides
 * along the side of a cell it may not enter (as against a wall), a run of frames until a
 * predicate holds, and CFixedStepper, which steps bare controllers with a fixed frame time.
 * The office and zombie kits step whole bodies with the same move.
 */
#pragma once

#include "ai/core/AIBase.h"
#include "entities/BaseEntity.h"
#include "TestClock.h"
#include "shared/maths/Vector3D.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <vector>

// Moves the body by the step, or by its x or its z part alone when the whole step ends where
// it may not go; true when it moved.
template <class TOpen> bool SlideStep(CBaseEntity& body, const CVector3D& step, TOpen isOpen)
{
    for (const CVector3D& tried :
         {step, CVector3D(step.x, 0.0f, 0.0f), CVector3D(0.0f, 0.0f, step.z)})
    {
        if (isOpen(body.position + tried))
        {
            body.position = body.position + tried;
            return true;
        }
    }
    return false;
}

// A cell a body may walk onto: on the floor, neither closed nor blocked.
inline bool IsWalkableCell(const CScenario& floor, const CVector3D& point)
{
    const CTile* pTile = floor.GetTileAt(point);
    return pTile && !pTile->closed && !pTile->blocked;
}

// Runs frames until the predicate holds or the frames run out; true when it held.
template <class TFrame, class TDone> bool RunUntil(TFrame frame, TDone done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (done())
            return true;
        frame();
    }
    return done();
}

// Steps controllers with a fixed frame time, standing in for the characters' update and
// locomotion: the owner's frame time and move speed (set again every frame, as the gait does),
// the controller's Update, then a move by the movement wish at `speed` (with blockClosed
// sliding along closed cells), and the test clocks. Positions stay at the owners' own height.
class CFixedStepper
{
  public:
    explicit CFixedStepper(float fDt) : dt(fDt) {}

    void Add(CBaseEntity* pEntity) { entities.push_back(pEntity); }

    void Step()
    {
        for (CBaseEntity* pEntity : entities)
        {
            pEntity->frameTime = dt;
            pEntity->moveSpeed = speed > 0.0f ? speed : 1.0f;
            if (pEntity->ai)
                pEntity->ai->Update();
            SlideStep(*pEntity, pEntity->moveInput * (speed * dt),
                      [this](const CVector3D& point) { return IsOpen(point); });
        }
        AdvanceTestClock(dt);
        ++frames;
    }
    // Steps until the predicate holds or the frames run out; true when it held.
    template <class TDone> bool StepUntil(TDone done, int maxFrames)
    {
        return RunUntil([this] { Step(); }, done, maxFrames);
    }

    bool IsOpen(const CVector3D& point) const
    {
        if (!blockClosed)
            return true;
        CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
        const CTile* pTile = pFloor ? pFloor->GetTileAt(point) : nullptr;
        return pTile && !pTile->closed;
    }

    float dt;
    float speed = 40.0f; // units per second: a walk
    bool blockClosed = false;
    int frames = 0;
    std::vector<CBaseEntity*> entities;
};
