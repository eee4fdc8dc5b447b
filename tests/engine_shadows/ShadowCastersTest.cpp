// The shadow manager's caster lists and what its passes draw of them, without a display: no
// duplicates, ordered removal, the caster restriction counted down on the engine's clock, and
// the sphere standing in for every caster while static shadows are redrawn every frame.
#include "TestBoxModel.h"

#include "device/V7REngineOGL.h"
#include "shadows/ShadowManager.h"
#include "shared/Timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ShadowCasters : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_pShadows = CShadowManager::GetInstance();
        m_pDevice = CV7REngineOGL::GetInstance();
        m_fSavedDelta = CTimer::GetInstance().m_fDelta.load();
    }
    void TearDown() override
    {
        CTimer::GetInstance().m_fDelta = m_fSavedDelta;
        CShadowManager::DestroyInstance();
        CV7REngineOGL::DestroyInstance();
    }

    std::vector<IModel*> Dynamic()
    {
        std::vector<IModel*> out;
        for (unsigned int i = 0; i < m_pShadows->GetDynamicCasterCount(); ++i)
            out.push_back(m_pShadows->GetDynamicCaster(i));
        return out;
    }

    CTestBoxModel MakeBox() { return CTestBoxModel(CVector3D(), CVector3D(1.0f, 1.0f, 1.0f)); }

    CShadowManager* m_pShadows = nullptr;
    CV7REngineOGL* m_pDevice = nullptr;
    float m_fSavedDelta = 0.0f;
};

} // namespace

TEST_F(ShadowCasters, ListsHoldEachModelOnceAndKeepTheirOrderOnRemoval)
{
    CTestBoxModel a = MakeBox(), b = MakeBox(), c = MakeBox(), absent = MakeBox();
    for (IModel* model : {(IModel*)&a, (IModel*)&b, (IModel*)&a, (IModel*)&c, (IModel*)&b})
        m_pShadows->AddDynamicCaster(model);
    EXPECT_EQ(Dynamic(), (std::vector<IModel*>{&a, &b, &c}));

    m_pShadows->RemoveDynamicCaster(&absent);
    EXPECT_EQ(Dynamic(), (std::vector<IModel*>{&a, &b, &c}));
    m_pShadows->RemoveDynamicCaster(&a);
    EXPECT_EQ(Dynamic(), (std::vector<IModel*>{&b, &c}));

    // The static list is its own.
    EXPECT_EQ(m_pShadows->GetStaticCasterCount(), 0u);
    m_pShadows->AddStaticCaster(&c);
    m_pShadows->AddStaticCaster(&c);
    m_pShadows->RemoveStaticCaster(&b);
    EXPECT_EQ(m_pShadows->GetStaticCasterCount(), 1u);
    m_pShadows->RemoveStaticCaster(&c);
    EXPECT_EQ(m_pShadows->GetStaticCasterCount(), 0u);
    EXPECT_EQ(Dynamic(), (std::vector<IModel*>{&b, &c}));

    // The lists grow past the room they start with.
    std::vector<CTestBoxModel> many(600, MakeBox());
    for (CTestBoxModel& model : many)
        m_pShadows->AddDynamicCaster(&model);
    EXPECT_EQ(m_pShadows->GetDynamicCasterCount(), 602u);
    EXPECT_EQ(m_pShadows->GetDynamicCaster(601), &many.back());
}

TEST_F(ShadowCasters, RestrictionDrawsOnlyShadowCastingModelsForItsSeconds)
{
    CTestBoxModel caster = MakeBox(), other = MakeBox(), outside = MakeBox(), exempt = MakeBox();
    other.m_bCastsShadow = false;
    outside.m_bInFrustum = false;
    exempt.m_bInFrustum = false;
    exempt.m_bCullingExempt = true;
    for (IModel* model : {(IModel*)&caster, (IModel*)&other, (IModel*)&outside, (IModel*)&exempt})
        m_pShadows->AddDynamicCaster(model);

    // The engine's clock says half a second per frame; the pass counts the restriction down
    // by it before drawing (without a target it only counts).
    CTimer::GetInstance().m_fDelta = 0.5f;
    m_pDevice->RestrictShadowCasters(2.0f);
    struct STFrame
    {
        float remainingAfter;
        int casterDraws, otherDraws;
    };
    const STFrame frames[] = {{1.5f, 1, 0}, {1.0f, 2, 0}, {0.5f, 3, 0}, {0.0f, 4, 1}, {0.0f, 5, 2}};
    for (const STFrame& frame : frames)
    {
        m_pShadows->RenderShadowMap();
        m_pShadows->DrawDynamicCasters();
        EXPECT_FLOAT_EQ(m_pShadows->GetRestrictTime(), frame.remainingAfter);
        EXPECT_EQ(caster.m_nDepthDraws, frame.casterDraws);
        EXPECT_EQ(other.m_nDepthDraws, frame.otherDraws);
    }
    // Out of the light's view only models exempt from culling draw; none is forced.
    EXPECT_EQ(outside.m_nDepthDraws, 0);
    EXPECT_EQ(exempt.m_nDepthDraws, 5);
    EXPECT_FALSE(caster.m_bLastDepthForced);

    // The static pass ignores the restriction.
    m_pShadows->AddStaticCaster(&other);
    m_pDevice->RestrictShadowCasters(2.0f);
    m_pShadows->DrawStaticCasters();
    EXPECT_EQ(other.m_nDepthDraws, 3);
}

TEST_F(ShadowCasters, WhileStaticShadowsAlwaysUpdateNoListedModelDraws)
{
    CTestBoxModel caster = MakeBox();
    m_pShadows->AddDynamicCaster(&caster);
    m_pShadows->AddStaticCaster(&caster);
    m_pDevice->SetStaticShadowsAlwaysUpdate(true);
    m_pShadows->DrawDynamicCasters();
    m_pShadows->DrawStaticCasters();
    EXPECT_EQ(caster.m_nDepthDraws, 0);
    // The sphere comes with the first shadow map; before it nothing is drawn.
    EXPECT_EQ(m_pDevice->GetShadowSphere(), nullptr);

    m_pDevice->SetStaticShadowsAlwaysUpdate(false);
    m_pShadows->DrawDynamicCasters();
    EXPECT_EQ(caster.m_nDepthDraws, 1);
}
