// Reading and writing "options.cvk" (see GameOptions.h).
#include "app/GameOptions.h"

#include "shared/ByteCursor.h"
#include "story/ProgressFile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

// The values; bytes after them are not read.
constexpr size_t MAX_FILE_BYTES = GameOptions::VALUE_COUNT * 4;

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
    const std::vector<unsigned char> bytes = ReadFilePrefix(pFile, MAX_FILE_BYTES);
    std::fclose(pFile);
    // A short file: the values it holds are read, the rest keep theirs.
    CByteCursor cursor(bytes.data(), bytes.size());
    int32_t* pValues = Values(block);
    for (int i = 0; i < VALUE_COUNT && cursor.ReadI32(&pValues[i]); ++i)
    {
    }
    ClampToRanges(block);
}

void GameOptions::SaveTo(const char* pszPath, const GameOptions& block)
{
    if (!pszPath)
        return;
    CByteWriter writer;
    const int32_t* pValues = Values(block);
    for (int i = 0; i < VALUE_COUNT; ++i)
        writer.WriteI32(pValues[i]);
    const std::vector<unsigned char>& bytes = writer.Bytes();
    // Written beside the old file and renamed over it, so a failed write keeps the old one.
    const std::string strTemp = std::string(pszPath) + ".tmp";
    FILE* pFile = std::fopen(strTemp.c_str(), "wb");
    if (!pFile)
        return;
    const bool bWritten = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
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
