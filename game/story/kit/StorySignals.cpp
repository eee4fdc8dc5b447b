// Signals up (see StorySignals.h).
#include "story/kit/StorySignals.h"

#include "story/TimeLineManager.h"
#include "story/kit/SequenceTable.h"

void RaiseStorySignal(EStorySignal signal, CBaseEntity* pSource)
{
    CTimeLineManager* pManager = CTimeLineManager::GetInstance();
    CTimeLine* pCurrent = pManager->GetCurrent();
    if (pCurrent)
        pCurrent->OnSignal(signal, pSource);
    const STSequenceRow* pRows = SequenceRows();
    for (int i = 0; i < TIMELINE_COUNT; ++i)
    {
        const STSequenceRow& row = pRows[i];
        if (!row.make || !(row.startedBy & StorySignalBit(signal)))
            continue;
        CTimeLine* pStarted = pManager->Get(row.id);
        if (!pStarted)
            continue;
        // It hears what starts it before it plays (the current one heard it already).
        if (pStarted != pCurrent)
            pStarted->OnSignal(signal, pSource);
        pManager->Play(row.id);
    }
}
