// The world's entity registry: deferred registration and deletion, look-up by name, the
// trigger registry and the usable objects with their nearest-object searches (see
// GameWorld.h).
#include "entities/BaseEntity.h"
#include "player/Player.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* ENTITY_NAME_FORMAT = "ent_%i";
constexpr const char* TRIGGER_NAME_FORMAT = "trg_%i";
// Type names of usable objects that are never picked up as weapons.
constexpr const char* NOT_WEAPON_TYPES[] = {"whiskytable", "fireext",     "wastebin",   "workplace",
                                            "sodapoint",   "coffeepoint", "toiletpoint"};

const char* TextOf(const CKvoString& text)
{
    // A string without text reads as empty, so the result can go to strcmp and strstr, which must
    // not be given null.
    return text.GetText() ? text.GetText() : "";
}

bool SameBytes(const CKvoString& a, const char* b)
{
    return std::strcmp(TextOf(a), b) == 0;
}

// The first holder of a key stays; a later value under the same key is dropped without notice.
template <class T> void AddUnlessPresent(CKvoHash<T>& hash, const char* pszKey, const T& value)
{
    if (!hash.Find(pszKey))
        hash.Add(pszKey, value);
}

// The search rules shared by the nearest-object searches: not hidden, not killed or
// expiring, and of the asked item class (any class when none is asked).
bool IsCandidate(const CBaseEntity* pEntity, const char* pszItemClass)
{
    if (pEntity->hidden || pEntity->IsKilledOrExpiring())
        return false;
    // Null and empty text both mean any class.
    return !pszItemClass || !pszItemClass[0] || pEntity->itemClass == pszItemClass;
}
} // namespace

// Only queues the entity; it reaches the name tables in RegisterPendingEntities. Adding it again
// while it waits does nothing. An unnamed entity is named at once, so FindEntity can already find
// it in the queue.
void CGameWorld::AddEntity(CBaseEntity* pEntity)
{
    if (!pEntity || pendingEntities.Contains(pEntity))
        return;
    if (pEntity->name.GetLength() == 0)
        pEntity->name = MakeUniqueEntityName();
    pendingEntities.PushBack(pEntity);
}

// Checks the queue as well as the table, because waiting entities are not in the table yet. With
// the counter at 4 and ent_5 waiting, the result is ent_6.
CKvoString CGameWorld::MakeUniqueEntityName()
{
    char szName[32];
    for (;;)
    {
        ++entityNameCounter;
        std::snprintf(szName, sizeof(szName), ENTITY_NAME_FORMAT, entityNameCounter);
        if (entitiesByName.Find(szName))
            continue;
        bool bPending = false;
        for (auto* pNode = pendingEntities.GetHead(); pNode && !bPending; pNode = pNode->next)
            bPending = SameBytes(pNode->value->name, szName);
        if (!bPending)
            return CKvoString(szName);
    }
}

// Triggers have no waiting queue, so the table alone decides whether a name is free.
CKvoString CGameWorld::MakeUniqueTriggerName()
{
    char szName[32];
    do
    {
        ++triggerNameCounter;
        std::snprintf(szName, sizeof(szName), TRIGGER_NAME_FORMAT, triggerNameCounter);
    } while (triggersByName.Find(szName));
    return CKvoString(szName);
}

// Files each waiting entity under its name in the main table, in the table for its kind and on its
// floor. Until this has run, searches over those tables do not see it.
void CGameWorld::RegisterPendingEntities()
{
    for (auto* pNode = pendingEntities.GetHead(); pNode; pNode = pNode->next)
    {
        CBaseEntity* pEntity = pNode->value;
        auto* pHeld = entitiesByName.Find(TextOf(pEntity->name));
        // An entity that already holds its own name takes neither branch and goes straight on to
        // the other tables.
        if (pHeld && pHeld->value != pEntity)
        {
            // A clash: the newcomer is renamed.
            pEntity->name = MakeUniqueEntityName();
            entitiesByName.Add(TextOf(pEntity->name), pEntity);
        }
        else if (!pHeld)
        {
            entitiesByName.Add(TextOf(pEntity->name), pEntity);
        }
        // Read only after a possible rename, so that all the tables below use the final name.
        const char* pszName = TextOf(pEntity->name);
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
            // Only collision objects with "desk" somewhere in their type name are listed as desks.
            if (std::strstr(TextOf(pEntity->typeName), "desk"))
                desksByName.Add(pszName, pEntity);
            break;
        default:
            break;
        }
        if (pEntity->registryFlag)
            flaggedByName.Add(pszName, pEntity);
        // A floor chosen earlier is kept; only an entity without one joins the current floor.
        if (!pEntity->floor && currentScenario)
            pEntity->floor = currentScenario;
        if (pEntity->floor)
            pEntity->floor->AddEntity(pEntity);
    }
    pendingEntities.Clear();
}

