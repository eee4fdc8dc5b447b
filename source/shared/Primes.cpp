/*
 * Trial division by odd divisors; table sizes are small and computed once per table.
 */
#include "shared/Primes.h"

#include <cstdint>

unsigned int NextPrime(unsigned int n)
{
    if (n == 2 || n == 3)
        return n;
    if (n <= 1)
        n = 3;
    else if ((n & 1u) == 0)
        n = n + 1;
    for (unsigned int m = n;; m += 2)
    {
        if (m < 9)
            return m;
        bool bPrime = true;
        for (uint64_t d = 3; d * d <= m; d += 2)
        {
            if (m % d == 0)
            {
                bPrime = false;
                break;
            }
        }
        if (bPrime)
            return m;
    }
}
