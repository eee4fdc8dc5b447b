// One pass's play commands handed to a backend (see PlayBackend.h).
#include "PlayBackend.h"

#include "PlayTally.h"
#include "PlayWorldCommands.h"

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
            backend.Probe(DescribeGameForProbe(framesDrawn - 1, scheduler.Watched()));
            break;
        case EPlayCommand::Level:
        case EPlayCommand::Spawn:
            if (const std::string problem = RunPlayWorldCommand(c); !problem.empty())
                backend.Problem(problem);
            break;
        case EPlayCommand::Watch:
            scheduler.Watch(c.entityName);
            break;
        case EPlayCommand::Quit:
            backend.Quit();
            quit = true;
            break;
        }
    }
    return quit;
}
