// CShadowProjector: the variance-shadow-map state and the binding of its map for a program.
#include "view/ShadowProjector.h"

#include "V7R/IFreeCamera.h"
#include "device/V7REngineOGL.h"
#include "state/GLState.h"

#include <GL/glew.h>

namespace
{

// The colour texture of a render target; 0 while no variance target exists (nothing makes
// one), so that nothing reads a target that is not there.
GLuint GetTargetTexture(int target)
{
    return 0;
}

} // namespace

CShadowProjector::CShadowProjector()
    : m_fMaxVariance(1e-6f), m_nShadowTarget(NO_TARGET), m_nSecondTarget(NO_TARGET),
      m_pLightCamera(nullptr), m_bBlurHorizontal(false)
{
    m_LightProjection.Identity();
    m_LightView.Identity();
}

CShadowProjector::~CShadowProjector()
{
    // Never make a device here: the shutdown may already be past it.
    const bool active = CV7REngineOGL::HasInstance() &&
                        CV7REngineOGL::GetInstance()->GetActiveCamera() == m_pLightCamera;
    if (m_pLightCamera && !active)
        delete m_pLightCamera;
    m_pLightCamera = nullptr;
}

void LoadShadowTextureMatrix(const CMatrix4x4& projection, const CMatrix4x4& modelView)
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.5f);
    glScalef(0.5f, 0.5f, 0.5f);
    glMultMatrixf(projection.m);
    glMultMatrixf(modelView.m);
    glMatrixMode(GL_MODELVIEW);
}

void CShadowProjector::BindShadowMap(int unit, const CMatrix4x4* model)
{
    // The multitexture and program entry points exist only once GLEW has started on a context.
    if (!glActiveTexture)
        return;
    CGLState::GetInstance().SetActiveTexture(unit);
    const GLuint texture = m_nShadowTarget != NO_TARGET ? GetTargetTexture(m_nShadowTarget) : 0;
    if (texture != 0)
    {
        CGLState::GetInstance().BindTexture(texture);
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        if (program != 0)
            glUniform1i(glGetUniformLocation(static_cast<GLuint>(program), "ShadowMap"), unit);
    }

    LoadShadowTextureMatrix(m_LightProjection, model ? *model * m_LightView : m_LightView);
    CGLState::GetInstance().SetActiveTexture(0);
}
