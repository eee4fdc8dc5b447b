/*
 * The program's start-up and frame loop, shared by MRVN and by the test programs that play the
 * real game: the engine and the game come up through the application object, the intro is
 * requested and one pass of the loop drains the window events, runs one frame and draws it,
 * until the window is closed. An observer (tests only) is told about the start-up and sees
 * every pass before its events are drained.
 */
#pragma once

class IGameLoopObserver
{
  public:
    virtual ~IGameLoopObserver() = default;
    // Before the application object is made: the clocks and devices a test replaces.
    virtual void BeforeInit() {}
    // After the engine and the world are up (the world has seeded the random generator).
    virtual void AfterInit() {}
    // At the top of every pass, before the window events are drained.
    virtual void BeforeFrame() {}
};

// Runs the program: EXIT_FAILURE when the engine library or its device cannot be started,
// otherwise the loop's end, EXIT_SUCCESS (ordinary ends go through the process-end function
// inside a frame). `observer` may be null and is not owned. With `editorOnPlay` the level
// editor is switched on when play begins (the --editor start); a normal start never does.
int RunGame(IGameLoopObserver* observer, bool editorOnPlay = false);

// True when the program's arguments ask for the level editor ("--editor").
bool ArgumentsAskForEditor(int argc, char** argv);
