/*
 * The game's singletons in one ordered list: the order they are torn down in, by the program's
 * shutdown, by the world's destructor (the services it owns) and by the tests' reset. The end
 * of a teardown names any that is still alive, so that a destructor that makes one again is
 * found.
 */
#pragma once

// When in a teardown an entry goes: most with the walk over the list, the world's services
// from inside the world's destructor (before and after its floors are freed).
enum class ESingletonPhase
{
    Game,
    WorldBeforeFloors, // the music player: deleting it stops and joins its stream
    WorldAfterFloors,  // what the floors' entities still reach while they are freed
};

struct STGameSingleton
{
    const char* name;
    ESingletonPhase phase;
    bool (*alive)();
    void (*destroy)();
};

// The list, in teardown order; count entries.
const STGameSingleton* GetGameSingletons(int& count);

// Destroys, in list order, every live entry of that phase (the world calls this for its own).
void DestroyGameSingletons(ESingletonPhase phase);

// The whole teardown: every entry in list order, then the names of any still alive (made again
// by a later destructor) on stderr, and those are destroyed too. Returns how many were named.
int DestroyAllGameSingletons();
