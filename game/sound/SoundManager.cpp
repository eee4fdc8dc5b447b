/*
 * Sound effects on OpenAL: loading WAVs out of the sound archives, positioned and screen
 * plays, pause and resume, and the periodic clean-up of stopped sources.
 */
#include "sound/SoundManager.h"

#include <cstdio>
#include <cstdlib>

#include "app/ArchiveSet.h"
#include "sound/ISoundWorld.h"
#include "sound/WavFile.h"
#include "shared/FilePacker.h"

namespace
{
CSoundManager::DeviceOpener g_pOpenDevice = nullptr;

// Stopped sources are reclaimed at most this often (seconds of clock time).
constexpr double CLEAN_UP_INTERVAL = 0.1;

// Sources fade with distance from 48 units and stop fading at 200.
constexpr float REFERENCE_DISTANCE = 48.0f;
constexpr float MAX_DISTANCE = 200.0f;
} // namespace

// Takes effect at the next Init; a device that is already open stays in use.
void CSoundManager::SetDeviceOpener(DeviceOpener opener)
{
    g_pOpenDevice = opener;
}

CSoundManager::CSoundManager()
    : m_SoundTable(101), m_fVolume(1.0f), m_nLastSource(0), m_fLastCleanUpTime(0.0),
      m_pDevice(nullptr)
{
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source,
// and both must go while the context is still current.
CSoundManager::~CSoundManager()
{
    if (m_pDevice)
    {
        for (auto* p = m_ActiveSources.GetHead(); p; p = p->next)
            alDeleteSources(1, &p->value);
        for (auto* e = m_SoundTable.GetHead(); e; e = e->next)
            alDeleteBuffers(1, &e->value);
        alGetError();
    }
    CloseCurrentContext();
    m_pDevice = nullptr;
    m_ActiveSources.Clear();
    m_SoundTable.Clear();
}

// The device is looked up first, since here it can only be reached through the context. The
// context is then made non-current before it is destroyed, and the device is closed last, once
// nothing on it remains in use.
void CSoundManager::CloseCurrentContext()
{
    ALCcontext* context = alcGetCurrentContext();
    if (!context)
        return;
    ALCdevice* device = alcGetContextsDevice(context);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    if (device)
        alcCloseDevice(device);
}

bool CSoundManager::Init()
{
    CloseCurrentContext();
    m_pDevice = nullptr;
    // Read as an int32_t this is -1, the number StopLoopingSound takes for no source.
    m_nLastSource = unsigned(-1);

    ALCdevice* device = g_pOpenDevice ? g_pOpenDevice(nullptr) : alcOpenDevice(nullptr);
    if (!device)
        return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcGetError(device) != ALC_NO_ERROR || !alcMakeContextCurrent(context))
    {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    // The other methods take a non-null device as the sign that a context is current, so it is set
    // only now, yet before SetListener, which would otherwise return early.
    m_pDevice = device;

    alGetError();
    SetListener(CVector3D(0, 0, 0), CVector3D(0, 0, 1), CVector3D(0, 0, 0), CVector3D(0, 1, 0));
    return true;
}

bool CSoundManager::Load(const char* name, const char* path)
{
    if (!m_pDevice || !name || !path)
        return false;
    // A name that is already loaded keeps its buffer (the table answers with its first entry).
    if (m_SoundTable.Find(name))
        return true;

    CFilePacker* archive = CArchiveSet::GetInstance()->GetSounds();
    if (!archive)
        return false;
    char* data = nullptr;
    int size = 0;
    if (!archive->ReadFile("sounds.cvk", path, &data, &size) &&
        !archive->ReadFile("sounds_ext.cvk", path, &data, &size))
        return false;

    STWavData wav;
    std::string reason;
    const bool parsed = CWavFile::Read(data, size_t(size), wav, &reason);
    // The raw file is freed before the result is looked at, so both outcomes release it; the later
    // steps use only wav.
    std::free(data);
    if (!parsed)
    {
        std::fprintf(stderr, "Sound: %s: %s\n", path, reason.c_str());
        return false;
    }

    // Clears any older error, so that the next check speaks for alGenBuffers alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return false;
    // alBufferData copies the samples, so wav may go out of scope on return.
    alBufferData(buffer, CWavFile::GetALFormat(wav), wav.samples.data(),
                 ALsizei(wav.samples.size()), wav.frequency);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buffer);
        alGetError();
        return false;
    }
    m_SoundTable.Add(name, buffer);
    return true;
}

