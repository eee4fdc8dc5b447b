/*
 * CMusicPlayer: what music plays. The story fills a playlist per story state; the player
 * crossfades by fading the current track out, waits a short delay and starts the next entry,
 * but only during gameplay. An entry "silence|N" holds the music silent for N seconds. With no
 * sound device the player stays silent and starts no stream.
 */
#pragma once

#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/Singleton.h"

class COggStream;

class CMusicPlayer : public ISingleton<CMusicPlayer>
{
  public:
    CMusicPlayer();
    ~CMusicPlayer();

    void Update(float dt);
    // Fades towards another track (empty: the next playlist entry); the track that is
    // playing is brought back to full gain instead.
    void RequestTrack(const char* name, float fadeRate);
    void PlayNow(const char* name);
    void PlayNext();
    void FadeOut(float fadeRate);
    void Pause();
    // Plays a paused stream again (entering gameplay).
    void Resume();
    void ApplyGain();
    // Appends a playlist entry unless the list holds it already.
    void AddToPlaylist(const char* name);
    void Stop();

    // Written directly by the story and the scripted sequences.
    float m_fNextTrackTimer;
    float m_fNextTrackDelay; // negative: no automatic next track
    bool m_bStopped;
    CKvoList<CKvoString> m_Playlist;
    bool m_bPlaylistActive;
    float m_fVolume;
    float m_fGain;
    float m_fTargetGain;
    COggStream* m_pStream;
    CKvoString m_PendingTrack;
    CKvoString m_CurrentTrack;
    float m_fFadeRate;
    float m_fPauseTimeLeft;

  private:
    int m_nStopHook; // the process end deletes the player, which ends its stream thread
};
