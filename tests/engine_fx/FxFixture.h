// A fresh effects manager, by default in the synchronous mode (each pass runs on the test's
// thread when it asks), with a fixed random seed, a material registry whose texture loader does
// nothing, the effects switched on and the caches "drawn" by a recorder instead of OpenGL. Also
// a model that stands where a test puts it, for the effects that follow one.
#pragma once

#include "V7R/IModel.h"
#include "batch/VertexCache.h"
#include "fx/FXManager.h"
#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shared/Random.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Obb.h"

#include <gtest/gtest.h>

class CFakeModel : public IModel
{
  public:
    CFakeModel() { m_World.Identity(); }

    void MoveTo(float x, float y, float z)
    {
        m_Position.Set(x, y, z);
        m_World.Translate(x, y, z);
    }

    bool Stub1(int, int) override { return false; }
    void SetPosition(const CVector3D* position) override
    {
        MoveTo(position->x, position->y, position->z);
    }
    CVector3D* GetPosition() override { return &m_Position; }
    CVector3D* GetRotation() override { return &m_Rotation; }
    void Render() override {}
    CObb* GetOBB() override { return nullptr; }
    float GetAnimationStart(const char*) override { return -1.0f; }
    float GetAnimationEnd(const char*) override { return -1.0f; }
    int GetAnimationKeyRate() override { return 30; }
    void Stub33() override {}
    void SetShaderType(int) override {}
    void SetMeshVisible(const char*, bool) override {}
    bool IsMeshVisible(const char*) override { return true; }
    void SetBurningFactor(float) override {}
    float GetBurningFactor() override { return 0.0f; }
    void SetExtraBrightness(float) override {}
    float GetExtraBrightness() override { return 0.0f; }
    void SetEmergencyFactor(float) override {}
    float GetEmergencyFactor() override { return 0.0f; }
    void SetTemporaryMaterial(int, float) override {}
    void SetMeshMaterial(int, const char*, float) override {}
    void SetBoneRotation(const char*, const CVector3D*) override {}
    void ResetBoneRotation(const char*) override {}
    CMatrix4x4* GetBoneMatrix(CMatrix4x4* out, const char*) override { return out; }
    void SetBoneMatrix(const char*, const CMatrix4x4*) override {}
    void SetCullingExempt(bool) override {}
    void SetHighlighted(bool) override {}
    bool CastsShadow() override { return false; }
    void SetCastsShadow(bool) override {}
    CMatrix4x4* GetWorldMatrix() override { return &m_World; }

  private:
    CVector3D m_Position;
    CVector3D m_Rotation;
    CMatrix4x4 m_World;
};

class FxTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        KvoSrand(1234);
        CFXManager::DestroyInstance();
        CMaterialManager::DestroyInstance();
        CMaterialManager::SetTextureLoader(&FakeLoad);
        CMaterialManager::SetArchiveSource(&NoArchives);
        CEngineSettings::GetInstance()->m_bEffects = true;
        CFXManager::SetCacheDrawer(&RecordDraw);
        s_nDrawnQuads = 0;
        m_pFX = CFXManager::GetInstance();
        m_pFX->SetSynchronous(Synchronous());
        m_pFX->CreateParticlePool();
    }

    void TearDown() override
    {
        CFXManager::DestroyInstance();
        CFXManager::SetCacheDrawer(nullptr);
        CMaterialManager::DestroyInstance();
        CMaterialManager::SetTextureLoader(nullptr);
        CMaterialManager::SetArchiveSource(nullptr);
        CEngineSettings::DestroyInstance();
    }

    // Fixtures for the effects thread run it.
    virtual bool Synchronous() const { return true; }

    // Quads in the caches right now.
    int QuadsInCaches() const
    {
        int quads = 0;
        for (int i = 0; i < CFXManager::MAX_CACHES; ++i)
            quads += m_pFX->GetCache(i)->GetIndexCount() / 6;
        return quads;
    }

    static bool FakeLoad(const char*, GLuint* texture)
    {
        *texture = 1;
        return true;
    }
    static CFilePacker* NoArchives() { return nullptr; }
    static void RecordDraw(CVertexCache* const* caches, int count)
    {
        for (int i = 0; i < count; ++i)
            s_nDrawnQuads += caches[i]->GetIndexCount() / 6;
    }

    static inline int s_nDrawnQuads = 0;
    CFXManager* m_pFX = nullptr;
};
