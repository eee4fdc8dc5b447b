/*
 * The `.state=` field of a watched entity in a probe line: the state of the entity's own
 * machine (a door, a closable wall, the helicopter), "-" for an entity without one.
 */
#pragma once

#include <string>

class CBaseEntity;

std::string ProbeEntityState(const CBaseEntity& entity);
