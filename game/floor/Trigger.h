/*
 * CTrigger: a named box on a floor that notices when watched entities walk into and out of it
 * (a vertical column over its x-z rectangle; the y extent is kept but never tested). Without
 * an enter callback an entry goes to the story dispatcher. Owned by its floor; the world keeps
 * every trigger by name as well.
 */
#pragma once

#include "shared/Functor.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CBaseEntity;
class CScenario;
class IRenderDevice;

class CTrigger
{
  public:
    // Every setter raises the box's x and z extent to at least this.
    static constexpr float MIN_EXTENT = 5.0f;

    explicit CTrigger(IRenderDevice* pRenderDevice);
    // Deletes both callbacks.
    ~CTrigger();
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;

    // Stores the full extent, x and z raised to at least MIN_EXTENT.
    void SetSize(const CVector3D& newSize);
    // The entity's x-z circle touches the box's x-z rectangle, edges included; y is ignored.
    bool IsInside(CBaseEntity* pEntity);
    // The floor's per-frame step of an enabled trigger: each watched entity that came in is
    // reported once to onEnter (or, without one, to the story dispatcher); each that went out
    // to onExit.
    void Update();
    // Writes the value into the blocker mask of the tiles under the box, on the current floor
    // (whichever floor owns the trigger), one sample per 16-unit cell from the box's corner.
    void MarkTiles(uint16_t value);

    CKvoList<CBaseEntity*> watched; // empty: the player, added on the first update
    CKvoList<CBaseEntity*> inside;  // watched entities inside now
    CKvoString name;
    IRenderDevice* renderDevice;
    CScenario* floor = nullptr; // the floor that owns it
    CVector3D centre = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D size = CVector3D(100.0f, 50.0f, 100.0f); // full extent
    bool enabled = true;
    IParamFunctor<CBaseEntity*>* onEnter = nullptr; // owned
    IParamFunctor<CBaseEntity*>* onExit = nullptr;  // owned
};