// Each call makes a new source on the name's shared buffer, so a sound can overlap itself. A name
// that was not loaded is refused.
bool CSoundManager::Play(const CVector3D& position, const char* name, float gain, bool loop)
{
    if (!m_pDevice)
        return false;
    CKvoHashEntry<unsigned int>* sound = m_SoundTable.Find(name);
    if (!sound)
        return false;

    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return false;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcei(source, AL_BUFFER, ALint(sound->value));
    alSourcef(source, AL_PITCH, 1.0f);
    alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, m_fVolume * gain);
    alSourcef(source, AL_REFERENCE_DISTANCE, REFERENCE_DISTANCE);
    alSourcef(source, AL_MAX_DISTANCE, MAX_DISTANCE);
    alSourcePlay(source);
    // OpenAL keeps the first error until it is read, so this one check covers every call since the
    // source was made.
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteSources(1, &source);
        alGetError();
        return false;
    }
    // Set only on success: after a refused play, GetLastSource still names the earlier source.
    m_nLastSource = source;
    m_ActiveSources.PushBack(source);
    return true;
}

bool CSoundManager::Play2D(const char* name, float gain, bool loop)
{
    // Source and listener both sit at the origin, so distance takes nothing off the gain. The
    // listener stays there until the next SetListener.
    SetListener(CVector3D(0, 0, 0), CVector3D(0, 0, -1), CVector3D(0, 0, 0), CVector3D(0, 1, 0));
    return Play(CVector3D(0, 0, 0), name, gain, loop);
}

void CSoundManager::SetListener(const CVector3D& velocity, const CVector3D& at,
                                const CVector3D& position, const CVector3D& up)
{
    if (!m_pDevice)
        return;
    // OpenAL expects the facing vector first, then the up vector.
    const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alGetError();
}

ALint CSoundManager::GetSourceState(ALuint source) const
{
    // Left at "stopped" when OpenAL does not answer, so a dead id is reclaimed.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// This may unlink a list node, so a caller walking m_ActiveSources must fetch the next node
// beforehand. The parameter is a copy and outlives the node it came from.
bool CSoundManager::ReleaseIfStopped(unsigned int source)
{
    if (GetSourceState(source) != AL_STOPPED)
        return false;
    alDeleteSources(1, &source);
    m_ActiveSources.Remove(source);
    return true;
}

void CSoundManager::StopSource(unsigned int source)
{
    if (!m_pDevice || !m_ActiveSources.Contains(source))
        return;
    // The stopped source stays in the active list until a later clean-up deletes it.
    alSourceStop(source);
    alGetError();
}

void CSoundManager::StopAll()
{
    if (!m_pDevice)
        return;
    // No node is removed here, so a plain walk is enough.
    for (auto* p = m_ActiveSources.GetHead(); p; p = p->next)
        if (GetSourceState(p->value) != AL_STOPPED)
            alSourceStop(p->value);
    alGetError();
}

void CSoundManager::PauseAll()
{
    if (!m_pDevice)
        return;
    for (auto* p = m_ActiveSources.GetHead(); p;)
    {
        auto* next = p->next;
        if (!ReleaseIfStopped(p->value))
            alSourcePause(p->value);
        p = next;
    }
    alGetError();
}

void CSoundManager::ResumeAll()
{
    if (!m_pDevice)
        return;
    // Only paused sources are started, because alSourcePlay on a playing one would restart it from
    // the beginning.
    for (auto* p = m_ActiveSources.GetHead(); p; p = p->next)
        if (GetSourceState(p->value) == AL_PAUSED)
            alSourcePlay(p->value);
    alGetError();
}

void CSoundManager::ReleaseStoppedSources()
{
    const double now = GetSoundWorld()->GetSeconds();
    // With the last pass at 10.0, a call at 10.05 returns here and one at 10.25 goes on.
    if (SoundSecondsSince(now, m_fLastCleanUpTime) < CLEAN_UP_INTERVAL)
        return;
    m_fLastCleanUpTime = now;
    if (!m_pDevice)
        return;
    for (auto* p = m_ActiveSources.GetHead(); p;)
    {
        auto* next = p->next;
        ReleaseIfStopped(p->value);
        p = next;
    }
    alGetError();
}

void StopLoopingSound(int32_t& source)
{
    if (source == -1)
        return;
    if (CSoundManager::HasInstance())
        CSoundManager::GetInstance()->StopSource(static_cast<unsigned int>(source));
    // The caller's variable is changed through the reference, so a second call with it returns at
    // the top.
    source = -1;
}
