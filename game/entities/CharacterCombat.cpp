/*
 * The character's hands, melee, catches, knock-back and death. Until the combat code fills
 * them, these are the named steps the rest of the character calls, doing nothing (or the
 * least their callers rely on).
 */
#include "entities/AttachableMeshes.h"
#include "entities/CharacterEntity.h"
#include "entities/CharacterText.h"
#include "V7R/IModel.h"
#include "world/GameWorld.h"
#include "shared/Random.h"
#include "world/WeaponDefinition.h"

const char* CCharacterEntity::GetHeldItemName() const
{
    return heldWeapon ? TextOf(heldWeapon->itemName) : "";
}

void CCharacterEntity::OnFoamHit(CBaseEntity* pSprayer, const CVector3D& point,
                                 const CVector3D& direction)
{
}

void CCharacterEntity::UpdateHeldItemPose() {}

void CCharacterEntity::MeleeStrike() {}

int CCharacterEntity::ResolveCatchStruggle()
{
    // Odd: the caught character escapes; even: it fails.
    return (KvoRand() % 2 != 0) ? 1 : 2;
}

void CCharacterEntity::BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller) {}

bool CCharacterEntity::TryFinisher()
{
    return false;
}

void CCharacterEntity::Die(int nMode)
{
    deathMode = static_cast<uint8_t>(nMode);
}

void CCharacterEntity::SetHeldItem(const CKvoString& name)
{
    // Every attachable sub-mesh is hidden, then the new item's are shown.
    CWeaponDefinition* pDefinition =
        CGameWorld::GetInstance()->FindWeaponDefinition(name.GetText());
    if (!pDefinition)
        return;
    heldWeapon = pDefinition;
    if (!model)
        return;
    for (const char* mesh : ATTACHABLE_MESHES)
        model->SetMeshVisible(mesh, false);
    for (auto* pNode = pDefinition->attachMeshes.GetHead(); pNode; pNode = pNode->next)
        model->SetMeshVisible(pNode->value.GetText(), true);
}

void CCharacterEntity::ChooseMeleeVictims() {}

void CCharacterEntity::UpdateWeaponTrail() {}

void CCharacterEntity::SpillBlood(int nCount) {}

void CCharacterEntity::KnockBackPartners() {}

bool CCharacterEntity::ContinueCatchStick2()
{
    return false;
}

void CCharacterEntity::SwitchSyncedAction(const char* pszAction) {}

void CCharacterEntity::SwitchSyncedActionAll(const char* pszAction) {}

void STKnockBack::Start(const char* pszTargetName, bool bCameraFollow, float fEventTime) {}

void STKnockBack::Update(float dt, CCharacterEntity* pCharacter) {}
