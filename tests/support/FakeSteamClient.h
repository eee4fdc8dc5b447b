/*
 * A recording Steam client for tests: installed with SteamAPI_SetClient, it answers from
 * settable values, logs every call the game makes ("SetAchievement WINNER", "StoreStats", ...)
 * and delivers queued callback records from inside SteamAPI_RunCallbacks.
 */
#pragma once

#include "app/SteamApi.h"

#include <map>
#include <string>
#include <vector>

class CFakeSteamClient : public ISteamClient,
                         public ISteamUser,
                         public ISteamUtils,
                         public ISteamUserStats
{
  public:
    CFakeSteamClient() { SteamAPI_SetClient(this); }
    ~CFakeSteamClient() override { SteamAPI_SetClient(nullptr); }

    // Answers.
    bool initResult = true;
    bool hasUser = true;
    bool hasUserStats = true;
    bool loggedOn = true;
    uint32_t appID = 480;
    bool requestResult = true;
    bool setResult = true;
    bool storeResult = true;
    std::map<std::string, int> stats;         // what GetStat reports
    std::map<std::string, bool> achievements; // what GetAchievement reports

    // What happened.
    std::vector<std::string> calls;
    int runCallbacksCount = 0;

    // Queues a statistics-received record for the next RunCallbacks.
    void QueueStatsReceived(uint64_t gameID, int result) { m_Queued.push_back({gameID, result}); }
    int Count(const std::string& call) const;

    // ISteamClient
    bool Init() override;
    void Shutdown() override { calls.push_back("Shutdown"); }
    void RunCallbacks() override;
    ISteamUser* User() override { return hasUser ? this : nullptr; }
    ISteamUtils* Utils() override { return this; }
    ISteamUserStats* UserStats() override { return hasUserStats ? this : nullptr; }
    // ISteamUser
    bool BLoggedOn() override { return loggedOn; }
    // ISteamUtils
    uint32_t GetAppID() override { return appID; }
    // ISteamUserStats
    bool RequestCurrentStats() override;
    bool GetStat(const char* pszName, int* pData) override;
    bool GetAchievement(const char* pszName, bool* pbAchieved) override;
    bool SetStat(const char* pszName, int nData) override;
    bool SetAchievement(const char* pszName) override;
    bool StoreStats() override;

  private:
    std::vector<STUserStatsReceived> m_Queued;
};
