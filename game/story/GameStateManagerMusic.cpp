// The music of each story state: the track asked for and the playlist that follows it (see
// GameStateManager.h).
#include "story/GameStateManager.h"

#include "floor/FloorFiles.h"
#include "floor/Scenario.h"
#include "shared/Random.h"
#include "sound/MusicPlayer.h"
#include "world/GameWorld.h"

#include <initializer_list>

namespace
{
// Which rows of a state's music apply.
enum class EMusicCase
{
    Always,
    BeforeMikeOrDynamite, // neither Mike met nor the dynamite picked
    AfterMikeOrDynamite,
    OnFloor6, // a floor is loaded and it is "floor6.ssd"
    OffFloor6,
    FirstDraw, // the ambush: none of its tracks plays, and the draw of two gave 0
    SecondDraw,
    FadeOut, // no request: the music fades out at the row's rate
};

constexpr int TRACKS_PER_ROW = 5;
constexpr int AMBUSH_DRAWS = 2;
constexpr int MUSIC_FLOOR_6 = 6;

struct STStateMusic
{
    int firstState, lastState;
    EMusicCase when;
    const char* request; // null: nothing is asked for
    float fadeRate;
    // The request is skipped while one of these plays.
    const char* unlessPlaying[TRACKS_PER_ROW];
    const char* playlist[TRACKS_PER_ROW];
};

// The ambush's tracks: while one of them plays its states ask for nothing.
const std::initializer_list<const char*> AMBUSH_TRACKS = {"music/15.ogg", "music/14.ogg",
                                                          "music/07.ogg"};

// States without a row ask for nothing and leave the playlist empty: the current track goes on.
// clang-format off
const STStateMusic STATE_MUSIC[] = {
    {STORY_STATE_OFFICE_DAY, STORY_STATE_SENT_TO_DICK, EMusicCase::Always,
     "music/01.ogg", 5.0f, {}, {"music/01.ogg"}},
    {STORY_STATE_AT_DICKS_OFFICE, STORY_STATE_DICK_WENT_DOWN, EMusicCase::Always,
     "music/02.ogg", 5.0f, {}, {"music/02.ogg"}},
    {STORY_STATE_OUTBREAK, STORY_STATE_OUTBREAK, EMusicCase::Always,
     "music/03.ogg", 5.0f, {}, {"music/03.ogg"}},
    {STORY_STATE_BUILDING_SEALED, STORY_STATE_BUILDING_SEALED, EMusicCase::Always,
     "music/04.ogg", 5.0f, {}, {"music/14.ogg", "music/12.ogg", "music/04.ogg"}},
    {STORY_STATE_BRAD_MET, STORY_STATE_BRAD_ZOMBIE, EMusicCase::BeforeMikeOrDynamite,
     "music/04.ogg", 5.0f,
     {"music/05.ogg", "music/03.ogg", "music/14.ogg", "music/12.ogg", "music/04.ogg"},
     {"music/14.ogg", "music/04.ogg", "music/12.ogg"}},
    {STORY_STATE_BRAD_MET, STORY_STATE_BRAD_ZOMBIE, EMusicCase::AfterMikeOrDynamite,
     "music/12.ogg", 5.0f,
     {"music/05.ogg", "music/04.ogg", "music/12.ogg", "music/14.ogg"},
     {"music/12.ogg", "music/04.ogg", "music/14.ogg"}},
    {STORY_STATE_BRAD_ZOMBIE_DEAD, STORY_STATE_SERVER_LOCKED, EMusicCase::Always,
     "music/02.ogg", 5.0f, {}, {"music/02.ogg"}},
    {STORY_STATE_LOCATE_ZOMBIE_DICK, STORY_STATE_ZOMBIE_DICK_LOCATED, EMusicCase::Always,
     "music/15.ogg", 5.0f, {}, {"music/15.ogg"}},
    {STORY_STATE_DICKS_HEAD_OFF, STORY_STATE_DICKHEAD_ESCAPED, EMusicCase::OnFloor6,
     "music/04.ogg", 5.0f, {}, {"music/05.ogg", "music/04.ogg"}},
    {STORY_STATE_DICKS_HEAD_OFF, STORY_STATE_DICKHEAD_ESCAPED, EMusicCase::OffFloor6,
     "music/16.ogg", 5.0f, {}, {"music/05.ogg"}},
    {STORY_STATE_FIRST_AGENT, STORY_STATE_CAUGHT_BY_AGENT, EMusicCase::Always,
     "music/16.ogg", 5.0f, {}, {"music/16.ogg"}},
    {STORY_STATE_WHISKY_FIRE, STORY_STATE_FIRE_OUT, EMusicCase::Always,
     "music/12.ogg", 5.0f, {}, {"music/12.ogg"}},
    {STORY_STATE_POWER_OFF, STORY_STATE_POWER_OFF, EMusicCase::Always,
     "music/10.ogg", 5.0f, {}, {"music/10.ogg"}},
    {STORY_STATE_EMERGENCY_LIGHTING, STORY_STATE_EMERGENCY_LIGHTING, EMusicCase::Always,
     "music/04.ogg", 5.0f, {}, {"music/04.ogg"}},
    {STORY_STATE_AMBUSH, STORY_STATE_FLOOR6_BY_STAIRS, EMusicCase::FirstDraw,
     "music/15.ogg", 3.0f, {}, {"music/14.ogg", "music/07.ogg", "music/15.ogg"}},
    {STORY_STATE_AMBUSH, STORY_STATE_FLOOR6_BY_STAIRS, EMusicCase::SecondDraw,
     "music/14.ogg", 3.0f, {}, {"music/07.ogg", "music/15.ogg", "music/14.ogg"}},
    {STORY_STATE_WINDOW_LOCKDOWN, STORY_STATE_WINDOW_LOCKDOWN, EMusicCase::FadeOut,
     nullptr, 1.0f, {}, {}},
    {STORY_STATE_ON_THE_ROOF, STORY_STATE_ON_THE_ROOF, EMusicCase::Always,
     "music/13.ogg", 3.0f, {}, {"music/13.ogg"}},
    {STORY_STATE_ROOF_BATTLE, STORY_STATE_ROOF_BATTLE, EMusicCase::Always,
     "music/17.ogg", 5.0f, {}, {"music/17.ogg"}},
    {STORY_STATE_BUILDING_EXPLODES, STORY_STATE_BUILDING_EXPLODES, EMusicCase::Always,
     "music/01.ogg", 5.0f, {}, {}},
};
// clang-format on

template <class Tracks> bool IsAnyPlaying(const CMusicPlayer* pMusic, const Tracks& tracks)
{
    for (const char* track : tracks)
        if (track && pMusic->m_CurrentTrack == track)
            return true;
    return false;
}
} // namespace

