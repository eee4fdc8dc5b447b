// CV7REngineOGL: fonts and text. Texture fonts are cut from a 16 x 16 grid of glyphs in one
// texture: each of a font's 256 display lists draws one cell as a 16 x 16 quad and moves the
// pen 10 units on. Printed texts are formatted at once and queued in the text overlay, which
// draws them at the end of the frame.
//
// Bitmap fonts built from the system's font faces have no counterpart here: CreateFont refuses
// them, so screen texts (PrintText) are queued but, naming no font, never drawn.
#include "device/V7REngineOGL.h"

#include "shaders/ShaderManager.h"
#include "skins/SkinManager.h"
#include "text/TextOverlay.h"
#include "state/GLState.h"

#include <GL/glew.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Room for a formatted text; the overlay keeps the first 511 characters of it.
constexpr size_t FORMAT_BUFFER = 1024;
constexpr double LINE_STEP = 0.015; // a line feed moves this fraction of the screen height down
} // namespace

int CV7REngineOGL::CreateFont(const char* face, int weight, bool italic, bool underline,
                              bool strikeout, int points, int* outIndex)
{
    // The platform offers no bitmap fonts of its own faces: 2, the font cannot be made.
    return 2;
}

int CV7REngineOGL::CreateTextureFont(const char* texture, int* outIndex)
{
    const int index = static_cast<int>(m_TextureFonts.GetCount());
    if (outIndex != nullptr)
    {
        *outIndex = index;
    }
    STTextureFont font;
    font.firstList = static_cast<int>(glGenLists(256));
    CSkinManager* skins = CSkinManager::GetInstance();
    font.skin = SKIN_NONE;
    skins->CreateTexturedSkin(texture, &font.skin);
    skins->BindSkin(font.skin);
    m_TextureFonts.At(static_cast<unsigned int>(index)) = font;
    CGLState::GetInstance().SetBlend(true);

    for (int i = 0; i < 256; ++i)
    {
        const float vTop = 1.0f - static_cast<float>(i / 16) / 16.0f;
        const float vBottom = vTop - 1.0f / 16.0f;
        const float u = static_cast<float>(i % 16) / 16.0f;
        glNewList(static_cast<GLuint>(font.firstList + i), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(u, vBottom);
        glVertex2f(0.0f, 16.0f);
        glTexCoord2f(u + 1.0f / 16.0f, vBottom);
        glVertex2f(16.0f, 16.0f);
        glTexCoord2f(u + 1.0f / 16.0f, vTop);
        glVertex2f(16.0f, 0.0f);
        glTexCoord2f(u, vTop);
        glVertex2f(0.0f, 0.0f);
        glEnd();
        glTranslatef(10.0f, 0.0f, 0.0f);
        glEndList();
    }
    return 0;
}

const STTextureFont* CV7REngineOGL::GetTextureFont(int font)
{
    if (font < 0 || static_cast<unsigned int>(font) >= m_TextureFonts.GetCount())
    {
        return nullptr;
    }
    return &m_TextureFonts.At(static_cast<unsigned int>(font));
}

int CV7REngineOGL::PrintText(int font, float x, float y, float r, float g, float b,
                             const char* format, ...)
{
    char text[FORMAT_BUFFER];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format != nullptr ? format : "", arguments);
    va_end(arguments);
    return m_pTextOverlay != nullptr ? m_pTextOverlay->AddScreenText(font, x, y, r, g, b, text) : 0;
}

int CV7REngineOGL::PrintTextScaled(int font, float x, float y, float r, float g, float b, float a,
                                   float scale, const char* format, ...)
{
    char text[FORMAT_BUFFER];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format != nullptr ? format : "", arguments);
    va_end(arguments);
    return m_pTextOverlay != nullptr
               ? m_pTextOverlay->AddScaledText(font, x, y, r, g, b, a, text, scale)
               : 0;
}

int CV7REngineOGL::DrawScreenText(int font, float x, float y, float r, float g, float b,
                                  const char* text)
{
    if (font < 0 || font >= GetGDIFontCount())
    {
        return 2;
    }
    const float width = static_cast<float>(m_nWidth);
    const float height = static_cast<float>(m_nHeight);
    CMatrix4x4 inverse;
    inverse.InverseOf(m_ViewProjection.GetModeView());
    glColor4f(r, g, b, 1.0f);
    const char* line = text;
    for (int k = 0;; ++k)
    {
        const char* end = std::strchr(line, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        const float lineY = y + static_cast<float>(k * LINE_STEP);
        CVector3D point(x * width, -lineY * height, 0.0f);
        point = point * inverse;
        glRasterPos3f(point.x - width / 2.0f, point.y - height / 2.0f, point.z);
        glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, line);
        if (end == nullptr)
        {
            break;
        }
        line = end + 1;
    }
    return 0;
}

int CV7REngineOGL::DrawScaledText(int font, float x, float y, float r, float g, float b, float a,
                                  float scale, const char* text)
{
    const STTextureFont* record = GetTextureFont(font);
    if (record == nullptr)
    {
        return 2;
    }
    const float width = static_cast<float>(m_nWidth);
    const float height = static_cast<float>(m_nHeight);
    CMatrix4x4 m;
    m.InverseOf(m_ViewProjection.GetModeView());
    const float originY = m.m[13];
    const float tx = x * width - width / 2.0f + m.m[12];
    m.m[0] *= scale;
    m.m[5] *= scale;
    m.m[10] *= scale;

    CShaderManager* shaders = CShaderManager::GetInstance();
    shaders->SetUniform1f(13, "red", r);
    shaders->SetUniform1f(13, "green", g);
    shaders->SetUniform1f(13, "blue", b);
    shaders->SetUniform1f(13, "alphaValue", a);
    glColor4f(r, g, b, 1.0f);
    glListBase(static_cast<GLuint>(record->firstList + 128 * font - 32));

    const char* line = text;
    for (int k = 0;; ++k)
    {
        const char* end = std::strchr(line, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        const float lineY = y + scale * static_cast<float>(k * LINE_STEP);
        m.m[12] = tx;
        m.m[13] = originY + height - lineY * height - height / 2.0f;
        glLoadMatrixf(m.m);
        glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, line);
        if (end == nullptr)
        {
            break;
        }
        line = end + 1;
    }
    return 0;
}
