/*
 * CTimeLineManager: the registry of the 48 scripted sequences by id, and the one current
 * sequence. A singleton created on first use; RegisterAll makes the sequences once at
 * start-up and the application's shutdown deletes them with DeleteAll.
 */
#pragma once

#include "shared/Singleton.h"
#include "story/TimeLine.h"

class CTimeLineManager : public ISingleton<CTimeLineManager>
{
  public:
    ~CTimeLineManager();

    // Creates and registers the 48 sequences (ids 0 to 47), once.
    void RegisterAll();
    // Deletes every registered sequence; there is no current one afterwards.
    void DeleteAll();
    // Makes the sequence of that id current and starts it; nothing for an unknown id.
    void Play(ETimeLine id);
    // A sequence is current and has that id.
    bool IsPlaying(ETimeLine id) const;
    // The registered sequence of that id, or null; nothing is started.
    CTimeLine* Get(ETimeLine id) const;
    int GetCount() const { return m_count; }

    CTimeLine* GetCurrent() const { return m_current; }
    void SetCurrent(CTimeLine* pTimeLine) { m_current = pTimeLine; }

    CTimeLine* m_timeLines[TIMELINE_COUNT] = {}; // by id; owned
    CTimeLine* m_current = nullptr;              // one of the registered sequences, or null

  private:
    int m_count = 0;
};

// The current sequence keeps the player from interacting (false without a sequence).
bool IsTimelineBlockingInteraction();
