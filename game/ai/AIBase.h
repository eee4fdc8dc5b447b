/*
 * CAIBase: the AI controller a character owns. A stand-in until the AI code gives it its
 * behaviours: it has its owner and nothing else, and is deleted with its character.
 */
#pragma once

#include "ai/BehaviourType.h"

class CBaseEntity;
class CVector3D;

class CAIBase
{
  public:
    explicit CAIBase(CBaseEntity* pOwner) : owner(pOwner) {}
    virtual ~CAIBase() = default;
    CAIBase(const CAIBase&) = delete;
    CAIBase& operator=(const CAIBase&) = delete;

    // The current behaviour has that type.
    virtual bool IsBehaviour(EBehaviourType type) const { return false; }
    // The entity the AI is after; null for none.
    virtual CBaseEntity* GetTargetEntity() const { return nullptr; }
    // The tile under a position may be entered by this controller.
    virtual bool IsWalkable(const CVector3D& position) const { return true; }
    // Moves the owner onto the nearest enterable tile centre when it stands where it may not.
    virtual void SnapToWalkableTile() {}

    CBaseEntity* owner; // the character it steers
};
