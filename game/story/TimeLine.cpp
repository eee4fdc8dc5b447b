// The plain sequence: no steps, so it finishes as soon as it starts (see TimeLine.h).
#include "story/TimeLine.h"

void CTimeLine::Start()
{
    Stop();
    m_settings = SequenceSettingsOf(m_id);
    m_finished = false;
    BuildEvents();
    // Nothing scheduled: a sequence that finishes when empty is finished at once.
    if (m_finishWhenEmpty)
        m_finished = true;
}

void CTimeLine::Stop()
{
    m_time = 0.0f;
    m_settings = 0;
}

void CTimeLine::Update(float dt)
{
    if (m_paused)
        return;
    m_time += dt;
}
