// Shared fixtures of the sound tests: a world the tests drive, a temporary run folder with
// archives made on the spot, and generated WAV and Ogg data.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "sound/ISoundWorld.h"
#include "sound/OggFile.h"
#include "sound/WavFile.h"
#include "entities/BaseEntity.h"
#include "shared/CvkWriter.h"

// An entity with a name, a place and a floor, and nothing else.
class CTestEntity : public CBaseEntity
{
  public:
    CTestEntity(const char* pszName, const CVector3D& at, CScenario* pFloor)
    {
        name = pszName;
        position = at;
        floor = pFloor;
    }
};

class CFakeSoundWorld : public ISoundWorld
{
  public:
    bool floorChangePending = false;
    bool fading = false;
    bool hasPlayer = false;
    CVector3D playerPosition;
    const CScenario* playerFloor = nullptr;
    CVector3D cameraPosition{0, 0, 0};
    CVector3D cameraDirection{0, 0, 1};
    const char* mode = "INGAME";
    double seconds = 1000.0;

    bool IsFloorChangePending() override { return floorChangePending; }
    bool IsFading() override { return fading; }
    bool GetPlayer(CVector3D& position, const CScenario*& floor) override
    {
        position = playerPosition;
        floor = playerFloor;
        return hasPlayer;
    }
    void GetCamera(CVector3D& position, CVector3D& direction) override
    {
        position = cameraPosition;
        direction = cameraDirection;
    }
    CKvoString GetModeName() override { return CKvoString(mode); }
    double GetSeconds() override { return seconds; }
};

// A fresh folder as the working directory for the life of the object (archives are opened
// relative to it).
class CTempRunDir
{
  public:
    CTempRunDir()
    {
        char pattern[] = "/tmp/mrvn_sound_XXXXXX";
        m_Path = mkdtemp(pattern);
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Path);
    }
    ~CTempRunDir()
    {
        std::filesystem::current_path(m_Previous);
        std::filesystem::remove_all(m_Path);
    }
    const std::filesystem::path& Path() const { return m_Path; }

  private:
    std::filesystem::path m_Path;
    std::filesystem::path m_Previous;
};

struct STEntry
{
    std::string name;
    std::vector<uint8_t> data;
};

inline bool WriteArchive(const std::string& path, const std::vector<STEntry>& entries)
{
    CCvkWriter writer;
    std::string error;
    for (const STEntry& e : entries)
        if (!writer.AddEntry(e.name, e.data.data(), e.data.size(), &error))
            return false;
    return writer.Write(path, &error);
}

// A mono 16-bit tone as a WAV file.
inline std::vector<uint8_t> ToneWav(float seconds, float frequency = 440.0f, int rate = 22050)
{
    STWavData wav;
    wav.frequency = rate;
    const int frames = int(seconds * float(rate));
    for (int i = 0; i < frames; ++i)
    {
        const int16_t s = int16_t(12000 * std::sin(6.2831853 * frequency * i / rate));
        wav.samples.push_back(uint8_t(s));
        wav.samples.push_back(uint8_t(s >> 8));
    }
    return CWavFile::Write(wav);
}

// An Ogg Vorbis tone of the given length and channel count.
inline std::vector<uint8_t> ToneOgg(float seconds, int channels, int rate = 22050)
{
    const size_t frames = size_t(seconds * float(rate));
    std::vector<int16_t> pcm(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * size_t(channels) + size_t(c)] =
                int16_t(10000 * std::sin(6.2831853 * (330.0 + 110 * c) * double(i) / rate));
    return COggFile::Encode(pcm.data(), frames, channels, rate);
}
