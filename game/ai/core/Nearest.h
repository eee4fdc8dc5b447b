/*
 * TNearest: the nearest candidate of a search, kept by its measure (a squared distance, or a
 * score that grows with the distance). A candidate is kept when it is the first or measures less
 * than the kept one; a bounded search keeps only candidates below its bound.
 */
#pragma once

template <class T> struct TNearest
{
    TNearest() = default;
    explicit TNearest(float fBoundSquared) : d2(fBoundSquared), bounded(true) {}

    // Whether a candidate this far would be kept.
    bool Nearer(float fD2) const { return !(best || bounded) || fD2 < d2; }

    // Keeps the candidate when it is nearer; answers whether it was kept.
    bool Offer(T* pCandidate, float fD2)
    {
        if (!Nearer(fD2))
            return false;
        best = pCandidate;
        d2 = fD2;
        return true;
    }

    T* best = nullptr;
    float d2 = 0.0f;
    bool bounded = false;
};
