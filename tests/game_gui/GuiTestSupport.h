// Shared fixtures of the GUI tests: a fake device with the frame clock driven by hand, and a
// recorder of the sounds the screens ask for.
#pragma once

#include "FakeRenderDevice.h"
#include "FakeTimerClock.h"
#include "gui/GuiSound.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <string>
#include <vector>

class CGuiSounds
{
  public:
    CGuiSounds()
    {
        Heard().clear();
        SetGuiSoundListener(&Record);
    }
    ~CGuiSounds() { SetGuiSoundListener(nullptr); }

    static std::vector<std::string>& Heard()
    {
        static std::vector<std::string> s_Heard;
        return s_Heard;
    }
    static int Count(const char* pszName)
    {
        return static_cast<int>(std::count(Heard().begin(), Heard().end(), pszName));
    }

  private:
    static void Record(const char* pszName) { Heard().push_back(pszName); }
};

// A device and a frame clock of 60 ticks a second; Tick moves the clock and updates the timer
// as the main loop would. The game world's device is the fake one (text is measured on it).
class CGuiFixture
{
  public:
    CGuiFixture()
    {
        CTimer::GetInstance().Reset(&clock);
        CTimer::GetInstance().m_fMinFrameTime = -1.0f;
        CGameWorld::GetInstance()->renderDevice = &device;
    }
    ~CGuiFixture()
    {
        CGameWorld::DestroyInstance();
        CTimer::GetInstance().Reset(nullptr);
    }

    void Tick(int64_t ticks = 1)
    {
        clock.Advance(ticks);
        CTimer::GetInstance().Update();
    }

    CFakeRenderDevice device;
    CFakeTimerClock clock;
    CGuiSounds sounds;
};
