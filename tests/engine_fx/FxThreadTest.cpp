// The effects thread against the main thread: thousands of frames of random creations, kills,
// clears and pauses while passes run, some of them slowed past the draw's wait; a draw that
// would have to wait too long skips the effects; a stop issued during a pass ends the thread.
// Built as well with ThreadSanitizer, which then reports any access the hand-over leaves
// unordered.
#include "FxFixture.h"

#include "fx/FXThread.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
const CVector3D kOrigin(0.0f, 0.0f, 0.0f);

std::atomic<int> g_Draws{0};
std::atomic<int> g_DrawsDuringAPass{0};
std::atomic<long long> g_DrawnVertices{0};

// Reads every cache whole, as the OpenGL flush would, and notes a draw that met a pass.
void CheckingDraw(CVertexCache* const* caches, int count)
{
    if (CFXManager::GetInstance()->IsPassRunning())
        ++g_DrawsDuringAPass;
    ++g_Draws;
    long long vertices = 0;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float* positions = caches[i]->GetPositions();
        for (int v = 0; v < caches[i]->GetVertexCount() * 3; ++v)
            sum += positions[v];
        vertices += caches[i]->GetVertexCount();
    }
    g_DrawnVertices += vertices + (sum == 12345.0f ? 1 : 0);
}

class FxThreadTest : public FxTest
{
  protected:
    bool Synchronous() const override { return false; }

    void SetUp() override
    {
        FxTest::SetUp();
        CFXManager::SetCacheDrawer(&CheckingDraw);
        g_Draws = 0;
        g_DrawsDuringAPass = 0;
        g_DrawnVertices = 0;
    }

    // Waits (a bounded time) until a pass has started.
    bool WaitForPass()
    {
        for (int i = 0; i < 2000 && !m_pFX->IsPassRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_pFX->IsPassRunning();
    }
};
} // namespace

TEST_F(FxThreadTest, MainThreadWorkDuringPassesIsSafe)
{
    std::atomic<int> passes{0};
    m_pFX->SetPassHook(
        [&passes]
        {
            // Every 50th pass is slower than the draw waits.
            if (++passes % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
        });
    // The hook is read by the thread from its next pass on: set it before the first release.

    CFakeModel model;
    const CVector3D velocity(0.0f, 2.0f, 1.0f);
    const int frames = 2000;
    for (int frame = 0; frame < frames; ++frame)
    {
        // The game's update, while the pass for this frame may still run.
        const int action = KvoRand() % 100;
        if (action < 60)
        {
            const int type = 2 + KvoRand() % 61;
            const float duration = KvoRand() % 10 == 0 ? -1.0f : 0.2f + (KvoRand() % 20) / 10.0f;
            int out[2];
            m_pFX->CreateEffect(type, &kOrigin, duration, &model, &velocity, out);
        }
        else if (action < 85)
            m_pFX->KillEffect(KvoRand() % 300 - 20);
        else if (action < 87)
            m_pFX->Clear();
        else if (action < 90)
            m_pFX->Pause();
        else if (action < 95)
            m_pFX->Resume();
        else
            m_pFX->SpawnBloodTrail(&kOrigin, 5);
        model.MoveTo(static_cast<float>(frame % 100), 0.0f, 0.0f);

        // The frame: the effects draw (twice when a model is highlighted, not at all in a 2D
        // frame), then the release.
        if (frame % 11 != 0)
            m_pFX->Draw();
        if (frame % 7 == 0)
            m_pFX->Draw();
        m_pFX->SetViewMatrix(CMatrix4x4(*model.GetWorldMatrix()));
        m_pFX->ReleaseThread();
    }
    EXPECT_TRUE(m_pFX->StopThread());

    EXPECT_EQ(g_DrawsDuringAPass.load(), 0);
    EXPECT_GT(passes.load(), frames / 2);
    // Slow passes made some frames skip the effects, and the effects were drawn otherwise.
    EXPECT_LT(g_Draws.load(), frames + frames / 7 + 1);
    EXPECT_GT(g_Draws.load(), frames / 2);
    EXPECT_GT(g_DrawnVertices.load(), 0);
}

TEST_F(FxThreadTest, DrawSkipsTheEffectsWhileAPassRunsTooLong)
{
    std::atomic<bool> slow{true};
    m_pFX->SetPassHook(
        [&slow]
        {
            if (slow.exchange(false))
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
        });
    m_pFX->CreateEffect(6, &kOrigin, 10.0f, nullptr, nullptr, nullptr);
    m_pFX->ReleaseThread();
    ASSERT_TRUE(WaitForPass());

    m_pFX->Draw(); // gives up after its wait
    EXPECT_EQ(g_Draws.load(), 0);
    // A frame whose pass is still running does not release another.
    m_pFX->ReleaseThread();
    EXPECT_FALSE(m_pFX->GetThread()->IsDone());

    // Later frames draw what the pass built, once it is done.
    for (int i = 0; i < 20 && g_Draws.load() == 0; ++i)
        m_pFX->Draw();
    EXPECT_GT(g_Draws.load(), 0);
    EXPECT_GT(g_DrawnVertices.load(), 0);
    EXPECT_TRUE(m_pFX->GetThread()->IsDone());
}

TEST_F(FxThreadTest, StopDuringAPassEndsTheThread)
{
    m_pFX->SetPassHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    m_pFX->CreateEffect(41, &kOrigin, 10.0f, nullptr, nullptr, nullptr);
    m_pFX->ReleaseThread();
    ASSERT_TRUE(WaitForPass());

    // The thread wrapper gives up on a thread that does not end in time and leaves it running.
    m_pFX->GetThread()->m_uiStopTimeout = 1000;
    EXPECT_TRUE(m_pFX->StopThread());
    EXPECT_FALSE(m_pFX->IsPassRunning());

    // Afterwards nothing releases it, and drawing and making effects do not wait for it.
    m_pFX->ReleaseThread();
    EXPECT_FALSE(m_pFX->IsPassRunning());
    m_pFX->Draw();
    EXPECT_EQ(g_Draws.load(), 1);
    EXPECT_GE(m_pFX->CreateEffect(6, &kOrigin, 1.0f, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(m_pFX->StopThread());
}
