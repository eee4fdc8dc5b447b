/*
 * A small RGBA canvas for the content families that draw pictures: anti-aliased discs, rings,
 * rounded rectangles and 5 x 7 glyphs blended over each other, top row first, handed to the
 * texture writers bottom row first; and a canvas written as a Targa picture into the archive.
 */
#pragma once

#include "ContentBuilder.h"

#include "textures/TextureWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct STColour
{
    float r, g, b, a; // 0..1
};

// An RGBA picture addressed top row first, with a few anti-aliased shapes.
class CCanvas
{
  public:
    CCanvas(int width, int height)
        : m_nWidth(width), m_nHeight(height), m_Pixels(size_t(width) * height * 4, 0)
    {
    }

    // Blends the colour over pixel (x, y) with the given coverage.
    void Blend(int x, int y, const STColour& c, float coverage)
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || coverage <= 0.0f)
            return;
        const float a = std::min(1.0f, coverage) * c.a;
        float* p = &m_Pixels[(size_t(y) * m_nWidth + x) * 4];
        const float outA = a + p[3] * (1.0f - a);
        for (int i = 0; i < 3; ++i)
        {
            const float src = i == 0 ? c.r : (i == 1 ? c.g : c.b);
            p[i] = outA > 0.0f ? (src * a + p[i] * p[3] * (1.0f - a)) / outA : 0.0f;
        }
        p[3] = outA;
    }

    // Anything whose signed distance (negative inside, in pixels) is given per pixel centre.
    template <class F> void Fill(const STColour& c, F distance)
    {
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                Blend(x, y, c, 0.5f - distance(x + 0.5f, y + 0.5f));
    }

    void Disc(float cx, float cy, float radius, const STColour& c)
    {
        Fill(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
    }
    void Ring(float cx, float cy, float radius, float thickness, const STColour& c)
    {
        Fill(c, [=](float x, float y)
             { return std::fabs(std::hypot(x - cx, y - cy) - radius) - thickness / 2.0f; });
    }
    // A rectangle with round corners, given by its centre and half sizes.
    void RoundRect(float cx, float cy, float hw, float hh, float radius, const STColour& c)
    {
        Fill(c,
             [=](float x, float y)
             {
                 const float qx = std::fabs(x - cx) - (hw - radius);
                 const float qy = std::fabs(y - cy) - (hh - radius);
                 const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                 return outside + std::min(std::max(qx, qy), 0.0f) - radius;
             });
    }
    // A 5 x 7 glyph (rows top first, bit 4 the left column) scaled to cells of `cell` pixels.
    void Glyph(const uint8_t rows[7], float left, float top, float cell, const STColour& c)
    {
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row] & (0x10 >> col))
                    RoundRect(left + (col + 0.5f) * cell, top + (row + 0.5f) * cell, cell * 0.55f,
                              cell * 0.55f, cell * 0.2f, c);
    }

    // R, G, B, A bytes, top row first. Handed to the texture writers as if bottom-up, a picture
    // comes out upright on a sprite, whose default texture rectangle puts the texture's first
    // row at the top of the screen.
    std::vector<unsigned char> TopDown() const
    {
        std::vector<unsigned char> out(m_Pixels.size());
        for (size_t i = 0; i < m_Pixels.size(); ++i)
            out[i] = static_cast<unsigned char>(
                std::lround(std::clamp(m_Pixels[i], 0.0f, 1.0f) * 255.0f));
        return out;
    }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

  private:
    int m_nWidth, m_nHeight;
    std::vector<float> m_Pixels;
};

// A game pad seen from above: the bar of its body between two round grips.
struct STPadOutline
{
    float x, y, halfWidth, halfHeight, corner; // the bar
    float gripLeftX, gripRightX, gripY, gripRadius;
};

// The pad's body drawn first as a drop shadow 6 pixels down and right, then as an edge 4 pixels
// wider, then as the body itself.
inline void DrawPadBody(CCanvas& canvas, const STPadOutline& pad, const STColour& shadow,
                        const STColour& edge, const STColour& body)
{
    for (int pass = 0; pass < 3; ++pass)
    {
        const float grow = pass == 1 ? 4.0f : 0.0f;
        const float shift = pass == 0 ? 6.0f : 0.0f;
        const STColour& c = pass == 0 ? shadow : (pass == 1 ? edge : body);
        canvas.RoundRect(pad.x + shift, pad.y + shift, pad.halfWidth + grow, pad.halfHeight + grow,
                         pad.corner, c);
        canvas.Disc(pad.gripLeftX + shift, pad.gripY + shift, pad.gripRadius + grow, c);
        canvas.Disc(pad.gripRightX + shift, pad.gripY + shift, pad.gripRadius + grow, c);
    }
}

// A 32-bit Targa picture of the canvas in the resource archive, written for a sprite (see
// CCanvas::TopDown).
inline bool WriteTga(CContentBuilder& builder, const std::string& name, const CCanvas& canvas)
{
    std::vector<unsigned char> file;
    const std::vector<unsigned char> pixels = canvas.TopDown();
    if (!EncodeTGA(canvas.Width(), canvas.Height(), 32, pixels.data(), true, &file))
        return builder.Fail("%s: the picture cannot be encoded", name.c_str());
    return builder.AddArchiveEntry("Resources.cvk", name, file.data(), file.size());
}
