/*
 * CSoundManager: the game program's sound-effect player on OpenAL. It owns the device and
 * context, one buffer per loaded sound name and every source it starts; each play gets a
 * source of its own, reclaimed by the clean-up once it has stopped. Sounds are WAV files read
 * from the sound archives. With no sound device every operation fails quietly and the game
 * goes on silent.
 */
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "shared/KvoDList.h"
#include "shared/KvoHash.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CSoundManager : public ISingleton<CSoundManager>
{
  public:
    typedef ALCdevice* (*DeviceOpener)(const ALCchar* name);

    CSoundManager();
    ~CSoundManager();

    // Closes whatever context is current, opens the default device; false without a device.
    bool Init();
    // Loads a WAV from "sounds.cvk", else "sounds_ext.cvk", under the given sound name.
    bool Load(const char* name, const char* path);
    bool Play(const CVector3D& position, const char* name, float gain, bool loop);
    // Plays at the listener, which is moved to the origin first.
    bool Play2D(const char* name, float gain, bool loop);
    void SetListener(const CVector3D& velocity, const CVector3D& at, const CVector3D& position,
                     const CVector3D& up);
    void StopAll();
    // Stops one source this manager started and clears the error state; unknown sources and a
    // silent manager are ignored.
    void StopSource(unsigned int source);
    void PauseAll();
    void ResumeAll();
    // Deletes the sources that have stopped, at most every 0.1 s of clock time.
    void ReleaseStoppedSources();

    // False until Init opened a device (and after it failed to).
    bool IsActive() const { return m_pDevice != nullptr; }
    bool HasSound(const char* name) { return m_SoundTable.Find(name) != nullptr; }
    unsigned int GetLastSource() const { return m_nLastSource; }
    int GetActiveSourceCount() const { return m_ActiveSources.GetCount(); }
    float GetVolume() const { return m_fVolume; }
    void SetVolume(float volume) { m_fVolume = volume; }

    // Replaces alcOpenDevice (tests inject a device that fails); null restores it.
    static void SetDeviceOpener(DeviceOpener opener);

  private:
    void CloseCurrentContext();
    ALint GetSourceState(ALuint source) const;
    // Deletes a stopped source and drops it from the active list; false when it still plays or
    // is paused.
    bool ReleaseIfStopped(unsigned int source);

    CKvoHash<unsigned int> m_SoundTable;
    CKvoDList<unsigned int> m_ActiveSources;
    float m_fVolume;
    unsigned int m_nLastSource;
    double m_fLastCleanUpTime;
    ALCdevice* m_pDevice;
};

// Stops a looping sound kept as a source number and forgets it (-1: none); without a sound
// manager only the number is forgotten.
void StopLoopingSound(int32_t& source);
