/*
 * The use points: their set-up and the creator the owners call.
 */
#include "props/SmartPoint.h"

#include "supply/EntityFactory.h"
#include "world/GameWorld.h"

CSmartPoint::CSmartPoint()
{
    kind = EEntityKind::SmartPoint;
    castsShadow = false;
}

void CSmartPoint::UpdateMovement() {}

void CSmartPoint::Init(const char* pszName)
{
    // A null name becomes an empty one.
    typeName = pszName ? pszName : "";
    // A floor set before Init is kept; only a point without one falls back to the current floor.
    if (!floor)
        floor = CGameWorld::GetInstance()->currentScenario;
    useActions = "";
    itemClass = typeName;
    useReach = USE_SIZE;
    noCollision = true;
    SetUsable(true);
}

CSmartPoint* CreateSmartPoint(IRenderDevice* pDevice)
{
    return CEntityFactory::GetInstance()->CreateSmartPoint(pDevice);
}

// The floor must be set before Init, or the point would take the current floor even when it
// belongs to another. The place and facing follow once it is set up.
CSmartPoint* PlaceSmartPoint(IRenderDevice* pDevice, CScenario* pFloor, const char* pszName,
                             const CVector3D& at, const CVector3D& facing)
{
    CSmartPoint* pPoint = CreateSmartPoint(pDevice);
    pPoint->floor = pFloor;
    pPoint->Init(pszName);
    pPoint->SetPositionNow(at);
    pPoint->SetDirection(facing);
    pPoint->FaceDirection(facing);
    return pPoint;
}
