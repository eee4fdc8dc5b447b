// Content family "shaders": the GLSL sources of the engine's programs, from the committed
// sources in data/shaders. They go into "Shaders.cvk", which the engine reads while it is
// there, and as loose files under "Shaders/", which it reads when the archive is missing.
#include "ContentBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
bool GenerateShaders(CContentBuilder& builder)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(builder.GetSourceDir()) / "shaders";
    std::error_code error;
    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".vert" || extension == ".frag"))
            sources.push_back(entry.path());
    }
    if (error || sources.empty())
        return builder.Fail("no shader sources in %s", folder.string().c_str());
    std::sort(sources.begin(), sources.end());

    for (const fs::path& source : sources)
    {
        std::ifstream in(source, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            return builder.Fail("cannot read %s", source.string().c_str());
        if (text.empty())
            return builder.Fail("empty shader source %s", source.string().c_str());
        const std::string name = "Shaders/" + source.filename().string();
        if (!builder.AddArchiveEntry("Shaders.cvk", name, text.data(), text.size()) ||
            !builder.WriteFile(name, text))
            return false;
    }
    return true;
}
} // namespace

MRVN_CONTENT_GENERATOR(shaders, GenerateShaders);
