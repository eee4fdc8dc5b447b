/*
 * CEntityFactory: the creators (allocate, construct, hand over the device, register) and the
 * whisky-puddle height cycle.
 */
#include "supply/EntityFactory.h"

#include "ai/agents/Agent.h"
#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"
#include "ai/zombies/ZombieAgent.h"
#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "player/Player.h"
#include "props/Building.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "props/Machines.h"
#include "props/SmartPoint.h"
#include "props/Vehicles.h"
#include "props/Walls.h"
#include "world/GameWorld.h"

namespace
{

// Shared body of the typed creators below. T needs a default constructor and must be an entity the
// world accepts; the result keeps its own type, so callers need no cast. Each call makes and
// registers a new object, and nothing looks for an existing one.
template <class T> T* Make(IRenderDevice* pDevice)
{
    T* pEntity = new T;
    // Set before AddEntity, so the entity already holds its device when the world receives it. The
    // pointer is stored unchecked, null included.
    pEntity->device = pDevice;
    CGameWorld::GetInstance()->AddEntity(pEntity);
    return pEntity;
}

} // namespace

// Returns the current height and stores the next one, so calling it merely to look uses up a step.
float CEntityFactory::TakeWhiskySplatHeight()
{
    // Kept in float on purpose: the accumulated steps stay just under the top, so the cycle has
    // 21 heights (0.30 to 0.50).
    const float fHeight = m_fWhiskySplatHeight;
    m_fWhiskySplatHeight += WHISKY_SPLAT_HEIGHT_STEP;
    // The first call returns 0.30 and stores 0.31. The 21st returns about 0.50; the next sum,
    // about 0.51, is above the top, so 0.30 is stored and the 22nd call starts the cycle again.
    if (m_fWhiskySplatHeight > WHISKY_SPLAT_TOP_HEIGHT)
        m_fWhiskySplatHeight = WHISKY_SPLAT_START_HEIGHT;
    return fHeight;
}

// Does what Make does, but for an entity its maker has already allocated, and through the base
// class, so the concrete type need not be known here. pEntity is dereferenced at once and must not
// be null.
CBaseEntity* CEntityFactory::Adopt(CBaseEntity* pEntity, IRenderDevice* pDevice)
{
    pEntity->device = pDevice;
    CGameWorld::GetInstance()->AddEntity(pEntity);
    return pEntity;
}

CBaseEntity* CEntityFactory::CreatePlainEntity(bool bRegister, IRenderDevice* pDevice)
{
    CBaseEntity* pEntity = new CBaseEntity;
    pEntity->device = pDevice;
    // With bRegister false nothing here keeps the entity: the caller holds the pointer and has to
    // pass it to AddEntity itself if it is to enter the world.
    if (bRegister)
        CGameWorld::GetInstance()->AddEntity(pEntity);
    return pEntity;
}

