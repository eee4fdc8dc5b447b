/*
 * What the play runner counts from the world at every pass, for the probe line: controllers
 * switching into a chase, zombie catches and attack actions begun, shots agents took from the
 * pool and shots that ended on a character. The counts run from the first pass of a run.
 */
#pragma once

#include <string>

// Looks at the world once; a frame count not above the last one seen starts a new run.
void TallyPlayPass(int framesDrawn);
// " chases=<n> catches=<n> blows=<n> agentshots=<n> shothits=<n>".
std::string PlayTallyFields();
