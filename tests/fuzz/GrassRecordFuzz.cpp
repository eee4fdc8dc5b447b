// Fuzz target: grass patch records read one after the other from a file until the reader
// stops, each made into a patch on a headless device and turned toward a camera.
#include "FuzzSupport.h"

#include "billboards/Grass.h"
#include "device/V7REngineOGL.h"
#include "settings/EngineSettings.h"
#include "skins/SkinManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
bool NameTexture(const char* path, GLuint* texture)
{
    *texture = 1;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A patch looks for a bump map beside its texture, relative to the working folder.
    std::filesystem::current_path(FuzzScratchFolder());
    CSkinManager::SetTextureLoader(&NameTexture);
    CEngineSettings* settings = CEngineSettings::GetInstance();
    settings->m_nWidth = 1600;
    settings->m_nHeight = 900;
    CV7REngineOGL::GetInstance()->ApplyScreenSize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteFile("grass.bin", data, size);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        std::abort();
    CMatrix4x4 view;
    view.Rota(0.6f, -0.3f, 0.0f);
    size_t records = 0;
    STGrassRecord record;
    while (ReadGrassRecord(file, &record))
    {
        if (!std::memchr(record.texture, 0, sizeof record.texture))
            std::abort();
        const CVector3D position(record.position[0], record.position[1], record.position[2]);
        CGrass grass(&position, record.width, record.height, record.texture, record.uMin,
                     record.vMin, record.uMax, record.vMax, record.mode);
        grass.FaceCamera(view);
        ++records;
    }
    // Only a whole record is read: what is left over is less than one.
    if (records != size / sizeof(STGrassRecord))
        std::abort();
    std::fclose(file);
    CSkinManager::DestroyInstance();
    return 0;
}
