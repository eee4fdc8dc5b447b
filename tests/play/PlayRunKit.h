// What the scripted runs share: a run of the real program that begins in play, the folder it
// keeps its pictures in and a kept picture read back (PlayRun<Topic>Test.cpp); and the same
// run headless at full speed, from the same script with the same options and probes
// (HeadlessRun<Topic>Test.cpp). Each topic's runs live in a file of their own and include this.
#pragma once

#include "HeadlessPlayRun.h"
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

// The same run headless, on the headless play device (HeadlessPlayRun.h), with those files in
// its save folder.
inline STRun RunHeadless(const std::string& script, std::vector<std::string> extra = {},
                         bool wholeIntro = false, const SaveFolderFiles& saveFiles = {})
{
    if (!wholeIntro)
        extra.push_back("--start-play");
    return RunHeadlessPlay(script, extra, saveFiles);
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
