// A scripted run's options and passes (see PlayBackend.h).
#include "PlayBackend.h"

#include "PlayStart.h"
#include "PlayTally.h"
#include "PlayWorldCommands.h"

#include "world/GameWorld.h"

#include <cstdlib>

// Carries a scripted run's commands to a backend, pass by pass. CPlayDriver::BeforePass settles
// first whether the run is over, then begins play if asked, and last hands the current mode's name
// to RunDuePlayCommands, which draws the due commands from the scheduler and turns each into a
// backend call, a world command or a new watch. The quit flag this returns is kept by the driver,
// so later passes end at once.
bool RunDuePlayCommands(CPlayScheduler& scheduler, IPlayBackend& backend, int framesDrawn,
                        const std::string& mode)
{
    bool quit = false;
    TallyPlayPass(framesDrawn);
    for (const STPlayCommand& c : scheduler.Due(framesDrawn, mode))
    {
        switch (c.type)
        {
        case EPlayCommand::Key:
            backend.Key(c.virtualKey, c.extended, c.down);
            break;
        case EPlayCommand::Pad:
            backend.Pad(c.button, c.down);
            break;
        case EPlayCommand::Stick:
            backend.Stick(c.right, c.x, c.y);
            break;
        case EPlayCommand::Trigger:
            backend.Trigger(c.right, c.x);
            break;
        case EPlayCommand::Shot:
            backend.Shot(c.name);
            break;
        case EPlayCommand::Probe:
            // The scheduler counts frames from 0, so with one frame drawn the line says frame=0. A
            // watch due earlier in the same pass already shows in it.
            backend.Probe(DescribeGameForProbe(framesDrawn - 1, scheduler.Watched()));
            break;
        case EPlayCommand::Level:
        case EPlayCommand::Spawn:
        case EPlayCommand::Checkpoint:
            if (const std::string problem = RunPlayWorldCommand(c); !problem.empty())
                backend.Problem(problem);
            break;
        case EPlayCommand::Watch:
            scheduler.Watch(c.entityName);
            break;
        case EPlayCommand::Quit:
            backend.Quit();
            // The loop goes on after a quit: commands due later in the same pass are still carried
            // out.
            quit = true;
            break;
        }
    }
    return quit;
}

bool ParsePlayOptions(const std::vector<std::string>& args, STPlayOptions* options)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // An option that takes a value matches only when another argument follows. A trailing
        // "--seed" falls through to the last branch and fails the parse.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--artefacts" && hasValue)
            options->artefacts = args[++i];
        else if (arg == "--seed" && hasValue)
            options->seed = static_cast<unsigned int>(std::strtoul(args[++i].c_str(), nullptr, 10));
        else if (arg == "--max-frames" && hasValue)
            options->maxFrames = std::atoi(args[++i].c_str());
        else if (arg == "--editor")
            options->editor = true;
        else if (arg == "--start-play")
            options->startPlay = true;
        else if (options->script.empty() && !arg.empty() && arg[0] != '-')
            options->script = arg;
        else
            return false;
    }
    return !options->script.empty();
}

std::string OutOfFramesMessage(int framesDrawn)
{
    return std::to_string(framesDrawn) + " frames drawn and the script did not quit";
}

CPlayDriver::CPlayDriver(const STPlayScript& script, const STPlayOptions& options,
                         IPlayBackend& backend)
    : m_Scheduler(script), m_Options(options), m_Backend(backend)
{
}

EPlayPass CPlayDriver::BeforePass(int framesDrawn)
{
    if (m_bQuit)
        return EPlayPass::Quit;
    // With a limit of 300 the pass that finds 300 frames drawn ends here, so a command for frame
    // 299, due in that pass, is not given.
    if (m_Options.maxFrames > 0 && framesDrawn >= m_Options.maxFrames)
        return EPlayPass::OutOfFrames;
    // The flag takes the call's result, so a start that reports false is tried again at the next
    // pass.
    if (m_Options.startPlay && !m_bStarted)
        m_bStarted = StartPlayWithoutIntro();
    // Read after the start above, so that the scheduler sees the mode play has just been put in.
    const CKvoString mode = CGameWorld::GetInstance()->GetModeName();
    m_bQuit = RunDuePlayCommands(m_Scheduler, m_Backend, framesDrawn, mode.GetText());
    return m_bQuit ? EPlayPass::Quit : EPlayPass::Go;
}
