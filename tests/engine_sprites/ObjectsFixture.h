// A headless device of 1600 x 900 pixels for the engine's CPU-side objects: no window, GL calls
// do nothing, and the skin manager's texture loader only records the names it is given.
#pragma once

#include "device/V7REngineOGL.h"
#include "settings/EngineSettings.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

class ObjectsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CSkinManager::DestroyInstance();
        CSkinManager::SetTextureLoader(&FakeLoad);
        CEngineSettings* settings = CEngineSettings::GetInstance();
        settings->m_nWidth = 1600;
        settings->m_nHeight = 900;
        device = CV7REngineOGL::GetInstance();
        device->ApplyScreenSize();
    }

    void TearDown() override
    {
        CV7REngineOGL::DestroyInstance();
        CSkinManager::DestroyInstance();
        CSkinManager::SetTextureLoader(nullptr);
    }

    // Rebuilds the device's screen size, as a display change does.
    void SetScreen(int width, int height)
    {
        CEngineSettings* settings = CEngineSettings::GetInstance();
        settings->m_nWidth = width;
        settings->m_nHeight = height;
        device->ApplyScreenSize();
    }

    CV7REngineOGL* device = nullptr;

  private:
    static bool FakeLoad(const char* path, GLuint* texture)
    {
        *texture = 7;
        return true;
    }
};

// Expects the float triples at p to be the given points.
inline void ExpectPoints(const float* p, std::initializer_list<std::array<float, 3>> points,
                         float tolerance = 1e-4f)
{
    int i = 0;
    for (const auto& point : points)
    {
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(p[3 * i + k], point[k], tolerance) << "vertex " << i << " component " << k;
        }
        ++i;
    }
}
