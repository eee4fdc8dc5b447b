// The game on the fake device (see GameHarness.h).
#include "GameHarness.h"

#include "TestReset.h"

#include "platform/Platform.h"
#include "shared/Timer.h"
#include "story/GameStateManager.h"

namespace
{
void RecordExit(int status)
{
    CGameHarness::s_ExitStatuses.push_back(status);
}
} // namespace

CGameHarness::CGameHarness() : CGameHarness(std::make_unique<CFakeRenderDevice>()) {}

CGameHarness::CGameHarness(std::unique_ptr<CFakeRenderDevice> pDevice)
    : m_pDevice(std::move(pDevice)), device(*m_pDevice)
{
    s_ExitStatuses.clear();
    Sys_SetProcessExit(&RecordExit);
    CTimer::GetInstance().Reset(&clock);
    steamStarted = app.InitWithDevice(&device, nullptr);
    // The world seeds its random numbers from the wall clock at start-up; a test replays the
    // same game, as mrvn_play does.
    SeedTestRandom(1);
}

CGameHarness::~CGameHarness()
{
    app.Shutdown();
    // The story state lives for the whole program; a test starts from a fresh one.
    CGameStateManager::DestroyInstance();
    CTimer::GetInstance().Reset(nullptr);
    Sys_SetProcessExit(nullptr);
}

void CGameHarness::Frame(int64_t ticks)
{
    clock.Advance(ticks);
    app.Tick();
    if (app.IsRunning())
        app.Render();
}
