/*
 * What a scripted run gives back, whether the real program ran it (PlayProgram.h) or the game
 * on the headless play device (HeadlessPlayRun.h): its exit status, its output, the probe
 * lines picked out of it, how long the real program took to reach play and, for a headless
 * run, the files its save folder held at the end.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

// The files of a save folder by name, each with its bytes.
using SaveFolderFiles = std::map<std::string, std::string>;

struct STPlayRunResult
{
    int status = -1; // exit status; -1 when it did not end by itself
    std::string out, err;
    std::vector<std::string> probes;
    double secondsToPlay = -1.0; // from the start to "gameplay started"; -1 when never (headless)
    SaveFolderFiles saveFiles;   // headless: the save folder's files when the run ended
};
