// The floor's life cycle, update, registry, activation and borrowed exterior pieces, and its
// polygon list (see Scenario.h).
#include "floor/Scenario.h"

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/EntityKind.h"
#include "props/Walls.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Trigger.h"

#include "V7R/IRenderDevice.h"

#include <cstring>
#include <strings.h>

namespace
{
// The hashes' construction sizes; CKvoHash raises each to the next prime.
constexpr unsigned int ENTITY_BUCKETS = 1001;
constexpr unsigned int KIND_BUCKETS = 101;
constexpr unsigned int AGENT_BUCKETS = 51;
constexpr unsigned int FLAGGED_BUCKETS = 201;
constexpr unsigned int USABLE_BUCKETS = 201;
constexpr unsigned int TRIGGER_BUCKETS = 101;

// Exterior walls of lower storeys shown from above: always those in front (z below 0), all of
// them in the story states of the siege or while the warning sequence plays.
constexpr const char* EXTERIOR_TYPES[] = {"exteriorwall", "exteriorwindow", "blockablewindow",
                                          "kvo",          "exteriordoor",   "corner_ext",
                                          "corner_ext2"};
// Floor pieces of lower storeys further out than this (z) show while the building is open.
constexpr float OUTER_FLOOR_Z = -200.0f;

bool IsExteriorType(const CKvoString& typeName)
{
    const char* pszType = typeName.GetText();
    if (!pszType)
        return false;
    for (const char* pszExterior : EXTERIOR_TYPES)
        if (strcasecmp(pszType, pszExterior) == 0)
            return true;
    return false;
}

bool TypeContains(const CBaseEntity* pEntity, const char* pszPart)
{
    const char* pszType = pEntity->typeName.GetText();
    return pszType && std::strstr(pszType, pszPart);
}

// Only the entity's own entry goes: another entity of the same name that was registered
// first keeps its place.
void RemoveEntry(CKvoHash<CBaseEntity*>& hash, const CBaseEntity* pEntity)
{
    const char* pszName = pEntity->name.GetText();
    auto* pEntry = pszName ? hash.Find(pszName) : nullptr;
    if (pEntry && pEntry->value == pEntity)
        hash.Remove(pszName);
}
} // namespace

CScenario::CScenario()
    : entitiesByName(ENTITY_BUCKETS), zombiesByName(KIND_BUCKETS), pawnsByName(KIND_BUCKETS),
      agentsByName(AGENT_BUCKETS), flaggedByName(FLAGGED_BUCKETS), desksByName(KIND_BUCKETS),
      usableByName(USABLE_BUCKETS), triggersByName(TRIGGER_BUCKETS)
{
}

