/*
 * The shared random generator: the range and sequence of the Windows C runtime's rand, so that
 * expressions written for a maximum of 32767 keep their meaning. Each deliverable links its own
 * copy and so has its own state. The same seed always gives the same sequence.
 */
#pragma once

constexpr int KVO_RAND_MAX = 32767;

// Next number in 0..KVO_RAND_MAX. Safe to call from any thread (the state is shared).
int KvoRand();

// Restarts the sequence; the state before the first call is as after KvoSrand(1).
void KvoSrand(unsigned int seed);
