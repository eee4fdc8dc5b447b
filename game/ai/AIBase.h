/*
 * CAIBase: the AI controller a character owns. A stand-in until the AI code gives it its
 * behaviours: it has its owner and nothing else, and is deleted with its character.
 */
#pragma once

class CBaseEntity;

class CAIBase
{
  public:
    explicit CAIBase(CBaseEntity* pOwner) : owner(pOwner) {}
    virtual ~CAIBase() = default;
    CAIBase(const CAIBase&) = delete;
    CAIBase& operator=(const CAIBase&) = delete;

    CBaseEntity* owner; // the character it steers
};