// Only queues the entity, so it stays valid until FlushDeletedEntities runs. The duplicate check
// keeps it from being deleted twice there.
void CGameWorld::DeleteEntity(CBaseEntity* pEntity)
{
    if (pEntity && !deleteQueue.Contains(pEntity))
        deleteQueue.PushBack(pEntity);
}

// The name is the key, so this must run while the entity still has the name it was filed under.
void CGameWorld::RemoveFromEntityHashes(CBaseEntity* pEntity)
{
    const char* pszName = TextOf(pEntity->name);
    // Only this entity's own entry goes: another may hold its name after a rename.
    for (CKvoHash<CBaseEntity*>* pHash :
         {&entitiesByName, &zombiesByName, &pawnsByName, &agentsByName, &flaggedByName,
          &desksByName, &usableByName})
    {
        auto* pEntry = pHash->Find(pszName);
        if (pEntry && pEntry->value == pEntity)
            pHash->Remove(pszName);
    }
}

// Takes the entity out of the world's name tables and both queues without deleting it. Its floor,
// the triggers and the floor travellers are left alone.
void CGameWorld::ForgetEntity(CBaseEntity* pEntity)
{
    RemoveFromEntityHashes(pEntity);
    pendingEntities.Remove(pEntity);
    deleteQueue.Remove(pEntity);
}

// Carries out the queued deletions. Each entity is taken out of the lists that point to it before
// its memory goes, so those lists keep no dangling pointers.
void CGameWorld::FlushDeletedEntities()
{
    // Deleting may not queue anything new; take the list as it is.
    for (auto* pNode = deleteQueue.GetHead(); pNode; pNode = pNode->next)
    {
        CBaseEntity* pEntity = pNode->value;
        pendingEntities.RemoveFirst(pEntity);
        // Pooled entities are handed back for reuse instead of being deleted, and the free flag
        // keeps one from being returned twice.
        if (pEntity->pool)
        {
            if (!pEntity->poolFree)
                ReturnToPool(pEntity);
            continue;
        }
        RemoveFromEntityHashes(pEntity);
        floorTravellers.RemoveFirst(pEntity);
        if (pEntity->floor)
            pEntity->floor->RemoveEntity(pEntity);
        RemoveFromTriggers(pEntity);
        // Code that uses the player tests for null, so the pointer must not outlive the entity.
        if (player == pEntity)
            player = nullptr;
        delete pEntity;
    }
    deleteQueue.Clear();
}

// Looks in the table first, then in the queue. A hidden match in the table ends the search with
// null unless hidden ones are asked for, while a waiting entity is returned whether hidden or not.
// Without a current floor nothing is found.
CBaseEntity* CGameWorld::FindEntity(const char* pszName, bool includeHidden)
{
    if (!currentScenario || !pszName)
        return nullptr;
    if (auto* pEntry = entitiesByName.Find(pszName))
        return includeHidden || !pEntry->value->hidden ? pEntry->value : nullptr;
    for (auto* pNode = pendingEntities.GetHead(); pNode; pNode = pNode->next)
        if (pNode->value->name == pszName)
            return pNode->value;
    return nullptr;
}

CTrigger* CGameWorld::FindTrigger(const char* pszName)
{
    auto* pEntry = pszName ? triggersByName.Find(pszName) : nullptr;
    return pEntry ? pEntry->value : nullptr;
}

CScenario* CGameWorld::FindScenario(const char* pszFileName)
{
    auto* pEntry = pszFileName ? scenariosByName.Find(pszFileName) : nullptr;
    return pEntry ? pEntry->value : nullptr;
}

// Creates and names a trigger but does not register it; AddNewTrigger and RegisterTrigger do that.
// An empty or taken name is replaced by a generated one, so the caller should read the name back.
CTrigger* CGameWorld::CreateTrigger(const char* pszName)
{
    CTrigger* pTrigger = new CTrigger(renderDevice);
    if (!pszName || !pszName[0] || triggersByName.Find(pszName))
        pTrigger->name = MakeUniqueTriggerName();
    else
        pTrigger->name = pszName;
    return pTrigger;
}

CTrigger* CGameWorld::AddNewTrigger()
{
    // The empty name forces a generated one, which is known to be free in the world's table.
    CTrigger* pTrigger = CreateTrigger("");
    triggersByName.Add(TextOf(pTrigger->name), pTrigger);
    if (!pTrigger->floor)
        pTrigger->floor = currentScenario;
    if (pTrigger->floor)
        pTrigger->floor->triggersByName.Add(TextOf(pTrigger->name), pTrigger);
    return pTrigger;
}

void CGameWorld::DeleteTrigger(CTrigger* pTrigger)
{
    if (!pTrigger)
        return;
    // This may point into the trigger's own name, so both removals must come before the delete.
    const char* pszName = TextOf(pTrigger->name);
    triggersByName.Remove(pszName);
    if (pTrigger->floor)
        pTrigger->floor->triggersByName.Remove(pszName);
    delete pTrigger;
}

