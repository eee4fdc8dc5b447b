// Fuzz target: a floor file (".ssd") loaded by a floor as the game world loads its floors, on
// the fake render device: the whole reader, the entity factory and the trigger registry. A
// refused file must say why and leave the floor without entities and triggers.
#include "FakeRenderDevice.h"
#include "FuzzSupport.h"

#include "entities/BaseEntity.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"
#include "world/Trigger.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFakeRenderDevice* s_pDevice = new CFakeRenderDevice();
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->renderDevice = s_pDevice;
    const std::string path = FuzzWriteFile("floor0.ssd", data, size);
    CScenario* pFloor = new CScenario();
    std::string reason;
    const bool loaded = pFloor->Load(0, path.c_str(), s_pDevice, &reason);
    if ((!loaded && reason.empty()) || pFloor->name != "floor0.ssd" || !pFloor->tiles[1763])
        std::abort();
    // What the reader made: entities wait in the world's pending list, triggers are in both
    // trigger hashes. Every entity record takes at least 56 bytes, every trigger record 26.
    const size_t entities = size_t(pWorld->pendingEntities.GetCount());
    const size_t triggers = size_t(pFloor->triggersByName.GetCount());
    if (entities * 56 + triggers * 26 > size || (!loaded && (entities || triggers)) ||
        pWorld->triggersByName.GetCount() != pFloor->triggersByName.GetCount())
        std::abort();
    // The floor owns its triggers and, once registered, its entities; nothing stays behind.
    for (auto* p = pWorld->pendingEntities.GetHead(); p; p = p->next)
        pFloor->AddEntity(p->value);
    pWorld->pendingEntities.Clear();
    pWorld->triggersByName.Clear();
    delete pFloor;
    return 0;
}
