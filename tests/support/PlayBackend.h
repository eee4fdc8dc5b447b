/*
 * A scripted run's passes, the same for the real program (mrvn_play) and the game on the fake
 * device: the options that start a run, and the driver that at the top of every pass begins
 * play without the intro when asked, ends a run that ran out of frames and hands the pass's due
 * commands to a backend. The real program's backend sends key events, moves the virtual pad and
 * reads the window; the headless one writes the fake device's input. The commands on the game
 * itself (level, spawn, checkpoint, watch) and the probe lines are carried out alike for both.
 */
#pragma once

#include "PlayScript.h"

#include <string>
#include <vector>

class IPlayBackend
{
  public:
    virtual ~IPlayBackend() = default;
    virtual void Key(int virtualKey, bool extended, bool down) = 0;
    virtual void Pad(int button, bool down) = 0; // an EPadButton
    virtual void Stick(bool right, float x, float y) = 0;
    virtual void Trigger(bool right, float value) = 0;
    virtual void Shot(const std::string& name) = 0;
    virtual void Probe(const std::string& line) = 0;
    virtual void Quit() = 0;
    // A command the game could not carry out (an unknown floor or type), with its reason.
    virtual void Problem(const std::string& message) = 0;
};

// How a run is started: mrvn_play's command line, which the headless driver takes too.
//     <script> [--artefacts <dir>] [--seed <n>] [--max-frames <n>] [--editor] [--start-play]
struct STPlayOptions
{
    std::string script;
    std::string artefacts = ".";
    unsigned int seed = 1;  // the random generator's, after the world's own seeding
    int maxFrames = 0;      // 0: no limit
    bool editor = false;    // the level editor once play begins, as MRVN --editor
    bool startPlay = false; // play at once, without the intro's timed states
};

constexpr const char* PLAY_USAGE = "usage: mrvn_play <script> [--artefacts <dir>] [--seed <n>] "
                                   "[--max-frames <n>] [--editor] [--start-play]";

// The options from the arguments after the program's name; false for an unknown or incomplete
// one, or when no script is named.
bool ParsePlayOptions(const std::vector<std::string>& args, STPlayOptions* options);

// What a run ending at --max-frames says (after "mrvn_play: ").
std::string OutOfFramesMessage(int framesDrawn);

enum class EPlayPass
{
    Go,         // run the pass
    Quit,       // the script said `quit`
    OutOfFrames // --max-frames frames were drawn and the script did not quit
};

class CPlayDriver
{
  public:
    CPlayDriver(const STPlayScript& script, const STPlayOptions& options, IPlayBackend& backend);

    // At the top of every pass, before the pass's input is read and its frame runs, with the
    // frames drawn so far.
    EPlayPass BeforePass(int framesDrawn);

  private:
    CPlayScheduler m_Scheduler;
    const STPlayOptions& m_Options;
    IPlayBackend& m_Backend;
    bool m_bQuit = false;
    bool m_bStarted = false; // --start-play has begun play
};

// Carries out the commands due at this pass; returns true when one of them was `quit`.
bool RunDuePlayCommands(CPlayScheduler& scheduler, IPlayBackend& backend, int framesDrawn,
                        const std::string& mode);
