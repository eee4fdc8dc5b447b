// A watched entity's own state for probes (see ProbeEntityState.h). No kind reports one yet:
// each kind that gets a machine adds its case here.
#include "ProbeEntityState.h"

std::string ProbeEntityState(const CBaseEntity&)
{
    return "-";
}
