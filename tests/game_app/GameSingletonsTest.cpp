// The one teardown list: after it every game singleton is gone, the story manager included,
// whatever was made, and nothing is left to name.
#include "app/GameSingletons.h"

#include "sound/SoundGroupManager.h"
#include "entities/DebrisSpawner.h"
#include "player/GameCamera.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(GameSingletonsTest, TheTeardownLeavesNoneAliveAndNamesEachOnce)
{
    CGameWorld::GetInstance();
    CGameStateManager::GetInstance()->m_state = STORY_STATE_BRAD_MET;
    CTimeLineManager::GetInstance();
    CGameCamera::GetInstance();
    CSoundGroupManager::GetInstance();
    DebrisSpawner::GetInstance();

    EXPECT_EQ(DestroyAllGameSingletons(), 0);

    int count = 0;
    const STGameSingleton* list = GetGameSingletons(count);
    std::set<std::string> names;
    for (int i = 0; i < count; ++i)
    {
        EXPECT_FALSE(list[i].alive()) << list[i].name;
        EXPECT_TRUE(names.insert(list[i].name).second) << list[i].name << " twice";
    }
    EXPECT_FALSE(CGameStateManager::HasInstance());
}
