// A play script on the fake device (see HeadlessPlay.h).
#include "HeadlessPlay.h"

#include "V7R/STInputState.h"
#include "app/GameModeNames.h"
#include "world/GameWorld.h"

#include <cstring>

namespace
{
// Carries out the play driver's commands on a fake device and gathers shots, probes and problems
// in the result. Whether m_pInput is null decides the route of every input command. Device and
// result are held by reference, so both must outlive the backend.
class CFakeDevicePlayBackend : public IPlayBackend
{
  public:
    // The cast finds IScriptInput on the device's actual class, and gives null when that class
    // does not implement it.
    CFakeDevicePlayBackend(CFakeRenderDevice& device, STHeadlessPlayResult& result)
        : m_Device(device), m_pInput(dynamic_cast<IScriptInput*>(&device)), m_Result(result)
    {
    }

    bool TakesKeys() const { return m_pInput != nullptr; }

    // Written straight into the record, edges last one poll: a new pass starts without them.
    void BeginPass()
    {
        if (m_pInput)
            return;
        // The held flags stay as they are, so a button remains down over later passes until the
        // script lets it go.
        STPlayerInput& pad = Pad0();
        std::memset(pad.pressed, 0, sizeof pad.pressed);
        std::memset(pad.released, 0, sizeof pad.released);
    }

    void Key(int virtualKey, bool extended, bool down) override
    {
        if (m_pInput)
            m_pInput->Key(virtualKey, extended, down);
    }
    void Pad(int button, bool down) override
    {
        if (m_pInput)
            return m_pInput->PadButton(button, down);
        STPlayerInput& pad = Pad0();
        if (button < 0 || button >= PAD_BUTTON_COUNT)
            return;
        // An edge is set only when the held state changes, so pressing a held button again gives
        // no second press. Down and up within one pass leave pressed and released both 1 and held
        // 0.
        if (down && !pad.held[button])
            pad.pressed[button] = 1;
        if (!down && pad.held[button])
            pad.released[button] = 1;
        pad.held[button] = down ? 1 : 0;
    }
    void Stick(bool right, float x, float y) override
    {
        if (m_pInput)
            return m_pInput->Stick(right, x, y);
        // Both axes are stored unscaled and stay until the next Stick command, since BeginPass
        // clears button edges only.
        STPlayerInput& pad = Pad0();
        (right ? pad.rightStickX : pad.leftStickX) = x;
        (right ? pad.rightStickY : pad.leftStickY) = y;
    }
    void Trigger(bool right, float value) override
    {
        if (m_pInput)
            return m_pInput->Trigger(right, value);
        (right ? Pad0().rightTrigger : Pad0().leftTrigger) = value;
    }
    void Shot(const std::string& name) override { m_Result.shots.push_back(name); }
    void Probe(const std::string& line) override { m_Result.probes.push_back(line); }
    // Nothing to do here: the run loop learns of the end from BeforePass returning
    // EPlayPass::Quit.
    void Quit() override {}
    void Problem(const std::string& message) override { m_Result.problems.push_back(message); }

  private:
    STPlayerInput& Pad0()
    {
        STPlayerInput& pad = m_Device.input.players[0];
        // BeginPass comes through here too, so the record is marked filled on each pass, even when
        // the script sends no input.
        pad.filled = 1;
        return pad;
    }

    CFakeRenderDevice& m_Device;
    IScriptInput* m_pInput;
    STHeadlessPlayResult& m_Result;
};
} // namespace

STHeadlessPlayResult RunPlayScriptHeadless(CGameHarness& game, const STPlayScript& script,
                                           const STPlayOptions& options, int maxPasses)
{
    STHeadlessPlayResult result;
    CFakeDevicePlayBackend backend(game.device, result);
    // The whole script is checked before the first pass, so a refused one leaves the game where it
    // was, with frames 0 and status -1.
    if (!backend.TakesKeys())
        for (const STPlayStep& step : script.steps)
            if (step.command.type == EPlayCommand::Key)
            {
                result.error = "line " + std::to_string(step.line) +
                               ": key commands need the headless play device or the real "
                               "program; this fake device has pads only";
                return result;
            }
    CPlayDriver driver(script, options, backend);
    bool editing = false;
    while (result.frames < maxPasses && game.app.IsRunning())
    {
        backend.BeginPass();
        // The driver is given the app's count of frames drawn, while maxPasses limits the passes
        // of this run; the two need not agree.
        const EPlayPass pass = driver.BeforePass(game.app.GetFramesDrawn());
        if (pass != EPlayPass::Go)
        {
            result.quit = pass == EPlayPass::Quit;
            result.status = result.quit ? 0 : 3;
            if (!result.quit)
                result.problems.push_back(OutOfFramesMessage(game.app.GetFramesDrawn()));
            break;
        }
        game.Frame(1);
        // Counted before the exit check, so the pass in which the game ended is included.
        ++result.frames;
        // As the program's loop does for --editor: the editor once play has begun.
        if (options.editor && !editing && game.app.IsRunning() &&
            CGameWorld::GetInstance()->GetModeName() == GameModeName::INGAME)
            editing = CGameWorld::GetInstance()->editorEnabled = true;
        // The game ended the process (inside the frame, as the program does).
        if (!CGameHarness::s_ExitStatuses.empty())
        {
            // The first status recorded wins. The list is cleared by the harness constructor and
            // not here, so a status left from before this call ends the run after one pass.
            result.status = CGameHarness::s_ExitStatuses.front();
            break;
        }
    }
    // Leaving the loop by its own condition keeps status at -1, for instance with maxPasses 0.
    return result;
}

STHeadlessPlayResult RunPlayScriptHeadless(CGameHarness& game, const STPlayScript& script,
                                           int maxFrames)
{
    // maxFrames goes in as the pass limit, so reaching it adds no out-of-frames problem.
    return RunPlayScriptHeadless(game, script, STPlayOptions{}, maxFrames);
}
