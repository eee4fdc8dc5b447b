// The sequence registry's shell (see TimeLineManager.h).
#include "story/TimeLineManager.h"

CTimeLineManager::~CTimeLineManager()
{
    DeleteAll();
}

void CTimeLineManager::RegisterAll() {}

void CTimeLineManager::DeleteAll()
{
    m_pCurrent = nullptr;
}
