/*
 * CEntityFactory: an object without data through which the world creates entities by type
 * name (CGameWorld::CreateEntity walks the type table of EntityTypeTable.h). It has one creator
 * per class, named after it; each allocates the class (whose constructor sets its kind and
 * starting values), hands it the render device and registers it with the world. It also keeps
 * the height of the next whisky puddle. The application deletes it at shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CAgent;
class CBaseEntity;
class CBezierEntity;
class CCables;
class CChair;
class CCoffeeMachine;
class CComputer;
class CCrystalWall;
class CCupboard;
class CDoor;
class CDrink;
class CDynamicCollisionEntity;
class CEmergencySwitch;
class CExplodingFloor;
class CExterior;
class CExteriorBlockableWindow;
class CExteriorDoor;
class CExteriorWallCorner;
class CExteriorWindow;
class CFireExtinguisher;
class CFireZone;
class CFloor;
class CFloorSign;
class CHalvornBanner;
class CHelicopter;
class CHeliTail;
class CLift;
class CNewsPaper;
class CPawn;
class CPicture;
class CPlant;
class CPlayer;
class CRoofAAC;
class CRoofWall;
class CServer;
class CServerEntrance;
class CSmartPoint;
class CSodaMachine;
class CSofa;
class CStairs;
class CTable;
class CToilet;
class CTVSurveillance;
class CVan;
class CWall;
class CWasteBin;
class CWhiskySplat;
class CWhiskyTable;
class CZombie;
class CZombieAgent;
class IRenderDevice;

class CEntityFactory : public ISingleton<CEntityFactory>
{
  public:
    // The whisky puddles lie this far above their given points: the first at the start height,
    // each next one a step higher, back to the start once above the top.
    static constexpr float WHISKY_SPLAT_START_HEIGHT = 0.3f;
    static constexpr float WHISKY_SPLAT_HEIGHT_STEP = 0.01f;
    static constexpr float WHISKY_SPLAT_TOP_HEIGHT = 0.5f;

    // The height for the next puddle; advances the cycle.
    float TakeWhiskySplatHeight();

    // A plain entity; registered with the world only when bRegister is true. The type table's
    // fallback and the debris pieces.
    CBaseEntity* CreatePlainEntity(bool bRegister, IRenderDevice* pDevice);
    // Gives a new entity its device and registers it with the world (the story characters'
    // makers, kept with them in story/cast/CastMakers.cpp, use it).
    static CBaseEntity* Adopt(CBaseEntity* pEntity, IRenderDevice* pDevice);

    CPlayer* CreatePlayer(IRenderDevice* pDevice);
    CHeliTail* CreateHeliTail(IRenderDevice* pDevice);
    CNewsPaper* CreateNewsPaper(IRenderDevice* pDevice);
    CEmergencySwitch* CreateEmergencySwitch(IRenderDevice* pDevice);
    CCables* CreateCables(IRenderDevice* pDevice);
    CFireExtinguisher* CreateFireExtinguisher(IRenderDevice* pDevice);
    CWhiskySplat* CreateWhiskySplat(IRenderDevice* pDevice);
    CCupboard* CreateCupboard(IRenderDevice* pDevice);
    CBezierEntity* CreateBezierEntity(IRenderDevice* pDevice);
    CVan* CreateVan(IRenderDevice* pDevice);
    CFloorSign* CreateFloorSign(IRenderDevice* pDevice);
    CExplodingFloor* CreateExplodingFloor(IRenderDevice* pDevice);
    CFireZone* CreateFireZone(IRenderDevice* pDevice);
    // The story characters' makers (story/cast/CastMakers.cpp).
    CBaseEntity* CreateDickZombie(IRenderDevice* pDevice);
    CBaseEntity* CreateBradZombie(IRenderDevice* pDevice);
    CZombieAgent* CreateZombieAgent(IRenderDevice* pDevice);
    CZombie* CreateZombie(IRenderDevice* pDevice);
    CChair* CreateChair(IRenderDevice* pDevice);
    CWasteBin* CreateWasteBin(IRenderDevice* pDevice);
    CComputer* CreateComputer(IRenderDevice* pDevice);
    CWhiskyTable* CreateWhiskyTable(IRenderDevice* pDevice);
    CTable* CreateTable(IRenderDevice* pDevice);
    CSofa* CreateSofa(IRenderDevice* pDevice);
    CRoofAAC* CreateRoofAAC(IRenderDevice* pDevice);
    CExteriorWallCorner* CreateExteriorWallCorner(IRenderDevice* pDevice);
    CSodaMachine* CreateSodaMachine(IRenderDevice* pDevice);
    CServer* CreateServer(IRenderDevice* pDevice);
    CTVSurveillance* CreateTVSurveillance(IRenderDevice* pDevice);
    CHalvornBanner* CreateHalvornBanner(IRenderDevice* pDevice);
    CCoffeeMachine* CreateCoffeeMachine(IRenderDevice* pDevice);
    CDrink* CreateDrink(IRenderDevice* pDevice);
    // The use points the computers, machines and toilets make for themselves; floor files'
    // point markers make nothing.
    CSmartPoint* CreateSmartPoint(IRenderDevice* pDevice);
    CExteriorWindow* CreateExteriorWindow(IRenderDevice* pDevice);
    CExteriorBlockableWindow* CreateExteriorBlockableWindow(IRenderDevice* pDevice);
    CServerEntrance* CreateServerEntrance(IRenderDevice* pDevice);
    CExteriorDoor* CreateExteriorDoor(IRenderDevice* pDevice);
    CRoofWall* CreateRoofWall(IRenderDevice* pDevice);
    CWall* CreateWall(IRenderDevice* pDevice);
    CCrystalWall* CreateCrystalWall(IRenderDevice* pDevice);
    CToilet* CreateToilet(IRenderDevice* pDevice);
    CFloor* CreateFloor(IRenderDevice* pDevice);
    CStairs* CreateStairs(IRenderDevice* pDevice);
    CLift* CreateLift(IRenderDevice* pDevice);
    CDoor* CreateDoor(IRenderDevice* pDevice);
    CBaseEntity* CreateDuvidiRoride(IRenderDevice* pDevice);
    CPawn* CreatePawn(IRenderDevice* pDevice);
    CAgent* CreateAgent(IRenderDevice* pDevice);
    CBaseEntity* CreateDick(IRenderDevice* pDevice);
    CBaseEntity* CreateDickAfterFinal(IRenderDevice* pDevice);
    CBaseEntity* CreateBrad(IRenderDevice* pDevice);
    CBaseEntity* CreateMike(IRenderDevice* pDevice);
    CBaseEntity* CreateDickhead(IRenderDevice* pDevice);
    CPlant* CreatePlant(IRenderDevice* pDevice);
    CPicture* CreatePicture(IRenderDevice* pDevice);
    CHelicopter* CreateHelicopter(IRenderDevice* pDevice);
    CExterior* CreateExterior(IRenderDevice* pDevice);
    // The plain collision entity of the floor files' "blocker" objects.
    CDynamicCollisionEntity* CreateBlocker(IRenderDevice* pDevice);

  private:
    float m_fWhiskySplatHeight = WHISKY_SPLAT_START_HEIGHT; // for the whole run
};
