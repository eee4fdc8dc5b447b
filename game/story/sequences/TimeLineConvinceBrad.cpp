// Convincing Brad: the player delivers carried zombies to him (see TimeLineConvinceBrad.h).
#include "story/sequences/TimeLineConvinceBrad.h"

#include "entities/BaseEntity.h"

void CTimeLineConvinceBrad::OnZombieDelivered(CBaseEntity* pZombie)
{
    ++zombiesDelivered;
    deliveredZombieName = pZombie ? pZombie->name.GetText() : "";
}
