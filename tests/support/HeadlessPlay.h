/*
 * A play script run on the game harness (the fake render device): pad, stick and trigger
 * commands write the fake device's input record as the engine's pad poll would (pressed and
 * released for one frame, held while down); probes are collected; shots are only recorded, as
 * the fake device draws nothing. Key commands need the real program and are refused.
 */
#pragma once

#include "GameHarness.h"
#include "PlayScript.h"

#include <string>
#include <vector>

struct STHeadlessPlayResult
{
    std::vector<std::string> probes;   // the probe lines, in order
    std::vector<std::string> shots;    // the names of the shots asked for
    bool quit = false;                 // the script said `quit`
    int frames = 0;                    // passes run
    std::string error;                 // why the script was refused; "" when it ran
    std::vector<std::string> problems; // commands the game could not carry out, in order
};

// Runs the script from the harness's current state, one harness frame a pass, until `quit` or
// `maxFrames` passes.
STHeadlessPlayResult RunPlayScriptHeadless(CGameHarness& game, const STPlayScript& script,
                                           int maxFrames);
