// The entity factory's makers of the story characters, kept with them so that the factory,
// below the story, never includes their headers (see EntityFactory.h).
#include "supply/EntityFactory.h"

#include "story/cast/Arnold.h"
#include "story/cast/Brad.h"
#include "story/cast/Dick.h"
#include "story/cast/DickZombie.h"
#include "story/cast/Dickhead.h"
#include "story/cast/Mike.h"

// clang-format off
CBaseEntity* CEntityFactory::CreateDickZombie(IRenderDevice* d) { return Adopt(new CDickZombie, d); }
CBaseEntity* CEntityFactory::CreateBradZombie(IRenderDevice* d) { return Adopt(new CBradZombie, d); }
CBaseEntity* CEntityFactory::CreateDuvidiRoride(IRenderDevice* d) { return Adopt(new CDuvidiRoride, d); }
CBaseEntity* CEntityFactory::CreateDick(IRenderDevice* d) { return Adopt(new CDick, d); }
CBaseEntity* CEntityFactory::CreateDickAfterFinal(IRenderDevice* d) { return Adopt(new CDickAfterFinal, d); }
CBaseEntity* CEntityFactory::CreateBrad(IRenderDevice* d) { return Adopt(new CBrad, d); }
CBaseEntity* CEntityFactory::CreateMike(IRenderDevice* d) { return Adopt(new CMike, d); }
CBaseEntity* CEntityFactory::CreateDickhead(IRenderDevice* d) { return Adopt(new CDickhead, d); }
// clang-format on
