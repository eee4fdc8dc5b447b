// CFogOfWar: the fog-of-war uniforms and texture of a program.
#include "view/FogOfWar.h"

#include "settings/EngineSettings.h"
#include "state/GLState.h"

#include <GL/glew.h>

CFogOfWar::CFogOfWar()
    : m_fWorldScale(0.0f), m_fFogResolution(0.0f), m_TextureName(), m_nTexture(0), m_nReserved(0)
{
}

CFogOfWar::~CFogOfWar() = default;

void CFogOfWar::Apply(int unit)
{
    // The multitexture and program entry points exist only once GLEW has started on a context.
    if (!glActiveTexture)
        return;
    CGLState::GetInstance().SetActiveTexture(unit);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    CGLState::GetInstance().BindTexture(static_cast<GLuint>(m_nTexture));

    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (current == 0)
        return;
    const GLuint program = static_cast<GLuint>(current);
    const bool fogOn = CEngineSettings::GetInstance()->m_bFogOfWar;
    glUniform1i(glGetUniformLocation(program, "FogOfWar"), unit);
    glUniform1f(glGetUniformLocation(program, "fogOn"), fogOn ? 1.0f : 0.0f);
    glUniform1f(glGetUniformLocation(program, "FogResolution"), m_fFogResolution);
    glUniform1f(glGetUniformLocation(program, "WorldScale"), m_fWorldScale);
}
