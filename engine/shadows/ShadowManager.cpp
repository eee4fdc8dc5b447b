// CShadowManager: the shadow maps seen from the first light: the dynamic and static caster lists,
// their depth targets, the light camera and the shadow sphere.
#include "shadows/ShadowManager.h"

#include "V7R/IModel.h"
#include "cameras/FlatCamera.h"
#include "device/V7REngineOGL.h"
#include "scene/SceneRegistry.h"
#include "settings/EngineSettings.h"
#include "shared/Timer.h"
#include "skins/SkinManager.h"
#include "targets/FrameBufferManager.h"
#include "view/ShadowProjector.h"
#include "state/GLState.h"

#include <GL/glew.h>

namespace
{

// The depth range of both passes; the frame sets its own planes again afterwards.
constexpr float SHADOW_NEAR = 1000.0f;
constexpr float SHADOW_FAR = 20000.0f;

// The depth texture of a target, 0 when there is none.
GLuint DepthTextureOf(int target)
{
    if (target == CShadowManager::NO_TARGET || !CFrameBufferManager::HasInstance())
        return 0;
    const STFrameBuffer* entry = CFrameBufferManager::GetInstance()->GetTarget(target);
    return entry ? entry->depthTexture : 0;
}

void BindDepthMap(GLuint texture)
{
    CGLState::GetInstance().BindTexture(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    CGLState::GetInstance().SetTexturing(false);
}

// The location of a uniform of the program in use; -1 when there is none.
GLint CurrentLocation(const char* name)
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program != 0 ? glGetUniformLocation(static_cast<GLuint>(program), name) : -1;
}

// Points a sampler of the program in use at a unit (a program without it ignores it).
void SetSampler(const char* name, int unit)
{
    const GLint location = CurrentLocation(name);
    if (location >= 0)
        glUniform1i(location, unit);
}

} // namespace

CShadowManager::CShadowManager()
{
    m_LightProjection.Identity();
    m_LightView.Identity();
    m_StaticLightProjection.Identity();
    m_StaticLightView.Identity();
}

CShadowManager::~CShadowManager()
{
    // Never make a device or a registry here: the shutdown may already be past them.
    const bool deviceAlive = CV7REngineOGL::HasInstance();
    if (m_pLightCamera &&
        !(deviceAlive && CV7REngineOGL::GetInstance()->GetActiveCamera() == m_pLightCamera))
        delete m_pLightCamera;
    m_pLightCamera = nullptr;
    // The sphere belongs to the scene registry's lists; once the registry is gone, so is it.
    if (m_pShadowSphere && deviceAlive && CSceneRegistry::HasInstance())
        CV7REngineOGL::GetInstance()->DeleteModel(m_pShadowSphere);
    m_pShadowSphere = nullptr;
}

void CShadowManager::AddUnique(CKvoVector<IModel*>& list, IModel* model)
{
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        if (list.At(i) == model)
            return;
    list.At(list.GetCount()) = model;
}

void CShadowManager::RemoveFirst(CKvoVector<IModel*>& list, IModel* model)
{
    const unsigned int count = list.GetCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        if (list.At(i) != model)
            continue;
        for (unsigned int k = i + 1; k < count; ++k)
        {
            IModel* next = list.At(k);
            list.At(k - 1) = next;
        }
        list.SetSize(count - 1);
        return;
    }
}

void CShadowManager::AddDynamicCaster(IModel* model)
{
    AddUnique(m_DynamicCasters, model);
}

void CShadowManager::AddStaticCaster(IModel* model)
{
    AddUnique(m_StaticCasters, model);
}

void CShadowManager::RemoveDynamicCaster(IModel* model)
{
    RemoveFirst(m_DynamicCasters, model);
}

void CShadowManager::RemoveStaticCaster(IModel* model)
{
    RemoveFirst(m_StaticCasters, model);
}

IModel* CShadowManager::GetDynamicCaster(unsigned int index)
{
    return index < GetDynamicCasterCount() ? m_DynamicCasters.At(index) : nullptr;
}

IModel* CShadowManager::GetStaticCaster(unsigned int index)
{
    return index < GetStaticCasterCount() ? m_StaticCasters.At(index) : nullptr;
}

void CShadowManager::CreateShadowMap()
{
    if (m_nShadowMapTarget != NO_TARGET)
        return;
    m_nShadowMapTarget = CFrameBufferManager::GetInstance()->CreateTarget(
        "ShadowMap", SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, true);
    if (m_nShadowMapTarget == NO_TARGET)
        return;
    m_pLightCamera = new CFlatCamera;
    m_pLightCamera->Update(1.0f);
    const CVector3D origin(0.0f, 0.0f, 0.0f);
    m_pShadowSphere =
        CV7REngineOGL::GetInstance()->CreateModel("models/sphere/sphere.cds", &origin, &origin);
    if (m_pShadowSphere)
        m_pShadowSphere->SetVisible(false);
}

void CShadowManager::CreateStaticShadowMap()
{
    if (m_nStaticShadowMapTarget != NO_TARGET)
        return;
    m_nStaticShadowMapTarget = CFrameBufferManager::GetInstance()->CreateTarget(
        "StaticShadowMap", SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, true);
}

void CShadowManager::AdvanceRestrictTime(float frameTime)
{
    m_fRestrictTime -= frameTime;
    if (m_fRestrictTime < 0.0f)
        m_fRestrictTime = 0.0f;
}

