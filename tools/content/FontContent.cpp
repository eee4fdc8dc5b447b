// Content family "fonts": the two texture fonts of the text overlay, rasterised from the
// DejaVu Sans Mono faces that Debian ships (fonts-dejavu-core) through FreeType.
//
// A texture font is a 16 x 16 grid of glyph cells, cell 0 at the top left, rows running down.
// The text code draws character code c of font 0 ("Textures/fontx2.tga") with cell c - 32 and of
// font 1 ("Textures/font2x2.tga") with cell c + 96, so the first font holds codes 32 to 255 in
// cells 0 to 223 and the second codes 32 to 159 in cells 128 to 255; other cells stay empty.
// Both go into "Resources.cvk" (Targa textures are read from there while it is open) and are
// also written loose.
// Codes 128 to 255 are those of the Windows Western code page (1252). Each glyph is drawn as a
// 16-unit square and the pen moves 10 units, so the art keeps to the left ten sixteenths of its
// cell. Pixels are white with the glyph's coverage as alpha, in a 32-bit Targa image.
#include "ContentBuilder.h"

#include "textures/TextureWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int CELL = 32;        // pixels per cell side; the texture is 16 cells square
constexpr int SIZE = CELL * 16; // 512
constexpr int PIXEL_SIZE = 26;  // the face's em in pixels
constexpr int BASELINE = 23;    // pixels from a cell's top to the baseline
constexpr int ADVANCE = CELL * 10 / 16;

constexpr const char* FONT_FOLDER = "/usr/share/fonts/truetype/dejavu/";

// Unicode of the Windows-1252 codes 128 to 159; 0 where the code page has no character.
constexpr uint32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t CodePointOf(int code)
{
    if (code >= 128 && code < 160)
    {
        return kCp1252High[code - 128];
    }
    return static_cast<uint32_t>(code);
}

struct STFontLayout
{
    const char* file; // the texture written
    const char* face; // the TrueType file in FONT_FOLDER
    int firstCell;    // the cell of code 32
    int lastCode;     // the last code drawn
};

constexpr STFontLayout kFonts[] = {
    {"Textures/fontx2.tga", "DejaVuSansMono.ttf", 0, 255},
    {"Textures/font2x2.tga", "DejaVuSansMono-Bold.ttf", 128, 159},
};

// Draws one glyph's coverage into the cell's alpha, rows counted from the image's top.
void DrawGlyph(const FT_Bitmap& bitmap, int left, int top, int cell,
               std::vector<unsigned char>& alphaTopDown)
{
    const int cellX = (cell % 16) * CELL;
    const int cellY = (cell / 16) * CELL;
    // The face's own advance (about 16 pixels) sits in the middle of the 20 the text code steps.
    const int penX = cellX + 2;
    const int baseY = cellY + BASELINE;
    for (unsigned int row = 0; row < bitmap.rows; ++row)
    {
        const int y = baseY - top + static_cast<int>(row);
        if (y < cellY || y >= cellY + CELL)
        {
            continue;
        }
        for (unsigned int column = 0; column < bitmap.width; ++column)
        {
            const int x = penX + left + static_cast<int>(column);
            if (x < cellX || x >= cellX + CELL)
            {
                continue;
            }
            const unsigned char value =
                bitmap
                    .buffer[static_cast<size_t>(row) * static_cast<size_t>(bitmap.pitch) + column];
            unsigned char& out = alphaTopDown[static_cast<size_t>(y) * SIZE + x];
            if (value > out)
            {
                out = value;
            }
        }
    }
}

bool RasteriseFont(CContentBuilder& builder, FT_Library library, const STFontLayout& layout)
{
    const std::string path = std::string(FONT_FOLDER) + layout.face;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        return builder.Fail("cannot open the font %s (Debian package fonts-dejavu-core)",
                            path.c_str());
    }
    FT_Set_Pixel_Sizes(face, 0, PIXEL_SIZE);

    std::vector<unsigned char> alpha(static_cast<size_t>(SIZE) * SIZE, 0);
    for (int code = 33; code <= layout.lastCode; ++code)
    {
        const uint32_t codePoint = CodePointOf(code);
        if (codePoint == 0 || codePoint == 0xA0 || codePoint == 0xAD)
        {
            continue; // nothing to see: no character, no-break space, soft hyphen
        }
        const FT_UInt glyph = FT_Get_Char_Index(face, codePoint);
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0)
        {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        DrawGlyph(slot->bitmap, slot->bitmap_left, slot->bitmap_top, layout.firstCell + code - 32,
                  alpha);
    }
    FT_Done_Face(face);

    // White pixels carrying the coverage, bottom row first as the writer takes them.
    std::vector<unsigned char> pixels(static_cast<size_t>(SIZE) * SIZE * 4);
    for (int y = 0; y < SIZE; ++y)
    {
        const unsigned char* source = &alpha[static_cast<size_t>(SIZE - 1 - y) * SIZE];
        unsigned char* target = &pixels[static_cast<size_t>(y) * SIZE * 4];
        for (int x = 0; x < SIZE; ++x)
        {
            target[x * 4 + 0] = 255;
            target[x * 4 + 1] = 255;
            target[x * 4 + 2] = 255;
            target[x * 4 + 3] = source[x];
        }
    }
    std::vector<unsigned char> file;
    if (!EncodeTGA(SIZE, SIZE, 32, pixels.data(), false, &file))
    {
        return builder.Fail("cannot encode %s", layout.file);
    }
    return builder.AddArchiveEntry("Resources.cvk", layout.file, file.data(), file.size()) &&
           builder.WriteFile(layout.file, file.data(), file.size());
}

bool GenerateFonts(CContentBuilder& builder)
{
    static_assert(ADVANCE == 20, "the text code steps 10 of the 16 units of a cell");
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        return builder.Fail("cannot start FreeType");
    }
    bool ok = true;
    for (const STFontLayout& layout : kFonts)
    {
        ok = ok && RasteriseFont(builder, library, layout);
    }
    FT_Done_FreeType(library);
    return ok;
}
} // namespace

MRVN_CONTENT_GENERATOR(fonts, GenerateFonts);
