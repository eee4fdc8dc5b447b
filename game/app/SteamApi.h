/*
 * The game's own small Steam layer: the few calls the game makes of the Steam client, behind
 * one replaceable client object. By default no Steam client is present: SteamAPI_Init fails,
 * the interface accessors return null and every other call is harmless. Tests install a
 * recording client with SteamAPI_SetClient.
 *
 * Callbacks: an object registers a CSteamCallbackBase for a callback id; the client delivers
 * its pending results from inside SteamAPI_RunCallbacks through SteamAPI_DispatchCallback, on
 * the caller's thread.
 */
#pragma once

#include <cstdint>

// Callback ids and records the game listens for.
constexpr int STEAM_CALLBACK_USER_STATS_RECEIVED = 1101;
constexpr int STEAM_CALLBACK_USER_STATS_STORED = 1102;
constexpr int STEAM_CALLBACK_USER_ACHIEVEMENT_STORED = 1103;
constexpr int STEAM_RESULT_OK = 1;

struct STUserStatsReceived
{
    uint64_t m_nGameID;
    int m_eResult; // STEAM_RESULT_OK on success
};

class ISteamUser
{
  public:
    virtual ~ISteamUser() = default;
    virtual bool BLoggedOn() = 0;
};

class ISteamUtils
{
  public:
    virtual ~ISteamUtils() = default;
    virtual uint32_t GetAppID() = 0;
};

class ISteamUserStats
{
  public:
    virtual ~ISteamUserStats() = default;
    virtual bool RequestCurrentStats() = 0;
    virtual bool GetStat(const char* pszName, int* pData) = 0;
    virtual bool GetAchievement(const char* pszName, bool* pbAchieved) = 0;
    virtual bool SetStat(const char* pszName, int nData) = 0;
    virtual bool SetAchievement(const char* pszName) = 0;
    virtual bool StoreStats() = 0;
};

// A Steam client: what SteamAPI_* forward to.
class ISteamClient
{
  public:
    virtual ~ISteamClient() = default;
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    // Delivers pending callbacks through SteamAPI_DispatchCallback.
    virtual void RunCallbacks() = 0;
    virtual ISteamUser* User() = 0;
    virtual ISteamUtils* Utils() = 0;
    virtual ISteamUserStats* UserStats() = 0;
};

// One registered callback; derived classes bind it to an object.
class CSteamCallbackBase
{
  public:
    virtual ~CSteamCallbackBase() = default;
    virtual void Run(const void* pParam) = 0;

    int m_nCallbackID = 0;
    bool m_bRegistered = false;
};

// A callback bound to one member function of one object.
template <class T, class P> class CSteamCallback : public CSteamCallbackBase
{
  public:
    typedef void (T::*PFN)(P* pParam);

    CSteamCallback(T* pObject, PFN pfn) : m_pObject(pObject), m_pfn(pfn) {}
    void Run(const void* pParam) override
    {
        (m_pObject->*m_pfn)(static_cast<P*>(const_cast<void*>(pParam)));
    }

  private:
    T* m_pObject;
    PFN m_pfn;
};

// Installs the client the layer forwards to; null restores "no Steam client present".
void SteamAPI_SetClient(ISteamClient* pClient);

bool SteamAPI_Init();
void SteamAPI_Shutdown();
void SteamAPI_RunCallbacks();
// Registers the callback for an id (a callback is registered for one id at a time).
void SteamAPI_RegisterCallback(CSteamCallbackBase* pCallback, int nCallbackID);
void SteamAPI_UnregisterCallback(CSteamCallbackBase* pCallback);
// Called by a client inside RunCallbacks: runs every registered callback of that id.
void SteamAPI_DispatchCallback(int nCallbackID, const void* pParam);

ISteamUser* SteamUser();
ISteamUtils* SteamUtils();
ISteamUserStats* SteamUserStats();
