/*
 * The office furniture: chairs, waste bins, computers, desks and tables, the whisky table,
 * sofas, plants, the cupboard, the toilet block and drinks. Stand-ins that carry their base
 * class, kind and starting values; their behaviour comes with the props code.
 */
#pragma once

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"

class CSmartPoint;
class CTile;
class CTrigger;

class CChair : public CBaseEntity
{
};

class CWasteBin : public CBaseEntity
{
};

class CComputer : public CBaseEntity
{
  public:
    // True when the computer stands on the desk `pDesk`.
    virtual bool IsOnDesk(CBaseEntity* pDesk);
    // Turns a computer that stands alone on a desk tile to a free side.
    static void FaceFreeSide(CTile* pTile, CComputer* pComputer);
};

// Desks and the coffee table.
class CTable : public CDynamicCollisionEntity
{
  public:
    CTable();

    bool broken = false;      // the "<model>_broken" mesh is shown
    bool coffeeTable = false; // the model is the "coffeetable"
};

class CWhiskyTable : public CDynamicCollisionEntity
{
  public:
    CWhiskyTable();

    // Shows at most four bottles.
    virtual void SetBottleCount(int nCount);

    int bottles = 4; // bottles left on it, 0 to 4
};

class CSofa : public CDynamicCollisionEntity
{
  public:
    CSofa();

    bool broken = false;
};

class CPlant : public CDynamicCollisionEntity
{
  public:
    CPlant();
};

class CCupboard : public CDynamicCollisionEntity
{
};

class CToilet : public CDynamicCollisionEntity
{
  public:
    CToilet();

    CTrigger* firstTrigger = nullptr; // owned, not registered with the world
    CTrigger* secondTrigger = nullptr;
    CSmartPoint* firstPoint = nullptr; // its "toiletpoint" points
    CSmartPoint* secondPoint = nullptr;
};

class CDrink : public CBaseEntity
{
};
