// The entity base's usable-object operations: the usable flag and its registration, use
// suspension, reservation and the use actions (see BaseEntity.h). The reach and facing tests
// and the weapon-table look-up are stand-ins until the item code exists: nothing can be used.
#include "entities/BaseEntity.h"

#include "world/GameWorld.h"

void CBaseEntity::SetUsable(bool value)
{
    usable = value;
    CGameWorld::GetInstance()->UpdateUsableRegistration(this);
}

void CBaseEntity::SuspendUse(float seconds)
{
    SetUsable(false);
    useSuspension = seconds;
}

CBaseEntity* CBaseEntity::GetUser() const
{
    if (!usable || userName.GetLength() == 0)
        return nullptr;
    return CGameWorld::GetInstance()->FindEntity(userName.GetText(), false);
}

bool CBaseEntity::ClaimTarget(const char* pszName)
{
    return false;
}

CKvoString CBaseEntity::FindUseAction(CBaseEntity* pObject, const char* pszFilter)
{
    return CKvoString("");
}

bool CBaseEntity::LoadWeaponDefinition(const char* pszName)
{
    return false;
}

bool CBaseEntity::CanBeUsedBy(CBaseEntity* pUser, const char* pszFilter)
{
    return false;
}

void CBaseEntity::StartUsing(CBaseEntity* pObject, const char* pszFilter) {}

void CBaseEntity::PickUpTarget() {}