// clang-format off
CPlayer* CEntityFactory::CreatePlayer(IRenderDevice* d) { return Make<CPlayer>(d); }
CHeliTail* CEntityFactory::CreateHeliTail(IRenderDevice* d) { return Make<CHeliTail>(d); }
CNewsPaper* CEntityFactory::CreateNewsPaper(IRenderDevice* d) { return Make<CNewsPaper>(d); }
CEmergencySwitch* CEntityFactory::CreateEmergencySwitch(IRenderDevice* d) { return Make<CEmergencySwitch>(d); }
CCables* CEntityFactory::CreateCables(IRenderDevice* d) { return Make<CCables>(d); }
CFireExtinguisher* CEntityFactory::CreateFireExtinguisher(IRenderDevice* d) { return Make<CFireExtinguisher>(d); }
// This line takes no height from the cycle; that needs a separate call of TakeWhiskySplatHeight.
CWhiskySplat* CEntityFactory::CreateWhiskySplat(IRenderDevice* d) { return Make<CWhiskySplat>(d); }
CCupboard* CEntityFactory::CreateCupboard(IRenderDevice* d) { return Make<CCupboard>(d); }
CBezierEntity* CEntityFactory::CreateBezierEntity(IRenderDevice* d) { return Make<CBezierEntity>(d); }
CVan* CEntityFactory::CreateVan(IRenderDevice* d) { return Make<CVan>(d); }
CFloorSign* CEntityFactory::CreateFloorSign(IRenderDevice* d) { return Make<CFloorSign>(d); }
CExplodingFloor* CEntityFactory::CreateExplodingFloor(IRenderDevice* d) { return Make<CExplodingFloor>(d); }
// Takes no position, name or floor. As with the other creators, a caller who wants particular ones
// sets them on the returned entity, which has been handed to the world by then.
CFireZone* CEntityFactory::CreateFireZone(IRenderDevice* d) { return Make<CFireZone>(d); }
CZombieAgent* CEntityFactory::CreateZombieAgent(IRenderDevice* d) { return Make<CZombieAgent>(d); }
// Assigns no ai here, and the story code tests a zombie's ai pointer before giving it orders.
CZombie* CEntityFactory::CreateZombie(IRenderDevice* d) { return Make<CZombie>(d); }
CChair* CEntityFactory::CreateChair(IRenderDevice* d) { return Make<CChair>(d); }
CWasteBin* CEntityFactory::CreateWasteBin(IRenderDevice* d) { return Make<CWasteBin>(d); }
CComputer* CEntityFactory::CreateComputer(IRenderDevice* d) { return Make<CComputer>(d); }
CWhiskyTable* CEntityFactory::CreateWhiskyTable(IRenderDevice* d) { return Make<CWhiskyTable>(d); }
CTable* CEntityFactory::CreateTable(IRenderDevice* d) { return Make<CTable>(d); }
CSofa* CEntityFactory::CreateSofa(IRenderDevice* d) { return Make<CSofa>(d); }
CRoofAAC* CEntityFactory::CreateRoofAAC(IRenderDevice* d) { return Make<CRoofAAC>(d); }
CExteriorWallCorner* CEntityFactory::CreateExteriorWallCorner(IRenderDevice* d) { return Make<CExteriorWallCorner>(d); }
CSodaMachine* CEntityFactory::CreateSodaMachine(IRenderDevice* d) { return Make<CSodaMachine>(d); }
CServer* CEntityFactory::CreateServer(IRenderDevice* d) { return Make<CServer>(d); }
CTVSurveillance* CEntityFactory::CreateTVSurveillance(IRenderDevice* d) { return Make<CTVSurveillance>(d); }
CHalvornBanner* CEntityFactory::CreateHalvornBanner(IRenderDevice* d) { return Make<CHalvornBanner>(d); }
CCoffeeMachine* CEntityFactory::CreateCoffeeMachine(IRenderDevice* d) { return Make<CCoffeeMachine>(d); }
CDrink* CEntityFactory::CreateDrink(IRenderDevice* d) { return Make<CDrink>(d); }
CSmartPoint* CEntityFactory::CreateSmartPoint(IRenderDevice* d) { return Make<CSmartPoint>(d); }
CExteriorWindow* CEntityFactory::CreateExteriorWindow(IRenderDevice* d) { return Make<CExteriorWindow>(d); }
CExteriorBlockableWindow* CEntityFactory::CreateExteriorBlockableWindow(IRenderDevice* d) { return Make<CExteriorBlockableWindow>(d); }
CServerEntrance* CEntityFactory::CreateServerEntrance(IRenderDevice* d) { return Make<CServerEntrance>(d); }
CExteriorDoor* CEntityFactory::CreateExteriorDoor(IRenderDevice* d) { return Make<CExteriorDoor>(d); }
CRoofWall* CEntityFactory::CreateRoofWall(IRenderDevice* d) { return Make<CRoofWall>(d); }
CWall* CEntityFactory::CreateWall(IRenderDevice* d) { return Make<CWall>(d); }
CCrystalWall* CEntityFactory::CreateCrystalWall(IRenderDevice* d) { return Make<CCrystalWall>(d); }
CToilet* CEntityFactory::CreateToilet(IRenderDevice* d) { return Make<CToilet>(d); }
// Makes a CFloor entity, which is not the CScenario that the world's floor look-ups return.
CFloor* CEntityFactory::CreateFloor(IRenderDevice* d) { return Make<CFloor>(d); }
CStairs* CEntityFactory::CreateStairs(IRenderDevice* d) { return Make<CStairs>(d); }
CLift* CEntityFactory::CreateLift(IRenderDevice* d) { return Make<CLift>(d); }
CDoor* CEntityFactory::CreateDoor(IRenderDevice* d) { return Make<CDoor>(d); }
CPawn* CEntityFactory::CreatePawn(IRenderDevice* d) { return Make<CPawn>(d); }
// The story code sets an agent's patrol through its ai, cast to CAIAgent, and not through the
// CAgent returned here.
CAgent* CEntityFactory::CreateAgent(IRenderDevice* d) { return Make<CAgent>(d); }
CPlant* CEntityFactory::CreatePlant(IRenderDevice* d) { return Make<CPlant>(d); }
CPicture* CEntityFactory::CreatePicture(IRenderDevice* d) { return Make<CPicture>(d); }
CHelicopter* CEntityFactory::CreateHelicopter(IRenderDevice* d) { return Make<CHelicopter>(d); }
CExterior* CEntityFactory::CreateExterior(IRenderDevice* d) { return Make<CExterior>(d); }
// Named after its use, not its class: what is made is a plain CDynamicCollisionEntity, built and
// registered by Make like the rest.
CDynamicCollisionEntity* CEntityFactory::CreateBlocker(IRenderDevice* d) { return Make<CDynamicCollisionEntity>(d); }
// clang-format on
