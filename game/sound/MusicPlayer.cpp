/*
 * The music playlist, its fades and the start of each track's stream.
 */
#include "sound/MusicPlayer.h"
#include "app/GameModeNames.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "sound/ISoundWorld.h"
#include "sound/OggStream.h"
#include "sound/SoundManager.h"
#include "platform/Platform.h"

namespace
{
// The clamp keeps a long frame from overshooting: at rate 2 a 0.1 s frame moves a fifth of the
// way, and 0.5 s or more lands exactly on b.
float LerpClamped(float a, float b, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return (1.0f - t) * a + t * b;
}
} // namespace

CMusicPlayer::CMusicPlayer()
    : m_fNextTrackTimer(0.0f), m_fNextTrackDelay(0.5f), m_bStopped(true), m_bPlaylistActive(false),
      m_fVolume(0.8f), m_fGain(0.0f), m_fTargetGain(1.0f), m_pStream(nullptr), m_fFadeRate(2.0f),
      m_fPauseTimeLeft(0.0f)
{
    // The stream thread must not outlive the process's static destruction.
    m_nStopHook = Sys_AddStopHook([] { CMusicPlayer::DestroyInstance(); });
}

CMusicPlayer::~CMusicPlayer()
{
    // The hook goes first, so it cannot fire for a player that is already being destroyed.
    Sys_RemoveStopHook(m_nStopHook);
    Stop();
}

// Leaves m_PendingTrack alone on purpose: PlayNext calls this first and then reads the pending
// name, and a finished fade stops the old track while the next one waits.
void CMusicPlayer::Stop()
{
    if (m_pStream)
    {
        m_pStream->RequestStop();
        delete m_pStream; // joins the stream's thread
        m_pStream = nullptr;
    }
    m_bStopped = true;
    m_CurrentTrack = "";
}

// Starts nothing itself. Update fades the old track to zero and stops it, then calls PlayNext once
// the delay is over. Asking for the current track cancels a running fade and forgets the pending
// one.
void CMusicPlayer::RequestTrack(const char* name, float fadeRate)
{
    if (name && *name && m_CurrentTrack == name)
    {
        m_fTargetGain = 1.0f;
        m_PendingTrack = "";
    }
    else
    {
        m_fFadeRate = fadeRate;
        m_fTargetGain = 0.0f;
        m_PendingTrack = name ? name : "";
    }
    // Also lifts the block on automatic starts that FadeOut sets with its negative delay.
    m_fNextTrackDelay = 0.5f;
}

// Cuts over without a fade; a track that is already current plays on undisturbed.
void CMusicPlayer::PlayNow(const char* name)
{
    if (!(m_CurrentTrack == name))
    {
        m_PendingTrack = name;
        PlayNext();
    }
    m_fNextTrackDelay = 0.5f;
}

void CMusicPlayer::FadeOut(float fadeRate)
{
    m_fFadeRate = fadeRate;
    m_fTargetGain = 0.0f;
    m_PendingTrack = "";
    m_fNextTrackDelay = -1.0f;
}

void CMusicPlayer::AddToPlaylist(const char* name)
{
    if (name && !m_Playlist.Contains(CKvoString(name)))
        m_Playlist.PushBack(CKvoString(name));
}

void CMusicPlayer::PlayNext()
{
    // The compressed track buffer is shared: a live stream must end before another opens.
    Stop();

    // A pending name goes before the playlist. With A, B, C listed, A is taken and the list
    // becomes B, C, A.
    if (m_PendingTrack.GetLength() == 0 && m_bPlaylistActive && m_Playlist.GetHead())
    {
        CKvoString first = m_Playlist.GetHead()->value;
        m_Playlist.RemoveAt(0);
        m_Playlist.PushBack(first); // the playlist repeats
        m_PendingTrack = first;
    }

    const char* pending = m_PendingTrack.GetText();
    if (pending && std::strstr(pending, "silence"))
    {
        const char* bar = std::strrchr(pending, '|');
        // "silence|5" gives 5 seconds. Without a bar the text does not parse as a number, atof
        // returns 0 and there is no pause.
        m_fPauseTimeLeft = float(std::atof(bar ? bar + 1 : pending));
        m_CurrentTrack = m_PendingTrack;
        m_PendingTrack = "";
        return;
    }
    if (m_PendingTrack.GetLength() == 0)
        return;

    m_fGain = 1.0f;
    m_fTargetGain = 1.0f;
    // Without a sound device nothing could be heard: no stream, no thread.
    if (CSoundManager::GetInstance()->IsActive())
    {
        COggStream* stream = new COggStream;
        if (stream->Open(m_PendingTrack.GetText()))
        {
            // Set before Play, so the first sound already has the right volume.
            stream->SetGain(m_fVolume * m_fGain);
            if (stream->Play())
                stream->StartStreaming();
        }
        m_pStream = stream;
    }
    m_CurrentTrack = m_PendingTrack;
    m_PendingTrack = "";
    // The timer runs only while nothing plays, so the delay is counted from the end of this track.
    m_fNextTrackTimer = 0.0f;
}

void CMusicPlayer::Update(float dt)
{
    if (m_fPauseTimeLeft > 0.0f)
    {
        m_fPauseTimeLeft -= dt;
        if (m_fPauseTimeLeft > 0.0f)
            return;
        m_fPauseTimeLeft = 0.0f;
        PlayNext();
    }

    m_bStopped = !m_pStream || !m_pStream->IsPlaying();
    if (m_bStopped)
    {
        if (m_pStream)
            Stop();
        m_fNextTrackTimer += dt;
        // The timer restarts even outside gameplay, so the mode is asked again after each further
        // delay and the music begins soon after play resumes.
        if (m_fNextTrackDelay >= 0.0f && m_fNextTrackTimer > m_fNextTrackDelay)
        {
            m_fNextTrackTimer = 0.0f;
            if (GetSoundWorld()->GetModeName() == GameModeName::INGAME)
                PlayNext();
        }
    }
    else
    {
        m_fGain = LerpClamped(m_fGain, m_fTargetGain, m_fFadeRate * dt);
        // The fade covers a share of the remaining distance each frame and would only creep toward
        // its target; snapping lets the exact comparison with zero below succeed.
        if (std::fabs(m_fGain - m_fTargetGain) < 0.01f)
            m_fGain = m_fTargetGain;
        if (m_fGain == 0.0f && m_fTargetGain == 0.0f)
            Stop();
    }
    if (m_pStream)
        m_pStream->SetGain(m_fGain * m_fVolume);
}

void CMusicPlayer::Pause()
{
    if (m_pStream && !m_pStream->IsPaused())
        m_pStream->Pause();
}

void CMusicPlayer::Resume()
{
    if (m_pStream && m_pStream->IsPaused())
        m_pStream->Resume();
}

void CMusicPlayer::ApplyGain()
{
    if (m_pStream)
        m_pStream->SetGain(m_fVolume);
}
