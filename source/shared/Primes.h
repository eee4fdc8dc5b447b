/*
 * Bucket counts of the hash tables and dictionaries: the smallest prime at or above a minimum.
 */
#pragma once

// Smallest prime >= n for n >= 2 (1 gives 3). Tables are sized once with it and never rehashed.
unsigned int NextPrime(unsigned int n);
