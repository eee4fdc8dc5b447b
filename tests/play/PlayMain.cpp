/*
 * mrvn_play: the real game program played from a play script, for end-to-end tests. It starts
 * the game exactly as MRVN does (the same start-up and loop) and watches every pass: keys go in
 * as the platform's key events, the pad is a virtual game controller the engine reads through
 * its ordinary path, the game's frame clock steps exactly 1/60 s a pass and the random
 * generator is re-seeded after the world's own seeding, so a script replays the same game.
 *
 *     mrvn_play <script> [--artefacts <dir>] [--seed <n>] [--max-frames <n>] [--editor]
 *               [--start-play]
 *
 * --start-play loads as the intro does and begins in play at once, without the intro's timed
 * states (the script's `after INGAME` frames count from there); without it the whole intro runs.
 * `shot` writes the window as <dir>/<name>.png (a capture that comes back all black is taken
 * again after the next drawn frame; black again, it is kept and said on stderr; a display that
 * shows no window fails the shot, said on stderr). Under X the game opens its window on the
 * display or does not start. `probe` prints a MRVN-PLAY probe line; `level`, `spawn` and
 * `watch` act on the game; `quit` closes the window, so the run ends through the process-end
 * function with status 0. A run that reaches --max-frames without `quit` ends with status 3
 * and says so; a bad script ends with status 2 before anything starts.
 */
#include "FakeTimerClock.h"
#include "PlayBackend.h"
#include "PlayScript.h"
#include "PngFile.h"
#include "WindowCapture.h"

#include "app/GameLoop.h"
#include "app/ZombiesApp.h"
#include "platform/Platform.h"
#include "platform/testing/VirtualPad.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "world/GameWorld.h"
#include "V7R/STInputState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int EXIT_BAD_SCRIPT = 2;
constexpr int EXIT_OUT_OF_FRAMES = 3;

ESysVirtualPadButton VirtualButton(int button)
{
    switch (button)
    {
    case PAD_BUTTON_X:
        return SYS_VPAD_X;
    case PAD_BUTTON_Y:
        return SYS_VPAD_Y;
    case PAD_BUTTON_A:
        return SYS_VPAD_A;
    case PAD_BUTTON_B:
        return SYS_VPAD_B;
    case PAD_BUTTON_LB:
        return SYS_VPAD_LB;
    case PAD_BUTTON_RB:
        return SYS_VPAD_RB;
    case PAD_BUTTON_START:
        return SYS_VPAD_START;
    case PAD_BUTTON_BACK:
        return SYS_VPAD_BACK;
    case PAD_BUTTON_DPAD_UP:
        return SYS_VPAD_DPAD_UP;
    case PAD_BUTTON_DPAD_DOWN:
        return SYS_VPAD_DPAD_DOWN;
    case PAD_BUTTON_DPAD_RIGHT:
        return SYS_VPAD_DPAD_RIGHT;
    default:
        return SYS_VPAD_DPAD_LEFT;
    }
}

void ExitOutOfFrames(int)
{
    std::exit(EXIT_OUT_OF_FRAMES);
}

// True when every pixel is black: the window was read before anything was drawn into it.
bool AllBlack(const std::vector<unsigned char>& rgb)
{
    for (unsigned char c : rgb)
        if (c != 0)
            return false;
    return true;
}

class CScriptedRun : public IGameLoopObserver, public IPlayBackend
{
  public:
    CScriptedRun(const STPlayOptions& options, const STPlayScript& script)
        : m_Options(options), m_Script(script), m_Driver(script, options, *this)
    {
    }

    void BeforeInit() override
    {
        if (m_Script.UsesPad())
            Sys_AttachVirtualPad();
        CTimer::GetInstance().Reset(&m_Clock);
    }
    void AfterInit() override { KvoSrand(m_Options.seed); }
    void BeforeFrame() override
    {
        m_Clock.Advance(1);
        const int framesDrawn = g_pZombiesApp ? g_pZombiesApp->GetFramesDrawn() : 0;
        RetakeBlackShots(framesDrawn);
        if (m_Driver.BeforePass(framesDrawn) == EPlayPass::OutOfFrames && !m_bEnding)
        {
            m_bEnding = true;
            std::fprintf(stderr, "mrvn_play: %s\n", OutOfFramesMessage(framesDrawn).c_str());
            Sys_SetProcessExit(&ExitOutOfFrames);
            Sys_EndProcess();
        }
    }

