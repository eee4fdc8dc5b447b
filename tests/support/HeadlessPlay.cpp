// A play script on the fake device (see HeadlessPlay.h).
#include "HeadlessPlay.h"

#include "PlayBackend.h"
#include "V7R/STInputState.h"
#include "world/GameWorld.h"

#include <cstring>

namespace
{
class CFakeDevicePlayBackend : public IPlayBackend
{
  public:
    CFakeDevicePlayBackend(CFakeRenderDevice& device, STHeadlessPlayResult& result)
        : m_Device(device), m_Result(result)
    {
    }

    // Edges last one poll: a new pass starts without them.
    void BeginPass()
    {
        STPlayerInput& pad = Pad0();
        std::memset(pad.pressed, 0, sizeof pad.pressed);
        std::memset(pad.released, 0, sizeof pad.released);
    }

    void Key(int, bool, bool) override {}
    void Pad(int button, bool down) override
    {
        STPlayerInput& pad = Pad0();
        if (button < 0 || button >= PAD_BUTTON_COUNT)
            return;
        if (down && !pad.held[button])
            pad.pressed[button] = 1;
        if (!down && pad.held[button])
            pad.released[button] = 1;
        pad.held[button] = down ? 1 : 0;
    }
    void Stick(bool right, float x, float y) override
    {
        STPlayerInput& pad = Pad0();
        (right ? pad.rightStickX : pad.leftStickX) = x;
        (right ? pad.rightStickY : pad.leftStickY) = y;
    }
    void Trigger(bool right, float value) override
    {
        (right ? Pad0().rightTrigger : Pad0().leftTrigger) = value;
    }
    void Shot(const std::string& name) override { m_Result.shots.push_back(name); }
    void Probe(const std::string& line) override { m_Result.probes.push_back(line); }
    void Quit() override {}
    void Problem(const std::string& message) override { m_Result.problems.push_back(message); }

  private:
    STPlayerInput& Pad0()
    {
        STPlayerInput& pad = m_Device.input.players[0];
        pad.filled = 1;
        return pad;
    }

    CFakeRenderDevice& m_Device;
    STHeadlessPlayResult& m_Result;
};
} // namespace

STHeadlessPlayResult RunPlayScriptHeadless(CGameHarness& game, const STPlayScript& script,
                                           int maxFrames)
{
    STHeadlessPlayResult result;
    for (const STPlayStep& step : script.steps)
        if (step.command.type == EPlayCommand::Key)
        {
            result.error = "line " + std::to_string(step.line) +
                           ": key commands need the real program; the fake device has pads only";
            return result;
        }
    CPlayScheduler scheduler(script);
    CFakeDevicePlayBackend backend(game.device, result);
    while (result.frames < maxFrames && game.app.IsRunning())
    {
        backend.BeginPass();
        const std::string mode =
            game.app.IsRunning() ? CGameWorld::GetInstance()->GetModeName().GetText() : "";
        if (RunDuePlayCommands(scheduler, backend, game.app.GetFramesDrawn(), mode))
        {
            result.quit = true;
            break;
        }
        game.Frame(1);
        ++result.frames;
    }
    return result;
}
