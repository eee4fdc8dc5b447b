/*
 * CDickZombie, Mr. Zombie Dick.
 */
#pragma once

#include "ai/zombies/Zombie.h"

// Mr. Zombie Dick: the boss after a zombie got him, trapped and carried by the player, and
// later opened up to free Mr. Dickhead (DickZombie.cpp).
class CDickZombie : public CZombie
{
  public:
    static constexpr float START_HEALTH = 200.0f;

    CDickZombie();

    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity* pEntity) override;
    // The player may pick him up: trapped, close, empty-handed, and no sequence plays.
    bool CanInteract() override;
    CKvoString GetInteractAction(CBaseEntity*) override { return CKvoString("carryinit"); }
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void CreateActions() override;
    void CrushHead() override;
    void CopyAppearance(CCharacterEntity*) override {}
    void SetTrappedInWasteBin(bool bTrapped) override;
};
