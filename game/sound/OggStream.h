/*
 * COggStream: one music track streamed into one OpenAL source. The whole compressed track is
 * held in memory and decoded by vorbisfile; two buffers of at most 64 KiB of PCM take turns
 * in the source's queue, refilled by the stream's own thread about every 200 ms. Only one
 * stream may be open at a time: the compressed track lives in one process-wide buffer.
 */
#pragma once

#include <AL/al.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vorbis/vorbisfile.h>

#include "shared/Thread.h"

class COggStream : public CThread
{
  public:
    COggStream();
    ~COggStream() override;

    // Reads the track out of the music archive and prepares the decoder, the two buffers and
    // the source. False (and the stream stays at its end) when the track is missing or broken.
    bool Open(const char* name);
    // Fills and queues the buffers and starts the source; true when already playing.
    bool Play();
    // Source playing or paused.
    bool IsPlaying() const;
    // The source's gain: the value clamped to [0, 1], halved.
    void SetGain(float gain);
    // The pause menu: the source pauses and the thread stops refilling until Resume.
    void Pause();
    void Resume();
    bool IsPaused() const { return m_bPaused; }
    bool IsOpen() const { return m_bOpen; }
    int GetChannels() const { return m_pInfo ? m_pInfo->channels : 0; }
    // Asks the thread to end at once (it is joined by the destructor).
    void RequestStop();

    // Streams alive and threads started, for the checks that at most one track streams.
    static int GetLiveCount() { return s_nLive; }
    static int GetThreadsStarted() { return s_nThreadsStarted; }
    // Bytes of decoded sound handed to OpenAL by every stream so far (tests follow a track's
    // progress by it rather than by the wall clock).
    static long long GetBytesQueued() { return s_nBytesQueued; }
    int GetRate() const { return m_pInfo ? int(m_pInfo->rate) : 0; }
    bool StartStreaming();

  protected:
    int Run(int argument) override;

  private:
    bool Refill(ALuint buffer);
    // One refill pass over the processed buffers; false once the track has no more data.
    bool StreamStep();
    bool WaitOrStop(int milliseconds);
    void Release();

    OggVorbis_File m_File;
    vorbis_info* m_pInfo;
    vorbis_comment* m_pComment;
    ALuint m_Buffers[2];
    ALuint m_Source;
    ALenum m_Format;
    std::atomic<bool> m_bPaused;
    std::atomic<bool> m_bEnded;
    bool m_bOpen;
    bool m_bReleased;
    std::mutex m_WaitLock;
    std::condition_variable m_Wake;

    static std::atomic<int> s_nLive;
    static std::atomic<int> s_nThreadsStarted;
    static std::atomic<long long> s_nBytesQueued;
};
