/*
 * A fake device whose models record the animations loaded into them: what a game class
 * registers, for the content lints to check against the built archive.
 */
#pragma once

#include "FakeRenderDevice.h"
#include "StubModel.h"

#include <memory>
#include <string>
#include <vector>

class CRecordingModel : public CStubModel
{
  public:
    CRecordingModel() { m_World.Identity(); }
    int LoadAnimation(const char* name) override
    {
        animations.push_back(name);
        return 1;
    }
    void SetPosition(const CVector3D* position) override { m_Position = *position; }
    CVector3D* GetPosition() override { return &m_Position; }
    CVector3D* GetRotation() override { return &m_Rotation; }
    CObb* GetOBB() override { return nullptr; }
    void SetCullingExempt(bool) override {}
    bool CastsShadow() override { return false; }
    void SetCastsShadow(bool) override {}
    CMatrix4x4* GetWorldMatrix() override { return &m_World; }

    std::vector<std::string> animations;

  private:
    CVector3D m_Position, m_Rotation;
    CMatrix4x4 m_World;
};

class CRecordingDevice : public CFakeRenderDevice
{
  public:
    IModel* CreateModel(const char* file, const CVector3D*, const CVector3D*) override
    {
        files.push_back(file);
        models.push_back(std::make_unique<CRecordingModel>());
        return models.back().get();
    }
    std::vector<std::string> files;
    std::vector<std::unique_ptr<CRecordingModel>> models;
};
