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

    // The floor's per-frame step of an enabled trigger: who walked in and out. Empty so far.
    void Update();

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