void CShadowManager::DrawCasters(CKvoVector<IModel*>& casters, bool restrict)
{
    if (CV7REngineOGL::GetInstance()->GetStaticShadowsAlwaysUpdate())
    {
        if (m_pShadowSphere)
            m_pShadowSphere->RenderShadowDepth(true);
        return;
    }
    for (unsigned int i = 0; i < casters.GetCount(); ++i)
    {
        IModel* model = casters.At(i);
        if (restrict && m_fRestrictTime > 0.0f && !model->CastsShadow())
            continue;
        if (model->IsInFrustum() || model->IsCullingExempt())
            model->RenderShadowDepth(false);
    }
}

void CShadowManager::DrawDynamicCasters()
{
    DrawCasters(m_DynamicCasters, true);
}

void CShadowManager::DrawStaticCasters()
{
    DrawCasters(m_StaticCasters, false);
}

void CShadowManager::RenderPass(int target, bool forceLightSetup, bool staticPass)
{
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    CFrameBufferManager* targets = CFrameBufferManager::GetInstance();
    device->SetClipPlanes(SHADOW_NEAR, SHADOW_FAR);
    targets->BeginPass(target, m_pLightCamera, true, forceLightSetup);

    CViewProjection& view = device->GetViewProjection();
    (staticPass ? m_StaticLightProjection : m_LightProjection) = view.GetModeProjection();
    (staticPass ? m_StaticLightView : m_LightView) = *view.GetViewMatrix();

    glPolygonOffset(4.0f, 4.0f);
    if (staticPass)
        DrawStaticCasters();
    else
        DrawDynamicCasters();
    targets->EndPass(target);
}

void CShadowManager::RenderShadowMap()
{
    AdvanceRestrictTime(CTimer::GetInstance().m_fDelta.load());
    if (m_nShadowMapTarget == NO_TARGET)
        return;
    RenderPass(m_nShadowMapTarget, false, false);
}

void CShadowManager::RenderStaticShadowMap()
{
    if (m_nStaticShadowMapTarget == NO_TARGET || m_pLightCamera == nullptr)
        return;
    RenderPass(m_nStaticShadowMapTarget, true, true);
}

void CShadowManager::LoadShadowMatrix(const CMatrix4x4& projection, const CMatrix4x4& view,
                                      const CMatrix4x4* model)
{
    LoadShadowTextureMatrix(projection, model ? *model * view : view);
}

bool CShadowManager::BindShadowMaps(int* unit, const CMatrix4x4* model)
{
    const GLuint dynamicMap = DepthTextureOf(m_nShadowMapTarget);
    if (dynamicMap == 0 || unit == nullptr || !glActiveTexture)
        return false;

    // The programs read the dynamic map's matrix from the texture matrix of the unit active
    // at entry and the static map's from the next one.
    GLint entry = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &entry);
    LoadShadowMatrix(m_LightProjection, m_LightView, model);
    CGLState::GetInstance().SetActiveTexture(*unit);
    BindDepthMap(dynamicMap);
    SetSampler("ShadowMapS", *unit);

    // The static map has its own light, which may differ from the dynamic map's (a fixed
    // frustum serves the dynamic pass only). Without a static map the dynamic one stands in,
    // so that the programs read two maps of the right light in every case.
    const GLuint staticMap = DepthTextureOf(m_nStaticShadowMapTarget);
    CGLState::GetInstance().SetActiveTexture(static_cast<int>(entry - GL_TEXTURE0) + 1);
    if (staticMap != 0)
        LoadShadowMatrix(m_StaticLightProjection, m_StaticLightView, model);
    else
        LoadShadowMatrix(m_LightProjection, m_LightView, model);
    *unit = *unit + 1;
    CGLState::GetInstance().SetActiveTexture(*unit);
    BindDepthMap(staticMap != 0 ? staticMap : dynamicMap);
    SetSampler("StaticShadowMapS", *unit);

    // The map's own side: the programs step by its texels.
    const STFrameBuffer* map = CFrameBufferManager::GetInstance()->GetTarget(m_nShadowMapTarget);
    const GLint resolution = CurrentLocation("ShadowMapRes");
    if (resolution >= 0)
        glUniform1f(resolution, map ? static_cast<float>(map->width) : 0.0f);
    return true;
}

bool CShadowManager::GetShadowFrustum(float* size, CVector3D* direction, CVector3D* centre) const
{
    if (!m_bFixedFrustum)
        return false;
    if (size)
        *size = m_fFrustumSize;
    if (direction)
        *direction = m_FrustumDirection;
    if (centre)
        *centre = m_FrustumCentre;
    return true;
}

void CShadowManager::SetShadowFrustum(float size, const CVector3D* direction,
                                      const CVector3D* centre)
{
    m_fFrustumSize = size;
    if (direction)
        m_FrustumDirection = *direction;
    if (centre)
        m_FrustumCentre = *centre;
    m_bFixedFrustum = true;
}

void CShadowManager::ResizeShadowMaps()
{
    // The screen-size resize made the depth-only maps a screen-sized square; a depth-only
    // target's side is trunc(W x f + f x H), so with the reduced-target scale f of 0.5 a
    // "screen" of the map's own side in both directions gives the map its size back.
    CFrameBufferManager* targets = CFrameBufferManager::GetInstance();
    for (int target : {m_nShadowMapTarget, m_nStaticShadowMapTarget})
        if (target != NO_TARGET)
            targets->ResizeTarget(target, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
}
