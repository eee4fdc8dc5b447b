// CTextOverlay: the two text queues and their drawing at the end of the frame.
#include "text/TextOverlay.h"

#include "V7R/RenderValues.h"

#include "batch/BatchRenderer.h"
#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "shaders/ShaderManager.h"
#include "skins/SkinManager.h"
#include "state/GLState.h"

#include <GL/glew.h>

#include <cstdio>

namespace
{
// Fills the entry at the count; a full queue keeps its count and the last entry takes the text.
int Queue(STTextEntry* entries, int capacity, int* count, int font, float x, float y, float r,
          float g, float b, float a, const char* text, float scale)
{
    // With a capacity of 4, the fifth text overwrites slot 3 and the count stays 4, so the index
    // never leaves the array.
    const int slot = *count < capacity ? *count : capacity - 1;
    STTextEntry& entry = entries[slot];
    entry.font = font;
    entry.x = x;
    entry.y = y;
    entry.r = r;
    entry.g = g;
    entry.b = b;
    entry.a = a;
    // The text is copied, so the caller may reuse its buffer before the frame is drawn. Text too
    // long for the entry is cut and still terminated, and null becomes an empty string.
    std::snprintf(entry.text, sizeof(entry.text), "%s", text != nullptr ? text : "");
    entry.scale = scale;
    if (*count < capacity)
    {
        ++*count;
    }
    return *count;
}
} // namespace

CTextOverlay::CTextOverlay(CV7REngineOGL* device) : m_pDevice(device) {}

CTextOverlay::~CTextOverlay() = default;

int CTextOverlay::AddScreenText(int font, float x, float y, float r, float g, float b,
                                const char* text)
{
    // Screen texts have no alpha or scale of their own, so both are stored as 1.
    return Queue(m_ScreenTexts, TEXT_OVERLAY_SCREEN_TEXTS, &m_nScreenTexts, font, x, y, r, g, b,
                 1.0f, text, 1.0f);
}

int CTextOverlay::AddScaledText(int font, float x, float y, float r, float g, float b, float a,
                                const char* text, float scale)
{
    return Queue(m_ScaledTexts, TEXT_OVERLAY_SCALED_TEXTS, &m_nScaledTexts, font, x, y, r, g, b, a,
                 text, scale);
}

// Screen texts come first, so scaled texts lie over them where they overlap. The polygon mode and
// the depth test are put back as they were found.
void CTextOverlay::Draw()
{
    CBatchRenderer* batch = CBatchRenderer::GetInstance();
    const int polygonMode = batch->GetPolygonMode();
    // Glyphs drawn as polygons have to be filled even when the scene is shown in another polygon
    // mode.
    batch->SetPolygonMode(POLYGON_FILL);
    // The texts lie over everything else of the frame: the 2D quads drawn before them wrote
    // depth nearer than the texts' own.
    const bool depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    DrawScreenTexts();
    DrawScaledTexts();
    if (depthTest)
    {
        glEnable(GL_DEPTH_TEST);
    }
    batch->SetPolygonMode(polygonMode);
}

void CTextOverlay::DrawScreenTexts()
{
    CViewProjection& view = m_pDevice->GetViewProjection();
    CGLState::GetInstance().SetColourMaterial(false);
    const bool lighting = glIsEnabled(GL_LIGHTING);
    // With lighting on, OpenGL would take the colour from the lights and the material and ignore
    // each text's own.
    glDisable(GL_LIGHTING);
    const int projection = view.m_nProjectionMode;
    view.SetProjectionMode(PROJECTION_PIXELS);

    // No valid font has index -1, so the first valid entry sets the list base.
    int previousFont = -1;
    for (int i = 0; i < m_nScreenTexts; ++i)
    {
        const STTextEntry& entry = m_ScreenTexts[i];
        if (entry.font != previousFont && entry.font >= 0 &&
            entry.font < m_pDevice->GetGDIFontCount())
        {
            // glCallLists adds each character code to the base, and the font's lists start at the
            // space, code 32. With a first list of 100 the base is 68, and 'A' (65) calls list
            // 133, the 34th of the font.
            glListBase(static_cast<GLuint>(m_pDevice->GetGDIFontList(entry.font) - 32));
            previousFont = entry.font;
        }
        m_pDevice->DrawScreenText(entry.font, entry.x, entry.y, entry.r, entry.g, entry.b,
                                  entry.text);
    }

    // White again, so that the last text's colour does not tint later drawing.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    view.SetProjectionMode(projection);
    // Emptied after drawing: a text lasts one frame and has to be queued again for the next.
    m_nScreenTexts = 0;
    if (lighting)
    {
        glEnable(GL_LIGHTING);
    }
}

void CTextOverlay::DrawScaledTexts()
{
    CShaderManager* shaders = CShaderManager::GetInstance();
    CSkinManager* skins = CSkinManager::GetInstance();
    CViewProjection& view = m_pDevice->GetViewProjection();
    int width = 0, height = 0;
    m_pDevice->GetScreenSize(&width, &height);

    CGLState& state = CGLState::GetInstance();
    // Program 13 is in use for the whole loop, and the fadePower value set below is meant for it.
    shaders->UseProgram(13);
    state.SetColourMaterial(false);
    const bool lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    const int projection = view.m_nProjectionMode;
    view.SetProjectionMode(PROJECTION_ORTHOGRAPHIC);
    view.SetProjectionMode(PROJECTION_PIXELS);
    // Kept so that the skin manager's blend mode can be requested again at the end.
    const int blendMode = skins->GetBlendMode();
    skins->RequestBlendMode(6);
    state.SetBlend(false);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left: on an 800 by 600 screen, (800,
    // 600) is the top right corner. The matrix is pushed first, so the projection set above comes
    // back with the pop.
    glOrtho(0.0, static_cast<double>(width), 0.0, static_cast<double>(height), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    int previousFont = -1;
    for (int i = 0; i < m_nScaledTexts; ++i)
    {
        const STTextEntry& entry = m_ScaledTexts[i];
        const STTextureFont* font = m_pDevice->GetTextureFont(entry.font);
        if (font == nullptr)
        {
            continue; // not a texture font: nothing to draw it with
        }
        // Font state is set when the font changes from the last one drawn. Entries keep their
        // queue order, so fonts A, A, B, A cause three switches; queueing texts of one font
        // together saves binds.
        if (entry.font != previousFont)
        {
            // The same offset as for the screen texts: character code 32 lands on the font's first
            // list.
            glListBase(static_cast<GLuint>(font->firstList - 32));
            skins->BindSkin(font->skin);
            shaders->SetUniform1f(13, "fadePower", shaders->m_PostEffects.overlayFadePower);
            previousFont = entry.font;
        }
        m_pDevice->DrawScaledText(entry.font, entry.x, entry.y, entry.r, entry.g, entry.b, entry.a,
                                  entry.scale, entry.text);
    }

    // glPopMatrix acts on the stack of the current matrix mode, so each pop needs its mode
    // selected first. The model-view stack comes last, which leaves that mode current for later
    // code.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Follows the pops, because it replaces the projection matrix that they bring back.
    view.SetProjectionMode(projection);
    m_nScaledTexts = 0;
    if (lighting)
    {
        glEnable(GL_LIGHTING);
    }
    skins->RequestBlendMode(blendMode);
    // Unlike the blend mode, the switch was not saved: blending is on after this call, whatever it
    // was before.
    state.SetBlend(true);
}