void CGameStateManager::QueueMusicTrack(const char* pszName)
{
    CMusicPlayer::GetInstance()->AddToPlaylist(pszName);
}

void CGameStateManager::UpdateMusic()
{
    CMusicPlayer* pMusic = CMusicPlayer::GetInstance();
    pMusic->m_Playlist.Clear();
    pMusic->m_bPlaylistActive = true;

    const CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    const bool onFloor6 = pFloor && pFloor->name == FloorFileName(MUSIC_FLOOR_6);
    const bool mikeOrDynamite = m_mikeMet || m_dynamitePicked;
    // Drawn once, and only when an ambush row asks for it.
    int draw = -1;
    auto applies = [&](EMusicCase when)
    {
        switch (when)
        {
        case EMusicCase::BeforeMikeOrDynamite:
            return !mikeOrDynamite;
        case EMusicCase::AfterMikeOrDynamite:
            return mikeOrDynamite;
        case EMusicCase::OnFloor6:
            return onFloor6;
        case EMusicCase::OffFloor6:
            return !onFloor6;
        case EMusicCase::FirstDraw:
        case EMusicCase::SecondDraw:
            if (IsAnyPlaying(pMusic, AMBUSH_TRACKS))
                return false;
            if (draw < 0)
                draw = KvoRand() % AMBUSH_DRAWS;
            return draw == (when == EMusicCase::FirstDraw ? 0 : 1);
        default:
            return true;
        }
    };
    for (const STStateMusic& row : STATE_MUSIC)
    {
        if (m_state < row.firstState || m_state > row.lastState || !applies(row.when))
            continue;
        if (row.when == EMusicCase::FadeOut)
            pMusic->FadeOut(row.fadeRate);
        else if (row.request && !IsAnyPlaying(pMusic, row.unlessPlaying))
            pMusic->RequestTrack(row.request, row.fadeRate);
        for (const char* track : row.playlist)
            if (track)
                QueueMusicTrack(track);
        return;
    }
}
