/*
 * A play script run headless as mrvn_play runs it, at full speed: from the run folder, on a
 * fresh game harness with the headless play device (the script's pad attached when it uses
 * one), with mrvn_play's options, the random generator seeded after the world's own seeding,
 * the game's resources loaded and the intro asked for as the program's start-up does; then the
 * script through the driver both share. The result reads as the real program's would: status
 * 0 after `quit`, 3 when --max-frames frames were drawn first, 2 for a bad script; `out` holds
 * the probe lines, `err` what the game wrote on stderr meanwhile and what the run itself had
 * to say (commands the game could not carry out, running out of frames).
 *
 * Each run has a documents folder of its own. The files given are put in its save folder
 * before play starts (a checkpoint to continue from), and `saveFiles` gives back what the
 * save folder held when the run ended.
 */
#pragma once

#include "PlayRunResult.h"

#include <string>
#include <vector>

// A run without --max-frames stops after this many passes (an hour of game time), status -1.
constexpr int HEADLESS_PLAY_PASS_GUARD = 60 * 60 * 60;

STPlayRunResult RunHeadlessPlay(const std::string& script,
                                const std::vector<std::string>& options = {},
                                const SaveFolderFiles& saveFiles = {});
