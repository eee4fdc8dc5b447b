/*
 * CSteamManager: the game's 15 achievements and 2 statistics on Steam. It starts the Steam
 * layer, asks once for the player's current values, keeps a local copy of every achievement and
 * statistic, and unlocks or updates them on request. Without Steam every request is refused
 * quietly and the game runs on. A singleton created on first use.
 */
#pragma once

#include "app/SteamApi.h"
#include "shared/KvoHash.h"
#include "shared/Singleton.h"

#include <cstdint>

class CSteamManager : public ISingleton<CSteamManager>
{
  public:
    CSteamManager();
    ~CSteamManager();
    CSteamManager(const CSteamManager&) = delete;
    CSteamManager& operator=(const CSteamManager&) = delete;

    // Fills the tables and starts Steam; true when Steam and its user interfaces are there.
    bool Init();
    // Asks Steam for the current values (once they have arrived, true without asking again).
    bool RequestStats();
    // Unlocks a known achievement that is not yet unlocked; true when Steam stored it.
    bool SetAchievement(const char* pszName);
    // Changes a known statistic to a new value; true when Steam stored it.
    bool SetStat(const char* pszName, int nValue);

    // The answer to RequestStats, delivered by the Steam layer's callbacks.
    void OnUserStatsReceived(STUserStatsReceived* pCallback);

    bool IsInitialised() const { return m_bInitialised; }
    bool AreStatsReceived() const { return m_bStatsReceived; }

    CKvoHash<bool> m_Achievements;       // name -> unlocked
    CKvoHash<int> m_Stats;               // name -> value
    uint64_t m_nGameID = 0;              // the application id in the low half
    float m_fCallbackAccumulator = 0.0f; // seconds since the application last pumped callbacks

  private:
    void OnUserStatsStored(void* pCallback) {}
    void OnUserAchievementStored(void* pCallback) {}
    // The common conditions of the two set operations.
    bool CanStore() const;

    bool m_bInitialised = false;
    bool m_bStatsReceived = false;
    CSteamCallback<CSteamManager, STUserStatsReceived> m_CallbackUserStatsReceived;
    CSteamCallback<CSteamManager, void> m_CallbackUserStatsStored;
    CSteamCallback<CSteamManager, void> m_CallbackUserAchievementStored;
};
