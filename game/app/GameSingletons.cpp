/*
 * The ordered list of the game's singletons and the walks over it.
 */
#include "app/GameSingletons.h"

#include "app/ArchiveSet.h"
#include "app/SteamManager.h"
#include "gui/GUIWindow.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "entities/DebrisSpawner.h"
#include "player/CameraSet.h"
#include "player/GameCamera.h"
#include "story/GameStateManager.h"
#include "story/ProgressFile.h"
#include "story/StoryDispatcher.h"
#include "story/TimeLineManager.h"
#include "supply/EntityFactory.h"
#include "world/GameWorld.h"
#include "editor/LevelEditor.h"

#include <cstdio>
#include <iterator>

namespace
{
// Turns the class's static HasInstance into a plain function, so that its address fits the table's
// alive field.
template <class T> bool Alive()
{
    return T::HasInstance();
}

template <class T> void Destroy()
{
    T::DestroyInstance();
}

// The archives are closed first, while the set still exists, and then the set itself goes. Both
// walks call this after alive() has returned true, so GetInstance finds the set that is being torn
// down.
void CloseArchives()
{
    CArchiveSet::GetInstance()->CloseAll();
    CArchiveSet::DestroyInstance();
}

void DeleteTimeLines()
{
    CTimeLineManager::GetInstance()->DeleteAll();
    CTimeLineManager::DestroyInstance();
}

using P = ESingletonPhase;

// The world goes early: its floors delete the entities, which may still reach the later ones.
const STGameSingleton SINGLETONS[] = {
    {"CCameraSet", P::Game, &Alive<CCameraSet>, &Destroy<CCameraSet>},
    {"CGameWorld", P::Game, &Alive<CGameWorld>, &Destroy<CGameWorld>},
    {"CMusicPlayer", P::WorldBeforeFloors, &Alive<CMusicPlayer>, &Destroy<CMusicPlayer>},
    {"CSoundManager", P::WorldAfterFloors, &Alive<CSoundManager>, &Destroy<CSoundManager>},
    {"DebrisSpawner", P::WorldAfterFloors, &Alive<DebrisSpawner>, &Destroy<DebrisSpawner>},
    {"CLevelEditor", P::Game, &Alive<CLevelEditor>, &Destroy<CLevelEditor>},
    {"CArchiveSet", P::Game, &Alive<CArchiveSet>, &CloseArchives},
    {"CGUIWindowManager", P::Game, &Alive<CGUIWindowManager>, &Destroy<CGUIWindowManager>},
    {"CEntityFactory", P::Game, &Alive<CEntityFactory>, &Destroy<CEntityFactory>},
    {"CProgressFile", P::Game, &Alive<CProgressFile>, &Destroy<CProgressFile>},
    {"CGameCamera", P::Game, &Alive<CGameCamera>, &Destroy<CGameCamera>},
    {"CTimeLineManager", P::Game, &Alive<CTimeLineManager>, &DeleteTimeLines},
    {"CStoryDispatcher", P::Game, &Alive<CStoryDispatcher>, &Destroy<CStoryDispatcher>},
    {"CGameStateManager", P::Game, &Alive<CGameStateManager>, &Destroy<CGameStateManager>},
    {"CSoundGroupManager", P::Game, &Alive<CSoundGroupManager>, &Destroy<CSoundGroupManager>},
    {"CSteamManager", P::Game, &Alive<CSteamManager>, &Destroy<CSteamManager>},
};
} // namespace

// The count comes from the array itself, so a new row needs no change here. The table is static:
// the caller does not free it.
const STGameSingleton* GetGameSingletons(int& count)
{
    count = static_cast<int>(std::size(SINGLETONS));
    return SINGLETONS;
}

// Liveness is asked right before the destroy call, so a second call for the same phase skips what
// is already gone.
void DestroyGameSingletons(ESingletonPhase phase)
{
    for (const STGameSingleton& s : SINGLETONS)
        if (s.phase == phase && s.alive())
            s.destroy();
}

// The first walk ignores the phase. The world's row comes before those of its services, so what
// its destructor has already destroyed is no longer alive when the walk gets there; without a
// world, the walk destroys them itself.
int DestroyAllGameSingletons()
{
    for (const STGameSingleton& s : SINGLETONS)
        if (s.alive())
            s.destroy();
    int named = 0;
    // An entry alive here was made after its row had been passed, for example a camera set made
    // again while a later row was destroyed. With none, the result is 0.
    for (const STGameSingleton& s : SINGLETONS)
        if (s.alive())
        {
            std::fprintf(stderr, "MRVN: %s is still alive after the teardown\n", s.name);
            s.destroy();
            ++named;
        }
    return named;
}
