// The trigger's box test, its enter and exit detection and its tile marks (see Trigger.h).
#include "floor/Trigger.h"

#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "story/StoryDispatcher.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

// Compares each watched entity's place with the box on every update and turns the changes into
// enter and exit calls. The inside list is the memory between updates: a call is made only when
// the fresh IsInside result disagrees with it. MarkTiles works on the same x-z rectangle but
// writes a mask into floor tiles instead of looking at entities.
CTrigger::CTrigger(IRenderDevice* pRenderDevice) : renderDevice(pRenderDevice) {}

CTrigger::~CTrigger()
{
    delete onEnter;
    delete onExit;
}

void CTrigger::SetSize(const CVector3D& newSize)
{
    size = newSize;
    if (size.x < MIN_EXTENT)
        size.x = MIN_EXTENT;
    if (size.z < MIN_EXTENT)
        size.z = MIN_EXTENT;
}

bool CTrigger::IsInside(CBaseEntity* pEntity)
{
    if (!pEntity)
        return false;
    const float r = pEntity->GetRadius();
    const CVector3D& p = pEntity->position;
    const float halfX = size.x / 2.0f;
    const float halfZ = size.z / 2.0f;
    // Each axis is compared on its own, so the entity counts as a square of side 2r. With centre
    // 0, extent 100 and radius 10, p.x from -60 to 60 passes.
    return centre.x - halfX <= p.x + r && p.x - r <= centre.x + halfX &&
           centre.z - halfZ <= p.z + r && p.z - r <= centre.z + halfZ;
}

void CTrigger::Update()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Tested on every update, so a list that is emptied later gets the player again.
    if (watched.GetCount() == 0 && pWorld->player)
        watched.PushBack(pWorld->player);

    for (auto* pNode = watched.GetHead(); pNode;)
    {
        CBaseEntity* pEntity = pNode->value;
        // A callback may change the lists (the dispatcher can disable or delete entities):
        // move on first.
        pNode = pNode->next;
        const bool bInside = IsInside(pEntity);
        const bool bWasInside = inside.Contains(pEntity);
        if (bInside && !bWasInside)
        {
            // Recorded before the call, so the entry is not reported again on the next update and
            // a callback already finds the entity listed.
            inside.PushBack(pEntity);
            if (onEnter)
                onEnter->Call(pEntity);
            else
                CStoryDispatcher::GetInstance()->OnTriggerEnter(pEntity, this);
        }
        else if (!bInside && bWasInside)
        {
            inside.RemoveFirst(pEntity);
            // Without a callback an exit is only noted in the list; the dispatcher hears of
            // entries alone.
            if (onExit)
                onExit->Call(pEntity);
        }
    }
}

void CTrigger::MarkTiles(uint16_t value)
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    // The far edges are exclusive: an extent of 100 in steps of 16 samples offsets 0 to 96, seven
    // per axis.
    const float right = centre.x + size.x / 2.0f;
    const float back = centre.z + size.z / 2.0f;
    // One sample per tile.
    for (float x = centre.x - size.x / 2.0f; x < right; x += CTile::SIZE)
        for (float z = centre.z - size.z / 2.0f; z < back; z += CTile::SIZE)
            if (CTile* pTile = pFloor->GetTileAt(CVector3D(x, 0.0f, z)))
                pTile->blockerMask = value;
}
