/*
 * The character's hands, melee, catches, knock-back and death. Until the combat code fills
 * them, these are the named steps the rest of the character calls, doing nothing (or the
 * least their callers rely on).
 */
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
    static constexpr const char* ATTACHABLE_MESHES[] = {"fistL",
                                                        "fistR",
                                                        "handL",
                                                        "handR",
                                                        "can1",
                                                        "cup",
                                                        "chair1",
                                                        "chair2",
                                                        "chair3",
                                                        "desk1_plank",
                                                        "desk1_leg",
                                                        "desk1_piece",
                                                        "desk2_plank",
                                                        "desk2_piece",
                                                        "desk3_piece",
                                                        "desk3_plank",
                                                        "desk3_plank2",
                                                        "desk7_leg",
                                                        "desk7_piece",
                                                        "desk7_plank",
                                                        "desk8_leg",
                                                        "chair1_leg",
                                                        "chair1_piece",
                                                        "chair3_leg",
                                                        "chair1_cushion",
                                                        "chair2_cushion",
                                                        "chair2_cushion2",
                                                        "chair3_cushion",
                                                        "chair3_piece",
                                                        "sofa_cushion",
                                                        "sofa_leg",
                                                        "coffeetable_leg",
                                                        "door_plank",
                                                        "door_piece",
                                                        "door_piece2",
                                                        "computer1",
                                                        "computer2",
                                                        "computer1_piece1",
                                                        "computer1_piece2",
                                                        "computer2_piece1",
                                                        "computer2_piece2",
                                                        "wastebin",
                                                        "plant1_plank",
                                                        "plant1_piece",
                                                        "plant2_plank",
                                                        "plant2_piece",
                                                        "wastebindick",
                                                        "dickhead",
                                                        "gun",
                                                        "fireext",
                                                        "whiskybottle",
                                                        "picture1",
                                                        "picture2",
                                                        "picture3",
                                                        "picture4",
                                                        "picture5",
                                                        "picture6"};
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
