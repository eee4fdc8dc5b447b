// A play script run headless as mrvn_play runs it (see HeadlessPlayRun.h).
#include "HeadlessPlayRun.h"

#include "GameHarness.h"
#include "HeadlessPlay.h"
#include "HeadlessPlayDevice.h"
#include "InRunFolder.h"

#include "app/GameModeNames.h"
#include "shared/Random.h"
#include "world/GameWorld.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{

// What is written on stderr while it lives goes to a file instead, and is read back.
class CCapturedStderr
{
  public:
    // Redirects descriptor 2 itself, not just the stream, so text written straight to the
    // descriptor is caught too. The process id in the file name keeps test programs running side
    // by side apart; two captures alive in one process would share the file.
    CCapturedStderr()
        : m_Path(std::filesystem::temp_directory_path() /
                 ("mrvn-headless-" + std::to_string(::getpid()) + ".err"))
    {
        // Text still buffered must reach the old target before the descriptor changes.
        std::fflush(stderr);
        m_nSaved = ::dup(2);
        if (std::FILE* file = std::fopen(m_Path.c_str(), "w"))
        {
            ::dup2(::fileno(file), 2);
            // Descriptor 2 is now its own duplicate of the open file, so closing the stream does
            // not end the capture.
            std::fclose(file);
        }
    }
    ~CCapturedStderr() { Restore(); }

    // Ends the capture before reading, so the last buffered text is flushed into the file. The
    // file is then removed, and a second call returns an empty string.
    std::string Take()
    {
        Restore();
        std::ifstream in(m_Path);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::remove(m_Path);
        return text.str();
    }

  private:
    void Restore()
    {
        // A value of -1 means there is nothing to put back, which lets the destructor run
        // harmlessly after Take.
        if (m_nSaved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_nSaved, 2);
        ::close(m_nSaved);
        m_nSaved = -1;
    }

    std::filesystem::path m_Path;
    int m_nSaved = -1;
};

void PutFiles(const std::filesystem::path& folder, const SaveFolderFiles& files)
{
    if (files.empty())
        return;
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / name, std::ios::binary) << bytes;
}

SaveFolderFiles ReadFiles(const std::filesystem::path& folder)
{
    SaveFolderFiles files;
    std::error_code error;
    // With the error code given, a folder that can't be opened yields no entries instead of
    // throwing, so the result is empty. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
    return files;
}
} // namespace

STPlayRunResult RunHeadlessPlay(const std::string& scriptPath,
                                const std::vector<std::string>& extra,
                                const SaveFolderFiles& saveFiles)
{
    STPlayRunResult run;
    std::vector<std::string> args = {scriptPath};
    args.insert(args.end(), extra.begin(), extra.end());
    STPlayOptions options;
    STPlayScript script;
    std::string error;
    if (!ParsePlayOptions(args, &options))
    {
        run.status = 2;
        run.err = std::string(PLAY_USAGE) + "\n";
        return run;
    }
    if (!LoadPlayScript(options.script, &script, &error))
    {
        run.status = 2;
        run.err = "mrvn_play: " + error + "\n";
        return run;
    }
    // Entered only after the script is loaded, so a relative script path is resolved against the
    // caller's folder.
    CInRunFolder runFolder;
    STHeadlessPlayResult result;
    // Outlives the block below, so what the game prints while the harness is being destroyed is
    // captured as well.
    CCapturedStderr captured;
    {
        CGameHarness game(std::make_unique<CHeadlessPlayDevice>(script.UsesPad()));
        const std::filesystem::path saveFolder = game.saveFolder.SaveFile("");
        PutFiles(saveFolder, saveFiles);
        KvoSrand(options.seed);
        game.app.LoadResources();
        CGameWorld::GetInstance()->RequestMode(GameModeName::INTRO_TITLE);
        result = RunPlayScriptHeadless(game, script, options, HEADLESS_PLAY_PASS_GUARD);
        // Read while the harness that supplied the folder still exists.
        run.saveFiles = ReadFiles(saveFolder);
    }
    run.err = captured.Take();
    for (const std::string& problem : result.problems)
        run.err += "mrvn_play: " + problem + "\n";
    // A negative status means the pass guard ended the run, at 60 * 60 * 60 = 216000 passes; it is
    // handed on unchanged.
    if (result.status < 0)
        run.err += "mrvn_play: " + std::to_string(result.frames) +
                   " passes run and the script did not quit\n";
    run.status = result.status;
    run.probes = result.probes;
    for (const std::string& probe : result.probes)
        run.out += probe + "\n";
    return run;
}
