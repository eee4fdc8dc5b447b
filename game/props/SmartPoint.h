/*
 * CSmartPoint: an invisible usable spot of a floor where a character works, draws a drink or
 * uses a toilet. The computers, drink machines and toilet blocks that own the points create,
 * place, face and kill them; characters find free ones through the world's usable search and
 * claim them.
 */
#pragma once

#include "entities/BaseEntity.h"

class IRenderDevice;

class CSmartPoint : public CBaseEntity
{
  public:
    // How far a character reaches to use a point.
    static constexpr float USE_SIZE = 5.0f;

    CSmartPoint();

    // A point has nothing to step.
    void UpdateMovement() override;
    // The name is its model and item class; no model is loaded. Usable, walked through.
    void Init(const char* pszName) override;
};

// A new point with the device, pending in the world; the caller gives it its floor, Init, its
// place and facing.
CSmartPoint* CreateSmartPoint(IRenderDevice* pDevice);
// Makes the point of that name on the floor at `at` facing `facing`, as the owners do.
CSmartPoint* PlaceSmartPoint(IRenderDevice* pDevice, CScenario* pFloor, const char* pszName,
                             const CVector3D& at, const CVector3D& facing);
