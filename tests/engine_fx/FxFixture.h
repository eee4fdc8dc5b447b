// A fresh effects manager, by default in the synchronous mode (each pass runs on the test's
// thread when it asks), with a fixed random seed, a material registry whose texture loader does
// nothing, the effects switched on and the caches "drawn" by a recorder instead of OpenGL. Also
// a model that stands where a test puts it, for the effects that follow one.
#pragma once

#include "StubModel.h"

#include "batch/VertexCache.h"
#include "fx/FXManager.h"
#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shared/Random.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Obb.h"

#include <gtest/gtest.h>

class CFakeModel : public CStubModel
{
  public:
    CFakeModel() { m_World.Identity(); }

    void MoveTo(float x, float y, float z)
    {
        m_Position.Set(x, y, z);
        m_World.Translate(x, y, z);
    }

    void SetPosition(const CVector3D* position) override
    {
        MoveTo(position->x, position->y, position->z);
    }
    CVector3D* GetPosition() override { return &m_Position; }
    CVector3D* GetRotation() override { return &m_Rotation; }
    CObb* GetOBB() override { return nullptr; }
    void SetCullingExempt(bool) override {}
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
