// What the scripted runs of the real program share: a run that begins in play, the folder the
// run keeps its pictures in, and a kept picture read back. Each topic's runs live in a file of
// their own (PlayRun<Topic>Test.cpp) and include this.
#pragma once

#include "PlayProgram.h"
#include "PngFile.h"

#include <filesystem>
#include <string>
#include <vector>

using STRun = STPlayProgramRun;

// A run of the script; unless `wholeIntro`, play begins at once without the intro.
inline STRun RunPlay(const std::string& script, const std::filesystem::path& artefacts,
                     std::vector<std::string> extra = {}, bool wholeIntro = false)
{
    if (!wholeIntro)
        extra.push_back("--start-play");
    return RunPlayProgram(script, artefacts, extra);
}

struct STPicture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool Read(const std::filesystem::path& path)
    {
        std::string why;
        return ReadPNG(path.string(), &width, &height, &rgb, &why);
    }
    bool FlatColour() const
    {
        for (size_t i = 3; i + 2 < rgb.size(); i += 3)
            if (rgb[i] != rgb[0] || rgb[i + 1] != rgb[1] || rgb[i + 2] != rgb[2])
                return false;
        return true;
    }
};

inline std::filesystem::path Artefacts()
{
    return std::filesystem::current_path() / "artefacts";
}
