// The sequence registry (see TimeLineManager.h).
#include "story/TimeLineManager.h"

#include "story/sequences/TimeLineBlockWindow.h"
#include "story/sequences/TimeLineBuildingExplodes.h"
#include "story/sequences/TimeLineChangeLevel.h"
#include "story/sequences/TimeLineChangeLevelInLift.h"
#include "story/sequences/TimeLineConvinceBrad.h"
#include "story/sequences/TimeLineDickToLift.h"
#include "story/sequences/TimeLineFinal.h"
#include "story/sequences/TimeLineHelicopterArnold.h"
#include "story/sequences/TimeLineHelicopterHit.h"
#include "story/sequences/TimeLineOrrinWarnsDick.h"
#include "story/sequences/TimeLineUseVendingMachine.h"

namespace
{
// The sequences that others call by type get their own classes; the rest are plain.
CTimeLine* MakeTimeLine(ETimeLine id)
{
    switch (id)
    {
    case ETimeLine::DickToLift:
        return new CTimeLineDickToLift;
    case ETimeLine::OrrinWarnsDick:
        return new CTimeLineOrrinWarnsDick;
    case ETimeLine::UseVendingMachine:
        return new CTimeLineUseVendingMachine;
    case ETimeLine::ChangeLevel:
        return new CTimeLineChangeLevel;
    case ETimeLine::ChangeLevelInLift:
        return new CTimeLineChangeLevelInLift;
    case ETimeLine::HelicopterArnold:
        return new CTimeLineHelicopterArnold;
    case ETimeLine::BuildingExplodes:
        return new CTimeLineBuildingExplodes;
    case ETimeLine::HelicopterHit:
        return new CTimeLineHelicopterHit;
    case ETimeLine::ConvinceBrad:
        return new CTimeLineConvinceBrad;
    case ETimeLine::BlockWindow:
        return new CTimeLineBlockWindow;
    case ETimeLine::Final:
        return new CTimeLineFinal;
    default:
        return new CTimeLine(id);
    }
}
} // namespace

CTimeLineManager::~CTimeLineManager()
{
    DeleteAll();
}

void CTimeLineManager::RegisterAll()
{
    if (m_count > 0)
        return;
    for (int i = 0; i < TIMELINE_COUNT; ++i)
        m_timeLines[i] = MakeTimeLine(static_cast<ETimeLine>(i));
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
    return index >= 0 && index < TIMELINE_COUNT ? m_timeLines[index] : nullptr;
}

bool IsTimelineBlockingInteraction()
{
    const CTimeLine* pTimeLine = CTimeLineManager::GetInstance()->GetCurrent();
    return pTimeLine && pTimeLine->m_blockInteract;
}
