/*
 * Streaming one Ogg Vorbis track from memory into OpenAL.
 */
#include "sound/OggStream.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "app/ArchiveSet.h"
#include "sound/OggFile.h"
#include "shared/FilePacker.h"

namespace
{
constexpr int BLOCK_SIZE = 65536;    // bytes of PCM per buffer
constexpr int REFILL_INTERVAL = 200; // milliseconds between refills

// The compressed track of the one open stream, read by the decoder on the stream's thread.
STOggMemorySource g_Track;

int CloseTrack(void* source)
{
    STOggMemorySource* track = static_cast<STOggMemorySource*>(source);
    track->position = 0;
    std::free(const_cast<uint8_t*>(track->data));
    track->data = nullptr;
    track->size = 0;
    return 0;
}
} // namespace

std::atomic<int> COggStream::s_nLive{0};
std::atomic<int> COggStream::s_nThreadsStarted{0};
std::atomic<long long> COggStream::s_nBytesQueued{0};

COggStream::COggStream()
    : m_pInfo(nullptr), m_pComment(nullptr), m_Buffers{0, 0}, m_Source(0),
      m_Format(AL_FORMAT_STEREO16), m_bPaused(false), m_bEnded(true), m_bOpen(false),
      m_bReleased(true)
{
    std::memset(&m_File, 0, sizeof(m_File));
    ++s_nLive;
}

COggStream::~COggStream()
{
    RequestStop();
    // The thread releases what it used; a stream whose thread never ran still owns its
    // decoder and OpenAL objects. A thread that did not return in time keeps them.
    if (StopAndWait())
        Release();
    --s_nLive;
}

void COggStream::RequestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_WaitLock);
        m_bStopRequested = true;
    }
    m_Wake.notify_all();
}

bool COggStream::WaitOrStop(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_WaitLock);
    return m_Wake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return m_bStopRequested.load(); });
}

bool COggStream::Open(const char* name)
{
    m_bStopRequested = false;
    CFilePacker* archive = CArchiveSet::GetInstance()->GetMusic();
    char* data = nullptr;
    int size = 0;
    if (!archive || !name || !archive->ReadFile("music.cvk", name, &data, &size))
        return false;

    CloseTrack(&g_Track);
    g_Track.data = reinterpret_cast<uint8_t*>(data);
    g_Track.size = size_t(size);
    g_Track.position = 0;

    ov_callbacks callbacks = COggFile::MemoryCallbacks();
    callbacks.close_func = &CloseTrack;
    if (ov_open_callbacks(&g_Track, &m_File, nullptr, 0, callbacks) != 0)
    {
        CloseTrack(&g_Track);
        return false;
    }
    m_pInfo = ov_info(&m_File, -1);
    m_pComment = ov_comment(&m_File, -1);
    if (!m_pInfo)
    {
        ov_clear(&m_File);
        return false;
    }
    m_Format = m_pInfo->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

    alGetError();
    alGenBuffers(2, m_Buffers);
    if (alGetError() != AL_NO_ERROR)
    {
        m_Buffers[0] = m_Buffers[1] = 0;
        ov_clear(&m_File);
        return false;
    }
    alGenSources(1, &m_Source);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(2, m_Buffers);
        alGetError();
        m_Source = 0;
        ov_clear(&m_File);
        return false;
    }
    // Heard at full level wherever the listener is.
    alSource3f(m_Source, AL_POSITION, 0, 0, 0);
    alSource3f(m_Source, AL_VELOCITY, 0, 0, 0);
    alSource3f(m_Source, AL_DIRECTION, 0, 0, 0);
    alSourcef(m_Source, AL_ROLLOFF_FACTOR, 0);
    alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
    alGetError();
    m_bOpen = true;
    m_bReleased = false;
    m_bEnded = false;
    return true;
}

