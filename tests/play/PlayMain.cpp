/*
 * mrvn_play: the real game program played from a play script, for end-to-end tests. It starts
 * the game exactly as MRVN does (the same start-up and loop) and watches every pass: keys go in
 * as the platform's key events, the pad is a virtual game controller the engine reads through
 * its ordinary path, the game's frame clock steps exactly 1/60 s a pass and the random
 * generator is re-seeded after the world's own seeding, so a script replays the same game.
 *
 *     mrvn_play <script> [--artefacts <dir>] [--seed <n>] [--max-frames <n>] [--editor]
 *
 * `shot` writes the window as <dir>/<name>.png; `probe` prints a MRVN-PLAY probe line; `quit`
 * closes the window, so the run ends through the process-end function with status 0. A run
 * that reaches --max-frames without `quit` ends with status 3 and says so; a bad script ends
 * with status 2 before anything starts.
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

namespace
{
constexpr int EXIT_BAD_SCRIPT = 2;
constexpr int EXIT_OUT_OF_FRAMES = 3;

struct STOptions
{
    std::string script;
    std::string artefacts = ".";
    unsigned int seed = 1;
    int maxFrames = 0;   // 0: no limit
    bool editor = false; // the level editor once play begins, as MRVN --editor
};

bool ParseOptions(int argc, char** argv, STOptions* options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--artefacts" && hasValue)
            options->artefacts = argv[++i];
        else if (arg == "--seed" && hasValue)
            options->seed = static_cast<unsigned int>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--max-frames" && hasValue)
            options->maxFrames = std::atoi(argv[++i]);
        else if (arg == "--editor")
            options->editor = true;
        else if (options->script.empty() && arg[0] != '-')
            options->script = arg;
        else
            return false;
    }
    return !options->script.empty();
}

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

class CScriptedRun : public IGameLoopObserver, public IPlayBackend
{
  public:
    CScriptedRun(const STOptions& options, const STPlayScript& script)
        : m_Options(options), m_Script(script), m_Scheduler(script)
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
        if (m_Options.maxFrames > 0 && framesDrawn >= m_Options.maxFrames && !m_bQuitting)
        {
            std::fprintf(stderr, "mrvn_play: %d frames drawn and the script did not quit\n",
                         framesDrawn);
            Sys_SetProcessExit(&ExitOutOfFrames);
            Sys_EndProcess();
        }
        const CKvoString mode = CGameWorld::GetInstance()->GetModeName();
        if (RunDuePlayCommands(m_Scheduler, *this, framesDrawn, mode.GetText()))
            m_bQuitting = true;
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
        const char* display = std::getenv("DISPLAY");
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        const std::string path = m_Options.artefacts + "/" + name + ".png";
        if (!display || !CaptureWindow(display, &width, &height, &rgb) ||
            !WritePNG(path, width, height, rgb))
            std::fprintf(stderr, "mrvn_play: shot \"%s\" could not be written to %s\n",
                         name.c_str(), path.c_str());
    }
    void Probe(const std::string& line) override
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    void Quit() override { Sys_PushCloseEvent(); }

  private:
    const STOptions& m_Options;
    const STPlayScript& m_Script;
    CPlayScheduler m_Scheduler;
    CFakeTimerClock m_Clock; // one tick is exactly 1/60 s
    bool m_bQuitting = false;
};
} // namespace

int main(int argc, char** argv)
{
    STOptions options;
    if (!ParseOptions(argc, argv, &options))
    {
        std::fprintf(stderr, "usage: mrvn_play <script> [--artefacts <dir>] [--seed <n>] "
                             "[--max-frames <n>] [--editor]\n");
        return EXIT_BAD_SCRIPT;
    }
    STPlayScript script;
    std::string error;
    if (!LoadPlayScript(options.script, &script, &error))
    {
        std::fprintf(stderr, "mrvn_play: %s\n", error.c_str());
        return EXIT_BAD_SCRIPT;
    }
    static CScriptedRun run(options, script);
    return RunGame(&run, options.editor);
}
