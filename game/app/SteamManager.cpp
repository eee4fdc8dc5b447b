// Achievements and statistics through the Steam layer (see SteamManager.h).
#include "app/SteamManager.h"

namespace
{
// These strings serve both as keys of the local table and as the names passed to Steam, so the
// spelling must match on both sides.
const char* const ACHIEVEMENT_NAMES[] = {
    "CLEAN_GUY",   "CLEVER_NERD",   "TEAM_WORKER",    "ROOM_PAINTER",     "CAFFEINE_ADDICT",
    "SODA_FANBOY", "ZOMBIE_KILLER", "ZOMBIE_SLASHER", "ZOMBIE_DESTROYER", "ZOMBIE_OBLITERATOR",
    "RETALIATOR",  "WINNER",        "DICKHEAD",       "DICKFINDER",       "FINAL_REVENGE",
};
const char* const STAT_NAMES[] = {"ZOMBIES_KILLED", "AGENTS_KILLED"};
} // namespace

// The callbacks are bound to this object here but join the Steam layer's list only in Init. They
// hold its address, so the object must stay where it was built.
CSteamManager::CSteamManager()
    : m_Achievements(101), m_Stats(101),
      m_CallbackUserStatsReceived(this, &CSteamManager::OnUserStatsReceived),
      m_CallbackUserStatsStored(this, &CSteamManager::OnUserStatsStored),
      m_CallbackUserAchievementStored(this, &CSteamManager::OnUserAchievementStored)
{
}

// The Steam layer keeps plain pointers to the three callback members, so they must leave its list
// before they die. Unregistering one that was never registered does nothing, which covers a
// manager whose Init failed.
CSteamManager::~CSteamManager()
{
    if (m_bInitialised)
        SteamAPI_Shutdown();
    SteamAPI_UnregisterCallback(&m_CallbackUserAchievementStored);
    SteamAPI_UnregisterCallback(&m_CallbackUserStatsStored);
    SteamAPI_UnregisterCallback(&m_CallbackUserStatsReceived);
}

// The tables are refilled before Steam starts, so every name exists locally even without Steam,
// and a repeated Init begins again from locked achievements and zero statistics.
bool CSteamManager::Init()
{
    m_Achievements.Clear();
    for (const char* pszName : ACHIEVEMENT_NAMES)
        m_Achievements.Add(pszName, false);
    m_Stats.Clear();
    for (const char* pszName : STAT_NAMES)
        m_Stats.Add(pszName, 0);

    m_bInitialised = SteamAPI_Init();
    // Cleared so that the next answer from Steam is accepted and fills the fresh tables.
    m_bStatsReceived = false;
    if (!m_bInitialised)
        return false;
    if (!SteamUser() || !SteamUserStats())
        m_bInitialised = false;
    if (m_bInitialised)
    {
        ISteamUtils* pUtils = SteamUtils();
        // Without the utilities interface the id is 0, and OnUserStatsReceived then accepts only
        // answers that carry game id 0.
        m_nGameID = pUtils ? static_cast<uint64_t>(pUtils->GetAppID()) : 0;
        // Registering first removes an earlier entry of the same callback, so calling Init again
        // does not deliver an answer twice.
        SteamAPI_RegisterCallback(&m_CallbackUserStatsReceived, STEAM_CALLBACK_USER_STATS_RECEIVED);
        SteamAPI_RegisterCallback(&m_CallbackUserStatsStored, STEAM_CALLBACK_USER_STATS_STORED);
        SteamAPI_RegisterCallback(&m_CallbackUserAchievementStored,
                                  STEAM_CALLBACK_USER_ACHIEVEMENT_STORED);
    }
    return m_bInitialised;
}

// True can mean that the request was merely accepted: the values arrive later, when
// SteamAPI_RunCallbacks delivers them to OnUserStatsReceived.
bool CSteamManager::RequestStats()
{
    if (!m_bInitialised || !SteamUser() || !SteamUserStats() || !SteamUser()->BLoggedOn())
        return false;
    if (m_bStatsReceived)
        return true;
    return SteamUserStats()->RequestCurrentStats();
}

void CSteamManager::OnUserStatsReceived(STUserStatsReceived* pCallback)
{
    ISteamUserStats* pStats = SteamUserStats();
    // Only the first successful answer for this game counts. A failed one leaves m_bStatsReceived
    // false, so RequestStats can ask again; a later one is ignored and cannot overwrite the local
    // values.
    if (!pCallback || m_bStatsReceived || !pStats || pCallback->m_nGameID != m_nGameID ||
        pCallback->m_eResult != STEAM_RESULT_OK)
        return;
    m_bStatsReceived = true;
    for (auto* pEntry = m_Stats.GetHead(); pEntry; pEntry = pEntry->next)
        pStats->GetStat(pEntry->key, &pEntry->value);
    for (auto* pEntry = m_Achievements.GetHead(); pEntry; pEntry = pEntry->next)
        pStats->GetAchievement(pEntry->key, &pEntry->value);
}

bool CSteamManager::CanStore() const
{
    return m_bInitialised && m_bStatsReceived && SteamUserStats() != nullptr;
}

// False also covers an achievement that is already unlocked or a name not in the table, so it does
// not by itself mean that Steam failed.
bool CSteamManager::SetAchievement(const char* pszName)
{
    if (!CanStore())
        return false;
    auto* pEntry = m_Achievements.Find(pszName);
    if (!pEntry || pEntry->value)
        return false;
    ISteamUserStats* pStats = SteamUserStats();
    // The local entry changes only after both calls succeed, so a failed store can be tried again
    // with the same name.
    if (!pStats->SetAchievement(pszName) || !pStats->StoreStats())
        return false;
    pEntry->value = true;
    return true;
}

// The value is the new total, not an increment: with 10 held locally, passing 10 is refused
// without calling Steam, while 11 is sent and stored.
bool CSteamManager::SetStat(const char* pszName, int nValue)
{
    if (!CanStore())
        return false;
    auto* pEntry = m_Stats.Find(pszName);
    if (!pEntry || pEntry->value == nValue)
        return false;
    ISteamUserStats* pStats = SteamUserStats();
    if (!pStats->SetStat(pszName, nValue) || !pStats->StoreStats())
        return false;
    pEntry->value = nValue;
    return true;
}
