/*
 * The player's use of a coffee or soda machine: the player's input prepares it with the machine
 * and the action to play there, then plays it.
 */
#pragma once

#include "story/TimeLine.h"

#include "shared/KvoString.h"

#include <cstdint>

class CBaseEntity;

class CTimeLineUseVendingMachine : public CTimeLine
{
  public:
    CTimeLineUseVendingMachine() : CTimeLine(ETimeLine::UseVendingMachine) {}
    // The player's use of a machine starts it, with the machine's use action.
    void OnSignal(EStorySignal signal, CBaseEntity* pSource) override;
    virtual void Prepare(CBaseEntity* pMachine, const CKvoString& actionName);

    CBaseEntity* m_machine = nullptr; // not owned
    CKvoString m_actionName;
    int32_t prepareCalls = 0;
};
