/*
 * CAgent, the armed security agent, built on the office worker.
 */
#pragma once

#include "ai/workers/Pawn.h"

class IFunctor;

// The armed security agent. Operations by topic: AgentBody.cpp (set-up, gaits, head, scripted
// path, ledge seat, doors, activation), AgentActions.cpp (the action set), AgentCombat.cpp (shot,
// melee, blows, dodge, catches), AgentActionFrames.cpp (frame events and action changes),
// AgentGun.cpp (the gun leaving the hand, the finisher's weapon, Dickhead's dummy).
class CAgent : public CPawn
{
  public:
    static constexpr float START_HEALTH = 50.0f;
    static constexpr float MOVE_SPEED = 30.0f;
    static constexpr float RADIUS = 5.0f;

    CAgent();
    ~CAgent() override;

    // --- Overrides of the entity base.
    void UpdateMovement() override;
    void UpdateModelRotation() override;
    void UpdateModelPosition() override;
    void OnBlockedByDoor(CBaseEntity* pDoor) override;
    void Init(const char* pszTypeName) override;
    void BreakIntoPieces() override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    void Activate() override;
    void Deactivate() override;

    // --- Overrides of the character base.
    void UpdateHeadLook() override;
    void UpdateLocomotion() override;
    void CreateActions() override;
    int ResolveCatchStruggle() override;
    void PickRandomEyebrows() override;
    void PickRandomFace() override {}
    void BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller) override;
    void Blink() override;
    bool UsesTileNavigation() override;

    // --- The pawn's look: the agent model has one fixed look but its eyebrows.
    void SetSkin(int) override {}
    void SetFaceExpression(int nExpression) override;
    void SetEyebrows(int nState) override;
    void SetHair(int) override {}
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
    void SetFists(bool) override {}

    // --- The agent's own operations.
    // One pistol shot along the rendered facing (frame 10 of "shoot").
    virtual void FireShot();
    // Starts the melee blow; it lands at frame 9 of "meleeattack".
    virtual void PlayMeleeAttack();
    // The gun leaves the hand as an item; a negative speed throws it backwards.
    virtual void DropGun(float fThrowSpeed);
    // Steps back or aside from a blow; true when the agent dodged.
    virtual bool TryDodge();
    virtual bool IsDodgePathClear(const CVector3D& from, const CVector3D& to);
    // The finisher's weapon breaks on the agent's head.
    virtual void BreakPartnerWeapon();
    // Hurls Dickhead's dummy away at the end of "dickheadgrab".
    virtual void ThrowDickheadDummy();
    bool IsArmed();

    // The scripted path (a cubic curve) the van sequence gives each agent leaving the van.
    CVector3D pathPoint0 = CVector3D(0, 0, 0);
    CVector3D pathPoint1 = CVector3D(0, 0, 0);
    CVector3D pathPoint2 = CVector3D(0, 0, 0);
    CVector3D pathPoint3 = CVector3D(0, 0, 0);
    float pathProgress = 0.0f; // 0 to 1 along the curve
    float pathSpeed = 0.0f;    // progress per second
    bool pathActive = false;
    IFunctor* pathEndCallback = nullptr; // owned; run once at the end of the path
    // The patrol head motion.
    float lookAroundTimer = 0.0f;  // seconds since the last head-turn choice
    float lookAroundTarget = 0.0f; // neck yaw the head turns toward: -1, 0 or 1
    bool lookAroundOn = false;
    // The helicopter ledge seat, set by the helicopter scenes.
    CBaseEntity* ledgeHelicopter = nullptr;     // not owned; null on foot
    CVector3D ledgeOffset = CVector3D(0, 0, 0); // from the "heliledge" bone, helicopter model space
    float ledgeYaw = 0.0f;
};
