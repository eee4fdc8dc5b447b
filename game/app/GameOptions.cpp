// Reading and writing "options.cvk" (see GameOptions.h).
#include "app/GameOptions.h"

#include "story/ProgressFile.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
int32_t* Values(GameOptions& block)
{
    return &block.displayMode;
}
const int32_t* Values(const GameOptions& block)
{
    return &block.displayMode;
}

int32_t ReadLittleEndian(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// The damaged-file guard: every value into the range its users expect. The display mode only
// has a lower bound here; the device's list decides the upper one.
void ClampToRanges(GameOptions& block)
{
    block.displayMode = std::max(block.displayMode, 0);
    block.frameRateMode = std::clamp(block.frameRateMode, 0, 2);
    block.soundVolume = std::clamp(block.soundVolume, 0, 10);
    block.musicVolume = std::clamp(block.musicVolume, 0, 10);
    block.difficulty = std::clamp(block.difficulty, 0, 2);
    block.textSpeed = std::clamp(block.textSpeed, 0, 2);
    block.textSize = std::clamp(block.textSize, 0, 3);
    block.padVibration = std::clamp(block.padVibration, 0, 1);
    block.meleeCamera = std::clamp(block.meleeCamera, 0, 1);
}
} // namespace

void GameOptions::LoadFrom(const char* pszPath, GameOptions& block)
{
    FILE* pFile = pszPath ? std::fopen(pszPath, "rb") : nullptr;
    if (!pFile)
        return;
    int32_t* pValues = Values(block);
    for (int i = 0; i < VALUE_COUNT; ++i)
    {
        unsigned char bytes[4];
        if (std::fread(bytes, 1, 4, pFile) != 4)
            break; // a short file: this value and the rest keep theirs
        pValues[i] = ReadLittleEndian(bytes);
    }
    std::fclose(pFile);
    ClampToRanges(block);
}

void GameOptions::SaveTo(const char* pszPath, const GameOptions& block)
{
    unsigned char bytes[VALUE_COUNT * 4];
    const int32_t* pValues = Values(block);
    for (int i = 0; i < VALUE_COUNT; ++i)
    {
        const uint32_t v = static_cast<uint32_t>(pValues[i]);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    if (!pszPath)
        return;
    // Written beside the old file and renamed over it, so a failed write keeps the old one.
    const std::string strTemp = std::string(pszPath) + ".tmp";
    FILE* pFile = std::fopen(strTemp.c_str(), "wb");
    if (!pFile)
        return;
    const bool bWritten = std::fwrite(bytes, 1, sizeof(bytes), pFile) == sizeof(bytes);
    const bool bClosed = std::fclose(pFile) == 0;
    if (bWritten && bClosed)
        std::rename(strTemp.c_str(), pszPath);
    else
        std::remove(strTemp.c_str());
}

void GameOptions::Load(GameOptions& block)
{
    const CKvoString strPath = GetSaveFolder() + FILE_NAME;
    LoadFrom(strPath.GetText(), block);
}

void GameOptions::Save(const GameOptions& block)
{
    const CKvoString strPath = GetSaveFolder() + FILE_NAME;
    SaveTo(strPath.GetText(), block);
}
