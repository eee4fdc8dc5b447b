// Convincing Brad: the player delivers carried zombies to him (see TimeLineConvinceBrad.h).
#include "story/sequences/TimeLineConvinceBrad.h"

#include "entities/BaseEntity.h"

void CTimeLineConvinceBrad::OnSignal(EStorySignal signal, CBaseEntity* pSource)
{
    if (signal == EStorySignal::CarriedZombiePutDown)
        OnZombieDelivered(pSource);
}

void CTimeLineConvinceBrad::OnZombieDelivered(CBaseEntity* pZombie)
{
    ++zombiesDelivered;
    deliveredZombieName = pZombie ? pZombie->name.GetText() : "";
}
