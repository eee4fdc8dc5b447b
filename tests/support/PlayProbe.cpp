// The probe line of play scripts: what a test reads of the running game (see PlayScript.h).
// Fields are key=value, separated by one space; values hold no spaces.
#include "PlayScript.h"

#include "world/GameWorld.h"
#include "world/Scenario.h"

#include <cstdio>

std::string DescribeGameForProbe(int frame)
{
    std::string line = "MRVN-PLAY probe frame=" + std::to_string(frame);
    CGameWorld* world = CGameWorld::HasInstance() ? CGameWorld::GetInstance() : nullptr;
    const CKvoString mode = world ? world->GetModeName() : CKvoString("");
    line += " mode=";
    line += mode.GetLength() > 0 ? mode.GetText() : "-";
    line += " floor=";
    line += world && world->currentScenario && world->currentScenario->name.GetLength() > 0
                ? world->currentScenario->name.GetText()
                : "-";
    return line;
}
