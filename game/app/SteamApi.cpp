// The Steam layer's forwarding and its callback registrations (see SteamApi.h).
#include "app/SteamApi.h"

#include <algorithm>
#include <vector>

namespace
{
// No Steam client on this platform: nothing initialises, no interface exists.
class CAbsentSteamClient : public ISteamClient
{
  public:
    bool Init() override { return false; }
    void Shutdown() override {}
    void RunCallbacks() override {}
    ISteamUser* User() override { return nullptr; }
    ISteamUtils* Utils() override { return nullptr; }
    ISteamUserStats* UserStats() override { return nullptr; }
};

CAbsentSteamClient g_AbsentClient;
ISteamClient* g_pClient = &g_AbsentClient;
std::vector<CSteamCallbackBase*>* g_pCallbacks = nullptr;

std::vector<CSteamCallbackBase*>& Callbacks()
{
    // Never freed: callbacks may unregister from static destructors at exit.
    if (!g_pCallbacks)
        g_pCallbacks = new std::vector<CSteamCallbackBase*>;
    return *g_pCallbacks;
}
} // namespace

void SteamAPI_SetClient(ISteamClient* pClient)
{
    g_pClient = pClient ? pClient : &g_AbsentClient;
}

bool SteamAPI_Init()
{
    return g_pClient->Init();
}
void SteamAPI_Shutdown()
{
    g_pClient->Shutdown();
}
void SteamAPI_RunCallbacks()
{
    g_pClient->RunCallbacks();
}

void SteamAPI_RegisterCallback(CSteamCallbackBase* pCallback, int nCallbackID)
{
    if (!pCallback)
        return;
    SteamAPI_UnregisterCallback(pCallback);
    pCallback->m_nCallbackID = nCallbackID;
    pCallback->m_bRegistered = true;
    Callbacks().push_back(pCallback);
}

void SteamAPI_UnregisterCallback(CSteamCallbackBase* pCallback)
{
    if (!pCallback || !pCallback->m_bRegistered)
        return;
    auto& list = Callbacks();
    list.erase(std::remove(list.begin(), list.end(), pCallback), list.end());
    pCallback->m_bRegistered = false;
}

void SteamAPI_DispatchCallback(int nCallbackID, const void* pParam)
{
    // By index on the live list: a callback may register or unregister while it runs.
    auto& list = Callbacks();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->m_nCallbackID == nCallbackID)
            list[i]->Run(pParam);
}

ISteamUser* SteamUser()
{
    return g_pClient->User();
}
ISteamUtils* SteamUtils()
{
    return g_pClient->Utils();
}
ISteamUserStats* SteamUserStats()
{
    return g_pClient->UserStats();
}
