/*
 * What the story-state and checkpoint tests share: the game on the fake device with the built
 * floors read from the run folder and a save folder of its own, play started from the
 * checkpoint, the checkpoint file read and written as bytes, and the lines a step writes to
 * stderr.
 */
#pragma once

#include "GameHarness.h"
#include "InRunFolder.h"

#include "floor/Scenario.h"
#include "player/Player.h"
#include "story/GameStateManager.h"
#include "story/ProgressFile.h"
#include "story/ProgressFileRecord.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

class StoryFloorsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        story = CGameStateManager::GetInstance();
        world->LoadFloors();
    }

    // Play from the checkpoint, run until its floor is current and the fade-in is over.
    void StartPlay()
    {
        story->ContinueFromCheckpoint();
        for (int i = 0; i < 600 && (world->IsFloorChangePending() || world->IsFading()); ++i)
            game.Frame();
        ASSERT_NE(world->currentScenario, nullptr);
        ASSERT_NE(world->player, nullptr);
    }

    std::string SavePath() const { return game.saveFolder.SaveFile(PROGRESS_FILE_NAME); }

    Bytes ReadSave() const
    {
        std::ifstream in(SavePath(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteSave(const Bytes& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(SavePath()).parent_path());
        std::ofstream(SavePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The record of a place with a manager's saved fields, as the game writes it.
    static Bytes Record(const CVector3D& position, int floor, int state,
                        const CGameStateManager& fields = CGameStateManager())
    {
        STProgressPlace place;
        place.position = position;
        place.floor = floor;
        place.state = state;
        return EncodeProgress(place, fields);
    }

    // The lines a step writes to stderr.
    static std::vector<std::string> StderrOf(const std::function<void()>& step)
    {
        testing::internal::CaptureStderr();
        step();
        std::istringstream text(testing::internal::GetCapturedStderr());
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    CInRunFolder runFolder;
    CGameHarness game;
    CGameWorld* world = nullptr;
    CGameStateManager* story = nullptr;
};
