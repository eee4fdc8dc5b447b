/*
 * What the story-character tests share: the zombie tests' floor, bodies and player stand-in,
 * the world's effects reaching the fake device, a clean camera shake before each test, and a
 * model that records the neck turns it is given.
 */
#pragma once

#include "ZombieTestKit.h"

#include "ai/core/AIBase.h"
#include "player/GameCamera.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// A fake model that keeps the last rotation given to each bone.
class CBoneRecordingModel : public CFakeModel
{
  public:
    void SetBoneRotation(const char* bone, const CVector3D* angles) override
    {
        rotations[bone] = *angles;
    }
    std::map<std::string, CVector3D> rotations;
};

class StoryTest : public ZombieTest
{
  protected:
    void SetUp() override
    {
        ZombieTest::SetUp();
        world->renderDevice = &device;
        CGameCamera::GetInstance()->shakeTime = 0.0f;
        CGameCamera::GetInstance()->shakeAmplitude = 0.0f;
    }
    void TearDown() override
    {
        world->renderDevice = nullptr;
        FreeMade();
        ZombieTest::TearDown();
    }
    static float ShakeTime() { return CGameCamera::GetInstance()->shakeTime; }
    int Effects(int type) const
    {
        int n = 0;
        for (const auto& e : device.fxManager.created)
            n += e.type == type;
        return n;
    }
    // Every frame event of the action from `first` to `last`, the action made current first.
    static void RunFrames(CBaseEntity* p, const char* action, int first, int last)
    {
        Play(p, action, first);
        for (int f = first; f <= last; ++f)
            p->OnActionFrame(action, f);
    }
};
