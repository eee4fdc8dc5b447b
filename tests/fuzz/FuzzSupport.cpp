// The fuzz targets' scratch folder and input copies (see FuzzSupport.h).
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace
{

// Empty until FuzzScratchFolder first succeeds. From then on it holds the path with its closing
// '/', so a file name can be appended directly.
std::string g_Folder;

void RemoveScratchFolder()
{
    std::error_code ignored;
    // The overload taking an error_code reports a failed removal there instead of throwing in the
    // middle of process exit.
    std::filesystem::remove_all(g_Folder, ignored);
}

} // namespace

const std::string& FuzzScratchFolder()
{
    if (g_Folder.empty())
    {
        // Parallel fuzzing jobs each make their own folder.
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && g_Folder.empty(); ++attempt)
        {
            const std::filesystem::path folder = base / ("mrvn_fuzz_" + std::to_string(random()));
            std::error_code error;
            // An existing folder gives false without an error, so a name that is already taken
            // leads to a new draw, not to a shared folder.
            if (std::filesystem::create_directory(folder, error))
                g_Folder = folder.string() + "/";
        }
        if (g_Folder.empty())
        {
            std::fprintf(stderr, "fuzz: no scratch folder can be made in %s\n", base.c_str());
            std::abort();
        }
        std::atexit(RemoveScratchFolder);
    }
    return g_Folder;
}

std::string FuzzWriteFile(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = FuzzScratchFolder() + name;
    FuzzWriteFileAt(path, data, size);
    return path;
}

void FuzzWriteFileAt(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // fclose is checked too, because buffered bytes may fail to reach the disk only there.
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
    {
        std::perror(path.c_str());
        std::abort();
    }
}

STMemoryFile FuzzMemoryFile(const uint8_t* data, size_t size)
{
    STMemoryFile file;
    // malloc(0) may return null, so an empty input asks for one byte while file.size stays 0.
    file.data = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    if (size > 0)
        std::memcpy(file.data, data, size);
    file.size = static_cast<int>(size);
    file.position = 0;
    return file;
}
