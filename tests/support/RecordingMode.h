/*
 * A game mode for tests that writes what happens to it into a shared log: "NAME OnEnter",
 * "NAME OnLeave", "NAME Render", "NAME Update <dt>".
 */
#pragma once

#include "app/GameModeBase.h"

#include <string>
#include <vector>

class CRecordingMode : public CGameModeBase
{
  public:
    CRecordingMode(const char* pszName, std::vector<std::string>* pLog)
        : CGameModeBase(nullptr), m_pLog(pLog)
    {
        m_strName = pszName;
    }

    void Update(float dt) override
    {
        m_pLog->push_back(std::string(m_strName.GetText()) + " Update " + std::to_string(dt));
        lastDelta = dt;
    }
    void Render() override { Note("Render"); }
    void OnEnter() override { Note("OnEnter"); }
    void OnLeave() override { Note("OnLeave"); }

    float lastDelta = -1.0f;

  private:
    void Note(const char* pszWhat)
    {
        m_pLog->push_back(std::string(m_strName.GetText()) + " " + pszWhat);
    }

    std::vector<std::string>* m_pLog;
};
