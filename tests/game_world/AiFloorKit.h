/*
 * A crowded AI floor for benchmarks: the built second floor loaded and current on the fake
 * device, at the outbreak, with characters of given types added on random open cells (seeded)
 * before the floor is activated, so each starts his own behaviour. The controllers can be
 * detached to time the same floor without them. The run folder is MRVN_RUN_DIR.
 */
#pragma once

#include "FakeRenderDevice.h"

#include "entities/EntityKind.h"

#include <vector>

class CAIBase;
class CBaseEntity;
class CGameWorld;
class CScenario;

class CAiFloor
{
  public:
    // Loads the floor; the random sequence starts from the seed.
    explicit CAiFloor(unsigned int seed);
    ~CAiFloor();
    CAiFloor(const CAiFloor&) = delete;
    CAiFloor& operator=(const CAiFloor&) = delete;

    // How many characters of the kind the floor's lists hold.
    int Count(EEntityKind kind) const;
    // Adds characters of the type on free open cells, their controllers marked spawned when
    // asked, and registers them on the floor.
    std::vector<CBaseEntity*> Add(const char* type, int count, bool spawned = false);
    // Activates the floor: everyone starts his own behaviour. Call once, after adding.
    void Start();
    // One world update of the frame time.
    void Frame(float dt);
    // Takes every character's controller away (nothing steps the AI), or gives them back.
    void DetachControllers();
    void ReattachControllers();

    CScenario* floor = nullptr;

  private:
    CFakeRenderDevice m_Device;
    CGameWorld* m_World = nullptr;
    struct STDetached
    {
        CBaseEntity* owner;
        CAIBase* controller;
    };
    std::vector<STDetached> m_Detached;
};
