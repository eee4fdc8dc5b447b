/*
 * Entry point of the game program: the start-up and frame loop of GameLoop.cpp, unobserved.
 * `MRVN --editor` switches the level editor on when play begins; no other argument is read.
 *
 * The desktop preparation of other systems has no counterpart here: the engine's input code
 * ignores the GUI (Windows) keys, so no keyboard hook is needed, and there is no sticky-keys
 * shortcut to switch off.
 */
#include "app/GameLoop.h"

int main(int argc, char** argv)
{
    return RunGame(nullptr, ArgumentsAskForEditor(argc, argv));
}
