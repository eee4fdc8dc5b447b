/*
 * Convincing Brad: the player brings him carried zombies. Until the story code gives it its
 * steps, it counts the zombies delivered.
 */
#pragma once

#include "story/TimeLine.h"

#include "shared/KvoString.h"

#include <cstdint>

class CBaseEntity;

class CTimeLineConvinceBrad : public CTimeLine
{
  public:
    CTimeLineConvinceBrad() : CTimeLine(ETimeLine::ConvinceBrad) {}
    // It waits for the carried zombies put down for Brad.
    void OnSignal(EStorySignal signal, CBaseEntity* pSource) override;
    // The carried zombie was put down for Brad; the sequence goes on.
    virtual void OnZombieDelivered(CBaseEntity* pZombie);

    int32_t zombiesDelivered = 0;
    CKvoString deliveredZombieName;
};
