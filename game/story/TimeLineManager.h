/*
 * Scripted sequences: CTimeLine is one sequence, CTimeLineManager the registry that owns them
 * and runs the current one from the gameplay mode. The registry is created on first use and
 * deleted by the application's shutdown after DeleteAll.
 */
#pragma once

#include "shared/Singleton.h"

class CTimeLine
{
  public:
    virtual ~CTimeLine() = default;
    // One frame of the sequence while it is current.
    virtual void Update(float dt) {}
    // The pause menu is being opened over the sequence.
    virtual void OnPause() {}

    bool IsFinished() const { return m_bFinished; }

  protected:
    bool m_bFinished = false; // set by the sequence; it then stops being current
};

class CTimeLineManager : public ISingleton<CTimeLineManager>
{
  public:
    ~CTimeLineManager();

    // Creates and registers every scripted sequence (none exist yet).
    void RegisterAll();
    // Deletes every registered sequence; there is no current one afterwards.
    void DeleteAll();

    CTimeLine* GetCurrent() const { return m_pCurrent; }
    void SetCurrent(CTimeLine* pTimeLine) { m_pCurrent = pTimeLine; }

  private:
    CTimeLine* m_pCurrent = nullptr; // not owned separately: one of the registered sequences
};
