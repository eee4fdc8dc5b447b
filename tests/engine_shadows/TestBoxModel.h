/*
 * CTestBoxModel: a model object for the shadow tests: an axis-aligned box in world space that
 * draws itself with immediate-mode geometry, its depth for the shadow passes with the
 * fixed-function pipeline and its lit picture with the default lit program through the
 * shader manager's lighting callbacks (so the shadow maps are bound as for any model). It
 * counts its depth draws; the frustum and cast-shadow answers are settable.
 *
 * CShadowTestScene: a box over a wide flat box, one directional light along the built-in
 * light direction, a camera looking down at them at 45 degrees.
 */
#pragma once

#include "StubModel.h"

#include "V7R/IRenderDevice.h"
#include "lights/LightManager.h"
#include "materials/MaterialManager.h"
#include "shaders/ShaderManager.h"
#include "shadows/ShadowManager.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Obb.h"
#include "shared/maths/Vector3D.h"

#include <GL/glew.h>

class CTestBoxModel : public CStubModel
{
  public:
    CTestBoxModel(const CVector3D& centre, const CVector3D& halfSize)
        : m_Centre(centre), m_HalfSize(halfSize)
    {
        m_World.Identity();
    }

    // The box's six faces with outward normals, as immediate-mode quads.
    void DrawFaces() const
    {
        const float x0 = m_Centre.x - m_HalfSize.x, x1 = m_Centre.x + m_HalfSize.x;
        const float y0 = m_Centre.y - m_HalfSize.y, y1 = m_Centre.y + m_HalfSize.y;
        const float z0 = m_Centre.z - m_HalfSize.z, z1 = m_Centre.z + m_HalfSize.z;
        glBegin(GL_QUADS);
        glNormal3f(0, 1, 0);
        glVertex3f(x0, y1, z0), glVertex3f(x1, y1, z0), glVertex3f(x1, y1, z1),
            glVertex3f(x0, y1, z1);
        glNormal3f(0, -1, 0);
        glVertex3f(x0, y0, z0), glVertex3f(x0, y0, z1), glVertex3f(x1, y0, z1),
            glVertex3f(x1, y0, z0);
        glNormal3f(1, 0, 0);
        glVertex3f(x1, y0, z0), glVertex3f(x1, y0, z1), glVertex3f(x1, y1, z1),
            glVertex3f(x1, y1, z0);
        glNormal3f(-1, 0, 0);
        glVertex3f(x0, y0, z0), glVertex3f(x0, y1, z0), glVertex3f(x0, y1, z1),
            glVertex3f(x0, y0, z1);
        glNormal3f(0, 0, 1);
        glVertex3f(x0, y0, z1), glVertex3f(x0, y1, z1), glVertex3f(x1, y1, z1),
            glVertex3f(x1, y0, z1);
        glNormal3f(0, 0, -1);
        glVertex3f(x0, y0, z0), glVertex3f(x1, y0, z0), glVertex3f(x1, y1, z0),
            glVertex3f(x0, y1, z0);
        glEnd();
    }

    // The lit picture with the default lit program, which samples the shadow maps.
    void DrawLit()
    {
        // OpenGL's default material, whatever the models drawn before left; the material
        // manager is told its colour set is no longer in place.
        const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
        const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
        CMaterialManager::GetInstance()->ForgetAppliedState();
        CShaderManager* shaders = CShaderManager::GetInstance();
        shaders->UseProgram(30);
        shaders->SetLightingUniforms(nullptr);
        shaders->SetUniformMatrix4(30, "modelMatrix", m_World.m, 1);
        glDisable(GL_CULL_FACE);
        DrawFaces();
        glEnable(GL_CULL_FACE);
        shaders->UseProgram(0);
    }

    void RenderShadowDepth(bool force) override
    {
        ++m_nDepthDraws;
        m_bLastDepthForced = force;
        CShaderManager::GetInstance()->UseProgram(0);
        glDisable(GL_CULL_FACE);
        DrawFaces();
        glEnable(GL_CULL_FACE);
    }
    bool IsInFrustum() override { return m_bInFrustum; }
    bool IsCullingExempt() override { return m_bCullingExempt; }
    bool CastsShadow() override { return m_bCastsShadow; }
    void SetCastsShadow(bool casts) override { m_bCastsShadow = casts; }
    void SetCullingExempt(bool exempt) override { m_bCullingExempt = exempt; }

    // Its place, box and world; the rest of the model interface answers nothing.
    void SetPosition(const CVector3D* position) override { m_Centre = *position; }
    CVector3D* GetPosition() override { return &m_Centre; }
    CVector3D* GetRotation() override { return &m_Rotation; }
    CObb* GetOBB() override { return &m_Box; }
    CMatrix4x4* GetWorldMatrix() override { return &m_World; }

    CVector3D m_Centre;
    CVector3D m_HalfSize;
    CVector3D m_Rotation;
    CMatrix4x4 m_World;
    CObb m_Box;
    bool m_bInFrustum = true;
    bool m_bCullingExempt = false;
    bool m_bCastsShadow = true;
    int m_nDepthDraws = 0;
    bool m_bLastDepthForced = false;
};

// A box floating over a wide flat box (the floor, top face at y = 0), lit along the light
// direction the shadow passes use when no frustum is fixed.
struct CShadowTestScene
{
    CTestBoxModel floor{CVector3D(0.0f, -5.0f, 0.0f), CVector3D(400.0f, 5.0f, 400.0f)};
    CTestBoxModel cube{CVector3D(0.0f, 150.0f, 0.0f), CVector3D(50.0f, 50.0f, 50.0f)};

    // Where the light comes from (the built-in light direction) and the camera that looks at
    // the floor from the side away from the shadow, so the cube hides none of it.
    static CVector3D LightDirection()
    {
        CVector3D direction(0.125f, -0.5f, 0.25f);
        direction.Normalize();
        return direction;
    }
    // A point of the floor the cube shades along the light, and one in full light.
    static CVector3D ShadedPoint() { return CVector3D(37.5f, 0.0f, 75.0f); }
    static CVector3D LitPoint() { return CVector3D(-200.0f, 0.0f, 200.0f); }

    // Places the camera, the light and the cube on the dynamic caster list.
    void SetUp(IRenderDevice* device, IFreeCamera* camera)
    {
        const CVector3D position(0.0f, 800.0f, 800.0f);
        CVector3D direction(0.0f, -1.0f, -1.0f);
        direction.Normalize();
        camera->SetPosition(&position);
        camera->SetDirection(&direction);
        const CVector3D light = LightDirection();
        const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        CLightManager::GetInstance()->AddLight(&light, ambient, diffuse);
        CShadowManager::GetInstance()->AddDynamicCaster(&cube);
    }

    void TearDown()
    {
        CShadowManager::GetInstance()->RemoveDynamicCaster(&cube);
        CShadowManager::GetInstance()->RemoveStaticCaster(&cube);
    }

    // The game's part of a frame: the floor and the cube, lit.
    void Draw()
    {
        floor.DrawLit();
        cube.DrawLit();
    }
};
