/*
 * The program's start-up and one-threaded event-and-frame loop (see GameLoop.h).
 *
 * Ordinary ends (closing the window, the fade-out after "Exit game", the final game over) end
 * the process inside a frame through the platform's process-end function; the exit-time work
 * registered here runs then as well as after the loop.
 */
#include "app/GameLoop.h"
#include "app/GameModeNames.h"

#include "V7R/IRenderDevice.h"
#include "app/ZombiesApp.h"
#include "sound/SoundManager.h"
#include "platform/Platform.h"
#include "world/GameWorld.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The argument that starts the level editor when play begins.
constexpr const char* EDITOR_ARGUMENT = "--editor";
int g_nFramesDrawn = 0; // kept for the marker once the application object is gone

// Exit-time work: the music stops, the sound device is closed (an ending inside a frame
// leaves it open otherwise), and the marker line that unattended runs check.
void OnProgramExit()
{
    CZombiesApp::DeleteMusicPlayer();
    if (CSoundManager::HasInstance())
        CSoundManager::DestroyInstance();
    if (g_pZombiesApp)
        g_nFramesDrawn = g_pZombiesApp->GetFramesDrawn();
    std::printf("MRVN: frames drawn: %d\n", g_nFramesDrawn);
    std::fflush(stdout);
}
} // namespace

bool ArgumentsAskForEditor(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], EDITOR_ARGUMENT) == 0)
            return true;
    return false;
}

int RunGame(IGameLoopObserver* observer, bool editorOnPlay)
{
    if (observer)
        observer->BeforeInit();
    g_pZombiesApp = new CZombiesApp();
    g_pZombiesApp->Init(nullptr);
    if (!g_pZombiesApp->GetRenderDevice())
    {
        std::fprintf(stderr, "MRVN: the engine library or its render device could not be "
                             "started; ending\n");
        delete g_pZombiesApp;
        g_pZombiesApp = nullptr;
        return EXIT_FAILURE;
    }
    // The cursor exists once the device has opened its window.
    Sys_ShowCursor(false);

    if (observer)
        observer->AfterInit();
    g_pZombiesApp->LoadResources();
    CGameWorld::GetInstance()->RequestMode(GameModeName::INTRO_TITLE);
    std::atexit(OnProgramExit);

    bool firstFrameReported = false;
    bool gameplayReported = false;
    while (g_pZombiesApp->IsRunning())
    {
        if (observer)
            observer->BeforeFrame();
        Sys_PumpEvents();
        g_pZombiesApp->Tick();
        if (!g_pZombiesApp->IsRunning())
            break;
        g_pZombiesApp->Render();
        if (!firstFrameReported && g_pZombiesApp->GetFramesDrawn() > 0)
        {
            // Unattended runs wait for this line before they ask the program to close.
            firstFrameReported = true;
            std::printf("MRVN: first frame drawn\n");
            std::fflush(stdout);
        }
        if (!gameplayReported && CGameWorld::GetInstance()->GetModeName() == GameModeName::INGAME)
        {
            // The intro is over and play has begun; unattended runs wait for this line too.
            gameplayReported = true;
            if (editorOnPlay)
                CGameWorld::GetInstance()->editorEnabled = true;
            std::printf("MRVN: gameplay started%s\n", editorOnPlay ? " (level editor)" : "");
            std::fflush(stdout);
        }
    }

    g_nFramesDrawn = g_pZombiesApp->GetFramesDrawn();
    delete g_pZombiesApp;
    g_pZombiesApp = nullptr;
    Sys_ShowCursor(true);
    Sys_EndProcess();
    return EXIT_SUCCESS;
}