// Goes through the world's whole trigger table, not just the entity's floor, so that no trigger
// keeps a pointer to a deleted entity.
void CGameWorld::RemoveFromTriggers(CBaseEntity* pEntity)
{
    for (auto* pEntry = triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        pEntry->value->watched.RemoveFirst(pEntity);
        // A deleted entity must not stay "inside" either.
        pEntry->value->inside.RemoveFirst(pEntity);
    }
}

// Brings the world's and the floor's tables into line with the usable flag, so it has to be called
// after the flag changes.
void CGameWorld::UpdateUsableRegistration(CBaseEntity* pEntity)
{
    if (!pEntity)
        return;
    const char* pszName = TextOf(pEntity->name);
    if (!pEntity->usable)
    {
        auto* pEntry = usableByName.Find(pszName);
        // Another entity may hold this name, and its entry must stay.
        if (pEntry && pEntry->value == pEntity)
            usableByName.Remove(pszName);
        if (pEntity->floor)
            pEntity->floor->usableByName.Remove(pszName);
        return;
    }
    AddUnlessPresent(usableByName, pszName, pEntity);
    if (pEntity->floor)
        AddUnlessPresent(pEntity->floor->usableByName, pszName, pEntity);
}

// Walks the current floor's usable objects and keeps the closest that passes each test. Returns
// null if none does.
CBaseEntity* CGameWorld::FindNearestFreeUsable(CBaseEntity* pUser, const CVector3D& position,
                                               const char* pszItemClass)
{
    if (!currentScenario)
        return nullptr;
    CBaseEntity* pBest = nullptr;
    float bestDistance = 0.0f;
    for (auto* pEntry = currentScenario->usableByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (!IsCandidate(pEntity, pszItemClass))
            continue;
        if (pEntity->usable && pEntity->userName.GetLength() > 0)
        {
            // A holder's name that finds no entity counts as free, so an object is not blocked by
            // a user who is gone. The asking user's own object stays eligible.
            CBaseEntity* pHolder = FindEntity(TextOf(pEntity->userName), false);
            if (pHolder && pHolder != pUser)
                continue;
        }
        if (!currentScenario->GetTile(CBaseEntity::GetCellIndex(pEntity->position)))
            continue;
        const float distance = CVector3D::SqrDist(pEntity->position, position);
        // The distance is squared and means nothing until a best is set. On a tie the earlier
        // entry wins.
        if (!pBest || distance < bestDistance)
        {
            pBest = pEntity;
            bestDistance = distance;
        }
    }
    return pBest;
}

// Applies the tests of FindNearestFreeUsable, then also drops objects that are attached, of a
// listed type or fixed in place.
CBaseEntity* CGameWorld::FindNearestWeaponItem(CBaseEntity* pCharacter, const CVector3D& position,
                                               const char* pszItemClass)
{
    if (!currentScenario)
        return nullptr;
    CBaseEntity* pBest = nullptr;
    float bestDistance = 0.0f;
    for (auto* pEntry = currentScenario->usableByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (!IsCandidate(pEntity, pszItemClass))
            continue;
        if (pEntity->usable && pEntity->userName.GetLength() > 0)
        {
            CBaseEntity* pHolder = FindEntity(TextOf(pEntity->userName), false);
            if (pHolder && pHolder != pCharacter)
                continue;
        }
        if (pEntity->attachName.GetLength() > 0)
            continue;
        if (!currentScenario->GetTile(CBaseEntity::GetCellIndex(pEntity->position)))
            continue;
        bool bExcluded = false;
        // Whole names are compared, so a type that merely contains a listed word is not excluded.
        for (const char* pszType : NOT_WEAPON_TYPES)
            bExcluded = bExcluded || SameBytes(pEntity->typeName, pszType);
        if (bExcluded || IsFixedInPlace(pEntity))
            continue;
        const float distance = CVector3D::SqrDist(pEntity->position, position);
        if (!pBest || distance < bestDistance)
        {
            pBest = pEntity;
            bestDistance = distance;
        }
    }
    return pBest;
}

// Leaves the question of who may use an object to CanBeUsedBy, and has no holder or tile test of
// its own, unlike the two searches above.
CBaseEntity* CGameWorld::FindNearestUsableBy(const char* pszItemClass, CBaseEntity* pUser,
                                             const CVector3D& position, const char* pszFilter)
{
    if (!currentScenario)
        return nullptr;
    CBaseEntity* pBest = nullptr;
    float bestDistance = 0.0f;
    for (auto* pEntry = currentScenario->usableByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        if (!IsCandidate(pEntity, pszItemClass) || !pEntity->CanBeUsedBy(pUser, pszFilter))
            continue;
        const float distance = CVector3D::SqrDist(pEntity->position, position);
        if (!pBest || distance < bestDistance)
        {
            pBest = pEntity;
            bestDistance = distance;
        }
    }
    return pBest;
}
