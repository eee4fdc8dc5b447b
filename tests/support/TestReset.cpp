// The test reset hooks (see TestReset.h).
#include "TestReset.h"

#include "app/sound/MusicPlayer.h"
#include "app/sound/SoundGroupManager.h"
#include "app/sound/SoundManager.h"
#include "entities/DebrisSpawner.h"
#include "player/CameraSet.h"
#include "player/GameCamera.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "story/StoryDispatcher.h"
#include "story/TimeLineManager.h"
#include "world/EntityFactory.h"
#include "world/GameWorld.h"
#include "world/LevelEditor.h"

namespace
{
template <class T> void Destroy()
{
    if (T::HasInstance())
        T::DestroyInstance();
}
} // namespace

void ResetGameSingletons()
{
    // The world first: its floors delete the entities, which may still reach the others.
    Destroy<CGameWorld>();
    Destroy<CLevelEditor>();
    Destroy<CTimeLineManager>();
    Destroy<CGameStateManager>();
    Destroy<CStoryDispatcher>();
    Destroy<CGameCamera>();
    Destroy<CCameraSet>();
    Destroy<DebrisSpawner>();
    Destroy<CEntityFactory>();
    Destroy<CSoundGroupManager>();
    Destroy<CMusicPlayer>();
    Destroy<CSoundManager>();
}

void SeedTestRandom(unsigned int seed)
{
    KvoSrand(seed);
}
