/*
 * The story dispatcher: an object without data whose operation turns a floor's triggers into
 * story states and scripted sequences. The application deletes it at shutdown.
 */
#pragma once

#include "shared/Singleton.h"

class CStoryDispatcher : public ISingleton<CStoryDispatcher>
{
};
