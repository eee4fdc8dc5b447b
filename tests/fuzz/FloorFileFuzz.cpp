// Fuzz target: a floor file (".ssd") read into a floor as the game world loads its floors, on
// the fake render device: the whole reader, the entity factory with its placement steps and
// the trigger registry. A refused file must say why and make nothing. The floor and its tiles
// are built once; each input's entities and triggers are taken away again afterwards.
#include "FakeRenderDevice.h"
#include "FuzzSupport.h"

#include "entities/BaseEntity.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <cstdlib>

namespace
{
CScenario* Floor()
{
    static CScenario* s_pFloor = nullptr;
    if (!s_pFloor)
    {
        static CFakeRenderDevice* s_pDevice = new CFakeRenderDevice();
        CGameWorld::GetInstance()->renderDevice = s_pDevice;
        s_pFloor = new CScenario();
        s_pFloor->renderDevice = s_pDevice;
        s_pFloor->floorIndex = 0;
        s_pFloor->name = "floor0.ssd";
        s_pFloor->BuildTiles();
        s_pFloor->LinkTiles();
    }
    return s_pFloor;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CScenario* pFloor = Floor();
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const std::string path = FuzzWriteFile("floor0.ssd", data, size);
    std::string reason;
    const bool loaded = pFloor->ReadSsd(path.c_str(), &reason);
    // Entities wait in the world's pending list, triggers are in both trigger hashes. Every
    // entity record takes at least 56 bytes, every trigger record 26.
    const size_t entities = size_t(pWorld->pendingEntities.GetCount());
    const size_t triggers = size_t(pFloor->triggersByName.GetCount());
    if ((!loaded && reason.empty()) || (!loaded && (entities || triggers)) ||
        entities * 56 + triggers * 26 > size ||
        pWorld->triggersByName.GetCount() != pFloor->triggersByName.GetCount())
        std::abort();
    for (auto* p = pWorld->pendingEntities.GetHead(); p; p = p->next)
    {
        p->value->LeaveTiles();
        delete p->value;
    }
    pWorld->pendingEntities.Clear();
    for (auto* pEntry = pFloor->triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
        delete pEntry->value;
    pFloor->triggersByName.Clear();
    pWorld->triggersByName.Clear();
    return 0;
}
