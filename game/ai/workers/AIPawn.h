/*
 * CAIPawn, the office worker's controller: its behaviours and the commands it carries out
 * (AIPawn.cpp).
 */
#pragma once

#include "ai/core/AIBase.h"
#include "shared/KvoString.h"

#include <cstdint>

class CVector3D;

class CAIPawn : public CAIBase
{
  public:
    // Reaction modes: 0 and 1 flee from what they see, 2 fights.
    static constexpr int32_t ATTACK_MODE_FIGHT = 2;

    // Draws the reaction mode: 1 or 0 by an even or odd draw.
    explicit CAIPawn(CBaseEntity* pOwner = nullptr);

    void Init() override;
    void GoToWork() override;
    void GoToDrink() override;
    void GoToPee() override;
    void Work(const char* pszChairName, const char* pszWorkplaceName) override;
    void Wander(int nMode) override;
    void ChasePlayerForItem() override;
    void ChaseAndAttack(const char* pszTargetName) override;
    void Flee(const CVector3D& dangerPosition, int nMode) override;
    void GoToThrowDrink() override;
    void TakeDecision() override;
    void GoToFixWasteBin(const char* pszWasteBinName) override;
    void GoToFixComputer(const char* pszComputerName) override;
    void TeamFollowPlayer() override;
    void OnAttackActionEnd() override;
    void StopAttack(bool bUnarmed) override;
    void OnUseActionEnd() override;
    void OnEnemySeen(CBaseEntity* pEntity) override;

    void TalkTo(CBaseEntity* pPartner);
    // The conversation is over: back to the default action, then decide again.
    void EndTalk();
    // A follower whose floor comes back takes up following the player afresh.
    void RestartTeamFollow();
    bool IsOwnerFollower() const;

    int32_t attackMode = 0;           // the reaction mode
    float lastConversationEnd = 0.0f; // play clock
    CKvoString wasteBinName;
    CKvoString brokenComputerName;
};
