/*
 * The game program started on the fake render device, for headless tests of whole frames: the
 * application's Init steps run against the fake device, the frame clock reads a fake clock,
 * the save folder is a temporary one and the process end is recorded instead of ending the
 * test. Frame() runs one pass of the entry point's loop. The device is a plain fake one unless
 * the test gives one of its own (a fake device's subclass), which the harness then owns.
 */
#pragma once

#include "FakeRenderDevice.h"
#include "FakeTimerClock.h"
#include "TempFolder.h"
#include "app/ZombiesApp.h"

#include <memory>
#include <vector>

class CGameHarness
{
  public:
    CGameHarness();
    explicit CGameHarness(std::unique_ptr<CFakeRenderDevice> pDevice);
    ~CGameHarness();
    CGameHarness(const CGameHarness&) = delete;
    CGameHarness& operator=(const CGameHarness&) = delete;

    // Moves the clock by `ticks` sixtieths of a second, then Tick and (while running) Render.
    void Frame(int64_t ticks = 1);

    // Statuses the process-end function was asked to exit with, in order.
    static inline std::vector<int> s_ExitStatuses;

    CTempSaveFolder saveFolder;

  private:
    std::unique_ptr<CFakeRenderDevice> m_pDevice;

  public:
    CFakeRenderDevice& device;
    CFakeTimerClock clock;
    CZombiesApp app;
    bool steamStarted = false; // what Init returned
};
