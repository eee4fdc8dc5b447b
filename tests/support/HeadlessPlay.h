/*
 * A play script run on the game harness (the fake render device), through the same driver as
 * mrvn_play's (PlayBackend.h): probes are collected; shots are only recorded, as the fake
 * device draws nothing.
 *
 * On the headless play device (HeadlessPlayDevice.h, an IScriptInput) every input command goes
 * in as the platform delivers it, keys among them, and the engine's input code turns it into
 * the input record. On any other fake device the pad, stick and trigger commands write the
 * record as the engine's pad poll would (pressed and released for one frame, held while down)
 * and key commands are refused.
 */
#pragma once

#include "GameHarness.h"
#include "PlayBackend.h"
#include "PlayScript.h"
#include "ScriptInput.h"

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
    // As mrvn_play's exit status: 0 after `quit` (or when the game ended itself with 0), 3
    // when --max-frames frames were drawn first, the game's own status when it ended otherwise,
    // -1 when the pass limit came first.
    int status = -1;
};

// Runs the script from the harness's current state, one harness frame a pass, until `quit` or
// `maxFrames` passes.
STHeadlessPlayResult RunPlayScriptHeadless(CGameHarness& game, const STPlayScript& script,
                                           int maxFrames);
// The same with mrvn_play's options (--max-frames counts frames drawn, as there), at most
// `maxPasses` passes. The harness is where the run begins: a run as mrvn_play starts it has the
// game's resources loaded and the intro asked for first (see HeadlessPlayRun.h).
STHeadlessPlayResult RunPlayScriptHeadless(CGameHarness& game, const STPlayScript& script,
                                           const STPlayOptions& options, int maxPasses);