bool COggStream::Refill(ALuint buffer)
{
    static thread_local char block[BLOCK_SIZE];
    int size = 0;
    while (size < BLOCK_SIZE)
    {
        int section = 0;
        const long got = ov_read(&m_File, block + size, BLOCK_SIZE - size, 0, 2, 1, &section);
        if (got == OV_HOLE)
            continue; // a gap in the data: decoding goes on after it
        if (got < 0)
            return false;
        if (got == 0)
            break;
        size += int(got);
    }
    if (size == 0)
        return false;
    alBufferData(buffer, m_Format, block, size, ALsizei(m_pInfo->rate));
    alGetError();
    s_nBytesQueued += size;
    return true;
}

bool COggStream::Play()
{
    if (!m_bOpen || m_bEnded)
        return false;
    if (IsPlaying())
        return true;
    if (!Refill(m_Buffers[0]))
        return false;
    // A track shorter than one block fits in the first buffer alone.
    const int queued = Refill(m_Buffers[1]) ? 2 : 1;
    alSourceQueueBuffers(m_Source, queued, m_Buffers);
    alSourcePlay(m_Source);
    return alGetError() == AL_NO_ERROR;
}

bool COggStream::IsPlaying() const
{
    if (!m_bOpen || m_bEnded)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void COggStream::SetGain(float gain)
{
    if (!m_bOpen || m_bEnded)
        return;
    gain = gain < 0.0f ? 0.0f : (gain > 1.0f ? 1.0f : gain);
    alSourcef(m_Source, AL_GAIN, gain * 0.5f);
    alGetError();
}

void COggStream::Pause()
{
    if (m_bPaused)
        return;
    if (m_bOpen && !m_bEnded)
    {
        ALint state = AL_STOPPED;
        alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            alSourcePause(m_Source);
        alGetError();
    }
    m_bPaused = true;
}

void COggStream::Resume()
{
    if (!m_bPaused)
        return;
    if (m_bOpen && !m_bEnded)
    {
        ALint state = AL_STOPPED;
        alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED)
            alSourcePlay(m_Source);
        alGetError();
    }
    m_bPaused = false;
}

bool COggStream::StartStreaming()
{
    if (!m_bOpen || m_bEnded)
        return false;
    if (!Start())
        return false;
    ++s_nThreadsStarted;
    return true;
}

bool COggStream::StreamStep()
{
    if (m_bPaused)
        return true;
    ALint processed = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    bool more = true;
    while (processed-- > 0)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
        // At the end of the track a spent buffer is not queued again, so nothing is replayed.
        more = Refill(buffer);
        if (!more)
            break;
        alSourceQueueBuffers(m_Source, 1, &buffer);
    }
    // If the thread fell behind, both buffers drained and the source stopped; start it again.
    ALint queued = 0, state = AL_STOPPED;
    alGetSourcei(m_Source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    if (more && queued > 0 && state == AL_STOPPED && !m_bPaused)
        alSourcePlay(m_Source);
    alGetError();
    return more;
}

int COggStream::Run(int)
{
    bool more = true;
    while (!m_bStopRequested && more)
    {
        more = StreamStep();
        if (WaitOrStop(REFILL_INTERVAL))
            break;
    }
    // The track's data is spent: let what is still queued play out, then end.
    while (!more && !m_bStopRequested)
    {
        ALint state = AL_STOPPED;
        alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED)
            break;
        WaitOrStop(20);
    }
    Release();
    return 0;
}

void COggStream::Release()
{
    if (m_bReleased)
        return;
    m_bEnded = true;
    m_bReleased = true;
    alSourceStop(m_Source);
    ALint queued = 0;
    alGetSourcei(m_Source, AL_BUFFERS_QUEUED, &queued);
    while (queued-- > 0)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
    }
    alGetError();
    alDeleteSources(1, &m_Source);
    alGetError();
    alDeleteBuffers(2, m_Buffers);
    alGetError();
    ov_clear(&m_File);
}
