/*
 * The whisky table: four bottles the player can take one by one, a glass top, and a break on
 * any blow; broken during a scripted sequence it throws its four bottles to where the fire
 * will start.
 */
#include "props/Furniture.h"

#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "player/Player.h"
#include "props/BreakableFurniture.h"
#include "props/Decor.h"
#include "sound/SoundGroups.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"
#include "shared/maths/MathHelpers.h"

#include <algorithm>

namespace
{
constexpr float WHISKY_TABLE_HEALTH = 10.0f;
constexpr int MAX_BOTTLES = 4;
constexpr const char* BOTTLE_USE = "pickbottle";
constexpr const char* BOTTLE_TYPE = "whiskybottle";
// The meshes of bottles 1 to 4.
constexpr const char* BOTTLE_MESHES[MAX_BOTTLES] = {"mesh09", "mesh08", "mesh07", "mesh05"};
constexpr float BREAK_SHAKE_SECONDS = 0.5f;
// Broken outside a sequence it bursts as itself, during one as the plain coffee table while
// its bottles fly.
constexpr const char* OWN_DEBRIS = "whiskytable";
constexpr const char* SCENE_DEBRIS = "coffeetable";
constexpr float BOTTLE_SPEED = 4.0f;
struct STBottleFlight
{
    const char* name;
    CVector3D from; // model space
    CVector3D to;   // world
};
const STBottleFlight BOTTLE_FLIGHTS[MAX_BOTTLES] = {
    {"BOTTLE1", CVector3D(-2.0f, 25.0f, 1.4f), CVector3D(224.0f, 1.0f, 40.0f)},
    {"BOTTLE2", CVector3D(3.5f, 30.0f, 3.8f), CVector3D(216.0f, 1.0f, 8.0f)},
    {"BOTTLE3", CVector3D(2.2f, 20.0f, -2.2f), CVector3D(220.0f, 1.0f, -16.0f)},
    {"BOTTLE4", CVector3D(-3.0f, 30.0f, -4.0f), CVector3D(210.0f, 1.0f, -48.0f)},
};
constexpr float GLASS_CORNERS[4][2] = {{-7.8f, 7.8f}, {7.8f, 7.8f}, {-7.8f, -7.8f}, {7.8f, -7.8f}};
// The player reaches a bottle within his radius plus this (squared), with the table inside
// the wedge ahead of him: from his local apex between his local left and right points.
constexpr float BOTTLE_REACH_SQUARED = 256.0f;
const CVector3D WEDGE_APEX(0.0f, 0.0f, -15.0f);
const CVector3D WEDGE_LEFT(-20.0f, 0.0f, 25.0f);
const CVector3D WEDGE_RIGHT(20.0f, 0.0f, 25.0f);

bool IsSequencePlaying()
{
    return CTimeLineManager::HasInstance() && CTimeLineManager::GetInstance()->GetCurrent();
}

DebrisSpawner* Spawner()
{
    return DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr;
}

// y of the cross product a x b.
float CrossY(const CVector3D& a, const CVector3D& b)
{
    return a.z * b.x - a.x * b.z;
}

} // namespace

void CWhiskyTable::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    health = maxHealth = WHISKY_TABLE_HEALTH;
    useActions = BOTTLE_USE;
    SetUsable(true);
    SetBottleCount(MAX_BOTTLES);
}

void CWhiskyTable::SetBottleCount(int nCount)
{
    bottles = std::min(nCount, MAX_BOTTLES);
    if (!model)
        return;
    for (int i = 0; i < MAX_BOTTLES; ++i)
        model->SetMeshVisible(BOTTLE_MESHES[i], bottles >= i + 1);
}

void CWhiskyTable::UpdateMovement()
{
    SetPosition(position);
    SetRotation(rotation);
    DrawGlassTop(*this, GLASS_CORNERS);
}

void CWhiskyTable::Draw(float)
{
    DrawGlassTop(*this, GLASS_CORNERS);
}

void CWhiskyTable::TakeHit(float, CBaseEntity*, const CVector3D&)
{
    Smash();
}

void CWhiskyTable::BreakIntoPieces()
{
    const bool scene = IsSequencePlaying();
    ReactToBreak(*this, BREAK_SHAKE_SECONDS, SOUND_GROUP_GLASS_BREAK, !scene);
    if (!scene)
    {
        SpawnTableExplosionDebris(Spawner(), OWN_DEBRIS, position);
        return;
    }
    SpawnTableExplosionDebris(Spawner(), SCENE_DEBRIS, position);
    for (const STBottleFlight& flight : BOTTLE_FLIGHTS)
    {
        CVector3D from;
        LocalToWorld(from, flight.from);
        CBaseEntity* pMade =
            CGameWorld::GetInstance()->CreateEntity(BOTTLE_TYPE, &from, nullptr, floor);
        auto* pBottle = dynamic_cast<CBezierEntity*>(pMade);
        if (!pBottle)
            continue; // the factory makes flying bottles only for the fire scene
        pBottle->name = flight.name;
        pBottle->flightTarget = flight.to;
        pBottle->speed = BOTTLE_SPEED;
        pBottle->Launch();
    }
}

bool CWhiskyTable::CanBeUsedBy(CBaseEntity* pUser, const char*)
{
    if (bottles <= 0 || !usable || !pUser || !pUser->actions ||
        pUser != CGameWorld::GetInstance()->GetPlayerEntity())
        return false;
    const float dx = position.x - pUser->position.x;
    const float dz = position.z - pUser->position.z;
    const float r = pUser->GetRadius();
    if (dx * dx + dz * dz > r * r + BOTTLE_REACH_SQUARED)
        return false;
    CVector3D apex, left, right;
    pUser->LocalToWorld(apex, WEDGE_APEX);
    pUser->LocalToWorld(left, WEDGE_LEFT);
    pUser->LocalToWorld(right, WEDGE_RIGHT);
    const CVector3D toTable = FlatUnit(position - apex);
    return CrossY(toTable, FlatUnit(left - apex)) < 0.0f &&
           CrossY(toTable, FlatUnit(right - apex)) > 0.0f;
}

bool CWhiskyTable::CanVaultOver(CCharacterEntity*, const CVector3D&)
{
    return true;
}

bool CWhiskyTable::GetVaultPath(CCharacterEntity* pCharacter, const CVector3D&, STKnockBack& path,
                                float& eventTime)
{
    return WriteTableVaultPath(*this, pCharacter, path, eventTime);
}

void CWhiskyTable::Smash()
{
    if (killed)
        return;
    BreakIntoPieces();
    Kill();
}
