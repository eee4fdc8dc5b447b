// The sequence registry (see TimeLineManager.h).
#include "story/TimeLineManager.h"

#include "story/kit/SequenceTable.h"

CTimeLineManager::~CTimeLineManager()
{
    DeleteAll();
}

void CTimeLineManager::RegisterAll()
{
    // A second call would overwrite owned pointers, so it returns while the registry is filled;
    // DeleteAll sets the count back to 0, after which it can fill again.
    if (m_count > 0)
        return;
    for (int i = 0; i < TIMELINE_COUNT; ++i)
        m_timeLines[i] = MakeSequence(static_cast<ETimeLine>(i));
    m_count = TIMELINE_COUNT;
}

void CTimeLineManager::DeleteAll()
{
    for (CTimeLine*& pTimeLine : m_timeLines)
    {
        delete pTimeLine;
        pTimeLine = nullptr;
    }
    m_count = 0;
    m_current = nullptr;
}

void CTimeLineManager::Play(ETimeLine id)
{
    CTimeLine* pTimeLine = Get(id);
    if (!pTimeLine)
        return;
    // Current before Start, so that code run by Start already finds this sequence through
    // IsPlaying.
    m_current = pTimeLine;
    pTimeLine->Start();
}

bool CTimeLineManager::IsPlaying(ETimeLine id) const
{
    return m_current && m_current->m_id == id;
}

CTimeLine* CTimeLineManager::Get(ETimeLine id) const
{
    const int index = static_cast<int>(id);
    // Ids such as -1 or 48 give null, and so does a slot not yet registered.
    return index >= 0 && index < TIMELINE_COUNT ? m_timeLines[index] : nullptr;
}

bool IsTimelineBlockingInteraction()
{
    const CTimeLine* pTimeLine = CTimeLineManager::GetInstance()->GetCurrent();
    return pTimeLine && pTimeLine->m_blockInteract;
}
