/*
 * CGLState: the one record of the OpenGL state that the draw paths share: blending (the switch
 * and the pair), face culling, the program in use, the colour-material switch and the
 * fixed-function material colours, the active texture unit and the texture bound on each unit.
 * The material, skin and shader managers, the text overlay, the mesh draws and the batch drawer
 * all set that state through it: what one path changed, the next one sees, and a call that
 * repeats what OpenGL already holds is skipped.
 *
 * The look is the material or skin whose whole state was given last. Any change of the state
 * recorded here clears it, so applying a look again is skipped only while nothing has changed
 * since it was applied. Uniforms are per program: a look's uniforms stay in place while the
 * look holds.
 *
 * Texture binds, texturing switches and unit switches are always issued (names freed and made again
 * come back, and the driver skips a bind that repeats); they are recorded so that a new bind clears
 * the look.
 *
 * One per process, for the device's one context; the device's start-up resets it. Code that
 * changes this state with raw OpenGL calls (tests, tools) calls Reset afterwards. Main thread
 * only.
 */
#pragma once

#include <GL/glew.h>

// Face culling, with the values of the materials' MATERIAL_CULL_* modes; any other mode is off.
enum EGLCulling
{
    GL_CULLING_FRONT = 0,
    GL_CULLING_BACK = 1,
    GL_CULLING_NONE = 2,
};

class CGLState
{
  public:
    static CGLState& GetInstance();

    // Everything unknown but the program: the next call of each kind is issued. The program is
    // the shader manager's to select when it builds or releases its programs.
    void Reset();

    void SetBlend(bool on);
    void SetBlendFunc(GLenum source, GLenum destination);
    void SetCulling(int mode);
    // Selects the program of an id (the shader manager's numbering); false, with nothing
    // issued, when that id is in use already with that program.
    bool UseProgram(int id, GLuint program);
    // Selects it whatever the record holds (a new context, programs built or released).
    void ForceProgram(int id, GLuint program);
    void SetColourMaterial(bool on);
    // The fixed-function material colours (ambient, diffuse, specular, emission as RGBA, then
    // the shininess) of the colour set named by key; nothing when that set is in place.
    void SetMaterialColours(long key, const float* ambient, const float* diffuse,
                            const float* specular, const float* emission, float shininess);
    void SetActiveTexture(int unit);
    // Binds on the active unit.
    void BindTexture(GLuint texture);
    // GL_TEXTURE_2D on the active unit (issued every time, as binds are).
    void SetTexturing(bool on);
    // Binds on the unit, which stays active.
    void BindTexture(int unit, GLuint texture)
    {
        SetActiveTexture(unit);
        BindTexture(texture);
    }

    // The keys of the two kinds of colour set.
    static long MaterialColoursKey(int colourSet) { return 2L * colourSet; }
    static long SkinColoursKey(int colourSet) { return 2L * colourSet + 1; }

    // The look: LOOK_NONE, or a value made by MaterialLook or SkinLook.
    static constexpr long LOOK_NONE = -1;
    static long MaterialLook(int material) { return 2L * material; }
    static long SkinLook(int skin, int program) { return 2L * (skin * 64L + program) + 1; }
    long GetLook() const { return m_nLook; }
    void SetLook(long look) { m_nLook = look; }
    void ClearLook() { m_nLook = LOOK_NONE; }

    int GetProgram() const { return m_nProgram; }
    GLuint GetProgramHandle() const { return m_nProgramHandle; }
    int GetCulling() const { return m_nCulling; }
    int GetActiveTexture() const { return m_nActiveUnit; }
    GLuint GetBoundTexture(int unit) const
    {
        return unit >= 0 && unit < TEXTURE_UNITS ? m_Bound[unit] : 0;
    }

    static constexpr int TEXTURE_UNITS = 16;

  private:
    CGLState() { Reset(); }

    static constexpr int UNKNOWN = -1; // also GetCulling's answer when the mode is unknown
    static constexpr GLuint UNKNOWN_NAME = ~0u;
    int m_nBlend = UNKNOWN;
    GLenum m_nBlendSource = UNKNOWN_NAME;
    GLenum m_nBlendDestination = UNKNOWN_NAME;
    int m_nCulling = UNKNOWN;
    int m_nProgram = 0;
    GLuint m_nProgramHandle = 0;
    int m_nColourMaterial = UNKNOWN;
    long m_nMaterialColours = UNKNOWN;
    int m_nActiveUnit = UNKNOWN;
    GLuint m_Bound[TEXTURE_UNITS] = {};
    int m_Texturing[TEXTURE_UNITS] = {};
    long m_nLook = LOOK_NONE;
};