    void Key(int virtualKey, bool extended, bool down) override
    {
        Sys_PushKeyEvent(virtualKey, extended, down, false);
    }
    void Pad(int button, bool down) override
    {
        Sys_SetVirtualPadButton(VirtualButton(button), down);
    }
    void Stick(bool right, float x, float y) override { Sys_SetVirtualPadStick(right, x, y); }
    void Trigger(bool right, float value) override { Sys_SetVirtualPadTrigger(right, value); }
    void Shot(const std::string& name) override
    {
        const int framesDrawn = g_pZombiesApp ? g_pZombiesApp->GetFramesDrawn() : 0;
        if (!TakeShot(name, false))
            m_BlackShots.push_back({name, framesDrawn});
    }
    void Probe(const std::string& line) override
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    void Quit() override { Sys_PushCloseEvent(); }
    void Problem(const std::string& message) override
    {
        std::fprintf(stderr, "mrvn_play: %s\n", message.c_str());
    }

  private:
    struct STBlackShot
    {
        std::string name;
        int framesDrawn; // when the black capture was taken
    };

    // Writes the window as the shot's picture. An all-black capture is not written unless
    // `last` is set (then it is kept and said); false for it, true otherwise.
    bool TakeShot(const std::string& name, bool last)
    {
        const char* display = std::getenv("DISPLAY");
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        const std::string path = m_Options.artefacts + "/" + name + ".png";
        std::string why = "no display is set";
        if (!display || !CaptureWindow(display, &width, &height, &rgb, &why))
        {
            std::fprintf(stderr, "mrvn_play: shot \"%s\": the window could not be read: %s\n",
                         name.c_str(), why.c_str());
            return true;
        }
        const bool black = AllBlack(rgb);
        if (black && !last)
            return false;
        if (!WritePNG(path, width, height, rgb))
            std::fprintf(stderr, "mrvn_play: shot \"%s\" could not be written to %s\n",
                         name.c_str(), path.c_str());
        if (black)
            std::fprintf(stderr,
                         "mrvn_play: shot \"%s\" is all black, again after the next drawn "
                         "frame\n",
                         name.c_str());
        return true;
    }

    // The black shots are taken once more as soon as a frame was drawn after them.
    void RetakeBlackShots(int framesDrawn)
    {
        for (size_t i = 0; i < m_BlackShots.size();)
        {
            if (framesDrawn > m_BlackShots[i].framesDrawn)
            {
                TakeShot(m_BlackShots[i].name, true);
                m_BlackShots.erase(m_BlackShots.begin() + static_cast<long>(i));
            }
            else
                ++i;
        }
    }

    const STPlayOptions& m_Options;
    const STPlayScript& m_Script;
    CPlayDriver m_Driver;
    CFakeTimerClock m_Clock; // one tick is exactly 1/60 s
    bool m_bEnding = false;
    std::vector<STBlackShot> m_BlackShots;
};
} // namespace

int main(int argc, char** argv)
{
    STPlayOptions options;
    if (!ParsePlayOptions(std::vector<std::string>(argv + 1, argv + argc), &options))
    {
        std::fprintf(stderr, "%s\n", PLAY_USAGE);
        return EXIT_BAD_SCRIPT;
    }
    STPlayScript script;
    std::string error;
    if (!LoadPlayScript(options.script, &script, &error))
    {
        std::fprintf(stderr, "mrvn_play: %s\n", error.c_str());
        return EXIT_BAD_SCRIPT;
    }
    // The shots read the game's window from the X display: the game draws there or not at all.
    // (Left to choose, the video library draws off screen when it cannot reach the display.)
    if (std::getenv("DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "x11", 0);
    static CScriptedRun run(options, script);
    return RunGame(&run, options.editor);
}
