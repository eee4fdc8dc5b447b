/*
 * A stand-in for the story's own operations that writes down what the story dispatcher asked
 * for ("state 29", "checkpoint -190 0 -180", "checkpoint player", "play 46", "burning zombie",
 * "end fire"), installed into the dispatcher for the life of the recorder.
 */
#pragma once

#include "shared/maths/Vector3D.h"
#include "story/StoryDispatcher.h"

#include <sstream>
#include <string>
#include <vector>

class CStoryRecorder : public IStoryServices
{
  public:
    CStoryRecorder() { CStoryDispatcher::GetInstance()->SetServices(this); }
    ~CStoryRecorder() override { CStoryDispatcher::GetInstance()->SetServices(nullptr); }

    void SetState(int state) override { calls.push_back("state " + std::to_string(state)); }
    void SaveCheckpoint(const CVector3D* p) override
    {
        if (!p)
        {
            calls.push_back("checkpoint player");
            return;
        }
        std::ostringstream text;
        text << "checkpoint " << p->x << " " << p->y << " " << p->z;
        calls.push_back(text.str());
    }
    void Play(ETimeLine id) override
    {
        calls.push_back("play " + std::to_string(static_cast<int>(id)));
    }
    void SpawnBurningZombie() override { calls.push_back("burning zombie"); }
    void EndWhiskyFire() override { calls.push_back("end fire"); }

    std::vector<std::string> calls;
};
