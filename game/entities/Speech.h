/*
 * STSpeech: the line a character is saying, how long it still lasts, the face and nod timers
 * that animate the speaker, and the callback run when the line ends (owned by the record).
 */
#pragma once

#include "shared/KvoString.h"

class IFunctor;

struct STSpeech
{
    STSpeech() = default;
    STSpeech(const STSpeech&) = delete;
    STSpeech& operator=(const STSpeech&) = delete;
    // Deletes the callback without running it.
    ~STSpeech();

    // Back to silence. Forgets onEnd without running or deleting it: callers take it out first.
    void Reset();

    CKvoString text; // "" = silent; "|" splits the bubble lines
    float speedUpTime = 0.0f;
    float timeLeft = 0.0f; // seconds; 0 = silent
    float eyebrowTime = 0.0f;
    float faceTime = 0.0f;
    float nodTime = 0.0f;
    float nodPitch = 0.0f; // radians
    float nodTarget = 0.0f;
    float bubbleOffsetX = 0.0f; // screen fractions
    float bubbleOffsetY = 0.0f;
    bool hideBubble = false;
    CKvoString listener;       // the entity the speaker turns to
    IFunctor* onEnd = nullptr; // owned
};
