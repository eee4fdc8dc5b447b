/*
 * The line a character says: starting and stopping it. The dialogue step that times the line,
 * animates the face and draws the bubble comes with the speech code; until then a line only
 * ends when it is stopped.
 */
#include "V7R/IModel.h"
#include "entities/CharacterEntity.h"
#include "shared/Functor.h"

STSpeech::~STSpeech()
{
    delete onEnd;
}

void STSpeech::Reset()
{
    text = "";
    speedUpTime = 0.0f;
    timeLeft = 0.0f;
    eyebrowTime = 0.0f;
    faceTime = 0.0f;
    nodTime = 0.0f;
    nodPitch = 0.0f;
    nodTarget = 0.0f;
    bubbleOffsetX = 0.0f;
    bubbleOffsetY = 0.0f;
    hideBubble = false;
    listener = "";
    onEnd = nullptr;
}

void CCharacterEntity::Say(const CKvoString& text, const CKvoString& listener, IFunctor* pOnEnd,
                           bool bHideBubble, float fOffsetX, float fOffsetY)
{
    // An unfinished line's callback still runs, before the new line is stored.
    if (IFunctor* pPrevious = speech.onEnd)
    {
        speech.onEnd = nullptr;
        pPrevious->Call();
        delete pPrevious;
    }
    speech.text = text;
    speech.onEnd = pOnEnd;
    speech.hideBubble = bHideBubble;
    speech.listener = listener;
    speech.bubbleOffsetX = fOffsetX;
    speech.bubbleOffsetY = fOffsetY;
}

void CCharacterEntity::StopTalking()
{
    IFunctor* pOnEnd = speech.onEnd;
    speech.Reset();
    delete pOnEnd;
    if (model)
    {
        const CVector3D vNeck(0.0f, neckYaw, 0.0f);
        model->SetBoneRotation("neck", &vNeck);
    }
}

void CCharacterEntity::UpdateDialogue()
{
    if (speech.timeLeft == 0.0f || speech.text.GetLength() == 0)
        speech.timeLeft = 0.0f;
}

void CCharacterEntity::DrawSpeechBubble() {}