CScenario::~CScenario()
{
    // The entities leave the other hashes and the tiles as they go; take them out first.
    CKvoList<CBaseEntity*> entities;
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        entities.PushBack(pEntry->value);
    zombiesByName.Clear();
    pawnsByName.Clear();
    agentsByName.Clear();
    flaggedByName.Clear();
    desksByName.Clear();
    usableByName.Clear();
    entitiesByName.Clear();
    borrowedPieces.Clear();
    // The polygon lists go before their owners, so no owner searches them on its way out.
    FreeQuadLeaves();
    polygons.Clear();
    // A floor deleted while the world lives (a test's own floor) takes its entities out of the
    // world's lists too, so the world never reaches a freed one.
    CGameWorld* pWorld = CGameWorld::HasInstance() ? CGameWorld::GetInstance() : nullptr;
    for (auto* p = entities.GetHead(); p; p = p->next)
    {
        if (pWorld)
            pWorld->ForgetEntity(p->value);
        delete p->value;
    }
    for (auto* pEntry = triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
        delete pEntry->value;
    triggersByName.Clear();
    for (CTile*& pTile : tiles)
    {
        delete pTile;
        pTile = nullptr;
    }
}

bool CScenario::Load(int index, const char* path, IRenderDevice* pDevice, std::string* pReason)
{
    renderDevice = pDevice;
    floorIndex = index;
    const char* pSlash = std::strrchr(path, '/');
    name = pSlash ? pSlash + 1 : path;
    BuildTiles();
    // A whole read cuts the tree itself, before its items come to rest.
    const bool bRead = ReadSsd(path, pReason);
    if (!bRead)
        BuildCollisionTree();
    LinkTiles();
    return bRead;
}

void CScenario::Update(float dt)
{
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (!pEntry->value->hidden)
            pEntry->value->Update(dt);
    for (auto* pEntry = triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (pEntry->value->enabled)
            pEntry->value->Update();
    for (auto* p = borrowedPieces.GetHead(); p; p = p->next)
        if (!p->value->hidden)
            p->value->Update(dt);
}

void CScenario::AddEntity(CBaseEntity* pEntity)
{
    if (!pEntity || !pEntity->name.GetText())
        return;
    const char* pszName = pEntity->name.GetText();
    if (entitiesByName.Find(pszName))
        return;
    entitiesByName.Add(pszName, pEntity);
    switch (pEntity->kind)
    {
    case EEntityKind::Zombie:
        zombiesByName.Add(pszName, pEntity);
        break;
    case EEntityKind::OfficeWorker:
        pawnsByName.Add(pszName, pEntity);
        break;
    case EEntityKind::Agent:
        agentsByName.Add(pszName, pEntity);
        break;
    case EEntityKind::DynamicCollision:
        if (TypeContains(pEntity, "desk"))
            desksByName.Add(pszName, pEntity);
        break;
    default:
        break;
    }
    if (pEntity->registryFlag)
        flaggedByName.Add(pszName, pEntity);
    if (pEntity->usable && !usableByName.Find(pszName))
        usableByName.Add(pszName, pEntity);
}

void CScenario::RemoveEntity(CBaseEntity* pEntity)
{
    if (!pEntity)
        return;
    for (CKvoHash<CBaseEntity*>* pHash :
         {&entitiesByName, &zombiesByName, &pawnsByName, &agentsByName, &desksByName, &usableByName,
          &flaggedByName})
        RemoveEntry(*pHash, pEntity);
    borrowedPieces.Remove(pEntity);
}

void CScenario::ReleaseBorrowedPieces()
{
    for (auto* p = borrowedPieces.GetHead(); p; p = p->next)
    {
        CBaseEntity* pPiece = p->value;
        if (pPiece->hidden)
            continue;
        pPiece->RemoveFromScene();
        pPiece->SetPositionNow(CVector3D(pPiece->position.x, 0.0f, pPiece->position.z));
    }
    borrowedPieces.Clear();
}

void CScenario::Deactivate()
{
    ReleaseBorrowedPieces();
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        if (!pEntry->value->hidden)
            pEntry->value->Deactivate();
}

void CScenario::Activate()
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    pStory->RefreshEmergencyLights();
    const std::vector<CBaseEntity*> asLoaded = EntitiesAsLoaded();
    for (auto* pEntry = entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        if (pEntry->value->hidden)
            continue;
        pEntry->value->Activate();
        pEntry->value->ApplyWeaponDefinition();
    }
    KeepAsLoaded(asLoaded);
    pStory->OnLevelLoaded(this);
    // Characters the story's set-up has just made for this floor.
    for (auto* p = CGameWorld::GetInstance()->pendingEntities.GetHead(); p; p = p->next)
    {
        CBaseEntity* pEntity = p->value;
        const EEntityKind kind = pEntity->kind;
        if (pEntity->floor == this && !pEntity->lookAtFlag &&
            (kind == EEntityKind::OfficeWorker || kind == EEntityKind::Zombie ||
             kind == EEntityKind::Agent))
            pEntity->Activate();
    }
    BorrowExteriorPieces();
    if (renderDevice)
        renderDevice->RequestStaticShadowUpdate();
}

void CScenario::BorrowExteriorPieces()
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    const int state = pStory->m_state;
    const CTimeLine* pSequence = CTimeLineManager::GetInstance()->GetCurrent();
    const bool allExterior =
        (state >= STORY_STATE_AGENTS_ARRIVE && state <= STORY_STATE_ROOF_BATTLE) ||
        (pSequence && pSequence->GetId() == ETimeLine::OrrinWarnsDick);
    const bool sealed = pStory->IsBuildingSealed();

    for (auto* pFloor = CGameWorld::GetInstance()->scenariosByName.GetHead(); pFloor;
         pFloor = pFloor->next)
    {
        const CScenario* pLower = pFloor->value;
        if (pLower->floorIndex == 0 || pLower->floorIndex >= floorIndex)
            continue;
        for (auto* pEntry = pLower->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        {
            CBaseEntity* pPiece = pEntry->value;
            if (pPiece->hidden)
                continue;
            if (pPiece->kind == EEntityKind::ExteriorPiece)
                borrowedPieces.PushBack(pPiece);
            else if (IsExteriorType(pPiece->typeName) && (allExterior || pPiece->position.z < 0.0f))
                borrowedPieces.PushBack(pPiece);
            if (!sealed && pPiece->kind == EEntityKind::Floor && pPiece->position.z < OUTER_FLOOR_Z)
                borrowedPieces.PushBack(pPiece);
        }
    }

    for (auto* p = borrowedPieces.GetHead(); p; p = p->next)
    {
        CBaseEntity* pPiece = p->value;
        const int storeys = pPiece->floor ? floorIndex - pPiece->floor->floorIndex : 0;
        pPiece->SetPositionNow(
            CVector3D(pPiece->position.x, -STOREY_HEIGHT * float(storeys), pPiece->position.z));
        pPiece->AddToScene();
        ShowBorrowedPiece(pPiece, sealed);
    }
    pStory->PlaceDeadMike(this);
}

void CScenario::AddPolygons(const CKvoDList<CPolygon*>& list)
{
    for (auto* p = list.GetHead(); p; p = p->next)
        polygons.PushBack(p->value);
}

void CScenario::ShowBorrowedPiece(CBaseEntity* pPiece, bool sealed)
{
    // Their polygons stay with this floor once added: the leaves skip what they already hold.
    if (pPiece->kind == EEntityKind::ExteriorPiece)
        if (auto* pCollider = dynamic_cast<CDynamicCollisionEntity*>(pPiece))
            AddPolygonsToLeaves(pCollider->collisionPolygons);
    if (std::strcmp(pPiece->typeName.GetText(), "exteriorwindow") != 0 &&
        std::strcmp(pPiece->typeName.GetText(), "blockablewindow") != 0 &&
        std::strcmp(pPiece->typeName.GetText(), "exteriordoor") != 0)
        return;
    if (auto* pWall = dynamic_cast<CClosableWall*>(pPiece))
    {
        if (sealed)
            pWall->SetClosed();
        else
            pWall->SetOpen();
    }
}
