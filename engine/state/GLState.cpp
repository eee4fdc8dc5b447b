// CGLState: the shared record of blend, culling, program, colour material and texture units.
#include "state/GLState.h"

// One record for all callers, made on the first call. A setter that changes recorded state clears
// m_nLook, so a look remembered elsewhere no longer matches and the skin is applied in full.
CGLState& CGLState::GetInstance()
{
    static CGLState s_State;
    return s_State;
}

// The unknown values must match no real request, so that the next setter call reaches OpenGL
// whatever it asks for.
void CGLState::Reset()
{
    m_nBlend = UNKNOWN;
    m_nBlendSource = UNKNOWN_NAME;
    m_nBlendDestination = UNKNOWN_NAME;
    m_nCulling = UNKNOWN;
    m_nColourMaterial = UNKNOWN;
    m_nMaterialColours = UNKNOWN;
    m_nActiveUnit = UNKNOWN;
    for (GLuint& bound : m_Bound)
        bound = UNKNOWN_NAME;
    for (int& texturing : m_Texturing)
        texturing = UNKNOWN;
    m_nLook = LOOK_NONE;
}

void CGLState::SetBlend(bool on)
{
    if (m_nBlend == static_cast<int>(on))
        return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    m_nBlend = on;
    m_nLook = LOOK_NONE;
}

void CGLState::SetBlendFunc(GLenum source, GLenum destination)
{
    if (source == m_nBlendSource && destination == m_nBlendDestination)
        return;
    glBlendFunc(source, destination);
    m_nBlendSource = source;
    m_nBlendDestination = destination;
    m_nLook = LOOK_NONE;
}

// A mode other than the two named ones turns culling off. The face is set on each change, since
// enabling alone would keep the previous face.
void CGLState::SetCulling(int mode)
{
    if (mode == m_nCulling)
        return;
    if (mode == GL_CULLING_FRONT || mode == GL_CULLING_BACK)
    {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == GL_CULLING_FRONT ? GL_FRONT : GL_BACK);
    }
    else
        glDisable(GL_CULL_FACE);
    m_nCulling = mode;
    m_nLook = LOOK_NONE;
}

// Both id and handle must match, so an id whose program was rebuilt under a new handle is selected
// again. True tells the caller that the program was switched.
bool CGLState::UseProgram(int id, GLuint program)
{
    if (id == m_nProgram && program == m_nProgramHandle)
        return false;
    ForceProgram(id, program);
    return true;
}

// Selects without comparing, and clears the look even when the program is the same.
void CGLState::ForceProgram(int id, GLuint program)
{
    // Without GLEW started (headless tests) there is no program to select.
    if (glUseProgram)
        glUseProgram(program);
    m_nProgram = id;
    m_nProgramHandle = program;
    m_nLook = LOOK_NONE;
}

// Turning it off leaves the material key unknown, so the next SetMaterialColours sends its values
// again.
void CGLState::SetColourMaterial(bool on)
{
    if (m_nColourMaterial == static_cast<int>(on))
        return;
    if (on)
        glEnable(GL_COLOR_MATERIAL);
    else
        glDisable(GL_COLOR_MATERIAL);
    m_nColourMaterial = on;
    m_nLook = LOOK_NONE;
    // From here every glColor writes the material colours.
    if (on)
        m_nMaterialColours = UNKNOWN;
}

// Only the key is compared, not the colours, so one key must stand for the same values as long as
// it is recorded.
void CGLState::SetMaterialColours(long key, const float* ambient, const float* diffuse,
                                  const float* specular, const float* emission, float shininess)
{
    if (key == m_nMaterialColours)
        return;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    m_nMaterialColours = key;
    m_nLook = LOOK_NONE;
}

// Units count from zero. Later BindTexture and SetTexturing calls are recorded under this unit.
void CGLState::SetActiveTexture(int unit)
{
    if (glActiveTexture)
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    m_nActiveUnit = unit;
}

// The bind is issued every time; the record only decides whether the look survives. Binding the
// texture already recorded for the unit keeps it.
void CGLState::BindTexture(GLuint texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    const int unit = m_nActiveUnit;
    // With no known unit there is no slot to compare or store in, so the look is given up.
    if (unit < 0 || unit >= TEXTURE_UNITS)
    {
        m_nLook = LOOK_NONE;
        return;
    }
    if (m_Bound[unit] != texture)
        m_nLook = LOOK_NONE;
    m_Bound[unit] = texture;
}

// Texturing is switched per unit in OpenGL, hence one recorded value for each unit.
void CGLState::SetTexturing(bool on)
{
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    const int unit = m_nActiveUnit;
    if (unit < 0 || unit >= TEXTURE_UNITS)
    {
        m_nLook = LOOK_NONE;
        return;
    }
    if (m_Texturing[unit] != static_cast<int>(on))
        m_nLook = LOOK_NONE;
    m_Texturing[unit] = on;
}
