// The test reset hooks (see TestReset.h).
#include "TestReset.h"

#include "app/GameSingletons.h"
#include "shared/Random.h"

// The same list and order as the program's shutdown.
void ResetGameSingletons()
{
    DestroyAllGameSingletons();
}

void SeedTestRandom(unsigned int seed)
{
    KvoSrand(seed);
}
