// The recording Steam client (see FakeSteamClient.h).
#include "FakeSteamClient.h"

#include <algorithm>

int CFakeSteamClient::Count(const std::string& call) const
{
    // The whole log entry must match, arguments included: after SetStat("KILLS", 5) the log holds
    // "SetStat KILLS 5", so Count("SetStat") gives 0 and Count("SetStat KILLS 5") gives 1.
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

bool CFakeSteamClient::Init()
{
    calls.push_back("Init");
    return initResult;
}

void CFakeSteamClient::RunCallbacks()
{
    ++runCallbacksCount;
    // The queue is emptied into a local before dispatch, so a handler that queues another record
    // does not disturb this loop; that record waits for the next call.
    std::vector<STUserStatsReceived> queued;
    queued.swap(m_Queued);
    for (const STUserStatsReceived& record : queued)
        SteamAPI_DispatchCallback(STEAM_CALLBACK_USER_STATS_RECEIVED, &record);
}

bool CFakeSteamClient::RequestCurrentStats()
{
    calls.push_back("RequestCurrentStats");
    return requestResult;
}

bool CFakeSteamClient::GetStat(const char* pszName, int* pData)
{
    calls.push_back(std::string("GetStat ") + pszName);
    auto it = stats.find(pszName);
    // An unknown name leaves *pData untouched, though the call is already logged.
    if (it == stats.end())
        return false;
    *pData = it->second;
    return true;
}

bool CFakeSteamClient::GetAchievement(const char* pszName, bool* pbAchieved)
{
    calls.push_back(std::string("GetAchievement ") + pszName);
    auto it = achievements.find(pszName);
    if (it == achievements.end())
        return false;
    *pbAchieved = it->second;
    return true;
}

bool CFakeSteamClient::SetStat(const char* pszName, int nData)
{
    // Only the log changes: a later GetStat still reports what the test put in stats.
    calls.push_back(std::string("SetStat ") + pszName + " " + std::to_string(nData));
    return setResult;
}

bool CFakeSteamClient::SetAchievement(const char* pszName)
{
    calls.push_back(std::string("SetAchievement ") + pszName);
    return setResult;
}

bool CFakeSteamClient::StoreStats()
{
    calls.push_back("StoreStats");
    return storeResult;
}
