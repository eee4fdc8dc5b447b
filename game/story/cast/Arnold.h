/*
 * CDuvidiRoride: Arnold, the villain of the rooftop helicopter.
 */
#pragma once

#include "ai/workers/Pawn.h"
#include "shared/KvoList.h"
#include "shared/maths/BezierSegments.h"

class CHelicopter;
class IFunctor;

// Arnold, the villain of the rooftop helicopter: he rides on its ledge, jumps out and back in,
// draws his revolver, holds the detonator, hangs from its leg once it is hit and at the end
// falls to the ground over a chain of curves. Scripted sequences drive him; blows do nothing.
// His operations: Arnold.cpp (set-up, actions, face, the player's jump offer),
// ArnoldHelicopter.cpp (his seat on board, the jumps, his frame events), ArnoldFall.cpp.
class CDuvidiRoride : public CPawn
{
  public:
    using STBezierPoints = ::STBezierPoints;

    CDuvidiRoride();
    ~CDuvidiRoride() override;

    void UpdateMovement() override;
    void UpdateModelRotation() override;
    void UpdateModelPosition() override;
    void Init(const char* pszTypeName) override;
    // The player may jump to him now: he hangs from the leg and the player stands close behind
    // him, in the wedge between his two rear points, with a clear line.
    bool CanInteract() override;
    CKvoString GetInteractAction(CBaseEntity* pUser) override;
    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    void Activate() override;
    void CreateActions() override;
    void PickRandomEyebrows() override;
    void PickRandomFace() override;
    void SetSkin(int nSkin) override;
    void SetFaceExpression(int nExpression) override;
    void SetEyebrows(int nState) override;
    // Blows do nothing to him; he never blinks and has one body.
    void TakeHit(float, CBaseEntity*, const CVector3D&) override {}
    void Blink() override {}
    void SetHair(int) override {}
    void SetBody(int) override {}
    void SetLegs(int) override {}
    void SetShoes(int) override {}
    void SetFists(bool) override {}

    // Called by the scripted sequences.
    virtual void JumpOutOfHelicopter();
    virtual void JumpIntoHelicopter();
    // Only while on board: the fall over three curves through the points; he owns the callback
    // and runs it once when he lies on the ground.
    virtual void FallToGround(IFunctor* pOnLanded, const CVector3D& p1, const CVector3D& p2,
                              const CVector3D& p3);

    // The helicopter he is on, while it is still the world's "HELICOPTER"; null otherwise.
    CHelicopter* Helicopter();
    // The seat on board in world space, from the helicopter's bones and his current action.
    CVector3D SeatPoint(CHelicopter* pHelicopter);

    bool IsOnBoard() const override { return hangingHelicopter != nullptr; }

    CHelicopter* hangingHelicopter = nullptr; // not null while he is on board
    CKvoList<STBezierPoints> fallSegments;    // the curves of his fall, the current one first
    float segmentProgress = 0.0f;             // along the current segment, 0 to 1
    bool falling = false;
    IFunctor* onLanded = nullptr; // owned; run once when the last segment ends
};
