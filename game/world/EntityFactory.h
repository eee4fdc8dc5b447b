/*
 * CEntityFactory: an object without data through which the world creates entities by type
 * name. So far it has no creators. The application deletes it at shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CEntityFactory : public ISingleton<CEntityFactory>
{
};
