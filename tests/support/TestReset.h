/*
 * Test reset hooks: every singleton of the game program that a test may have made is deleted,
 * so that the next test starts from fresh ones; and the shared random generator is seeded with
 * a fixed value, so that random choices repeat from run to run.
 */
#pragma once

// Deletes the world (and with it the floors and their entities), the story-state manager, the
// story dispatcher, the sequence registry, the game camera, the camera set, the debris record, the
// entity factory and the sound managers, each only when it exists.
void ResetGameSingletons();

// The seed the tests use unless they need another.
constexpr unsigned int TEST_RANDOM_SEED = 12345;
// Restarts the shared generator at a fixed seed.
void SeedTestRandom(unsigned int seed = TEST_RANDOM_SEED);
