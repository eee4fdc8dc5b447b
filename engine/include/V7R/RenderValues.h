/*
 * The named values that cross IRenderDevice as plain ints: program ids (also a sprite's tag,
 * which is the program it is drawn with), skin blend modes, and the batch polygon modes. The
 * numbers are those the files and tables store; code uses the names.
 */
#pragma once

// The GLSL program a material, sprite or batch is drawn with.
enum EProgramId
{
    PROGRAM_FIXED_FUNCTION = 0,      // no program: OpenGL's fixed pipeline
    PROGRAM_COLOR = 1,               // flat colour
    PROGRAM_FINAL_PASS = 4,          // full-screen post effects
    PROGRAM_NO_LIGHT = 5,            // unlit textured quads: sprites and the 2D layer
    PROGRAM_FX = 6,                  // particle effects
    PROGRAM_FX_S = 7,                // particle effects, second variant
    PROGRAM_TEXT = 13,               // text overlay
    PROGRAM_DIRECTIONAL_NO_MAP = 14, // lit, untextured
    PROGRAM_TOON_SHADOWED = 16,      // the model.ini name "TOON_SHADOWED"
    PROGRAM_UNNAMED = 17,            // what an unknown model.ini shader name maps to
    PROGRAM_VSM_STORE_DEPTH = 24,    // variance shadow map depth store
    PROGRAM_VSM_BLUR = 25,           // variance shadow map blur
    PROGRAM_DEFAULT = 26,            // lit model shader without shadows
    PROGRAM_SHADOW_PASS = 27,        // shadow-map depth pass
    PROGRAM_SHADOW_PASS_SKIN = 28,   // shadow-map depth pass, skinned
    PROGRAM_DEFAULT_S = 30,          // default lit, shadowed model shader
    PROGRAM_DEFAULT_SKIN = 31,       // the same for skinned meshes
    PROGRAM_OUTLINE = 33,            // black outline shell
    PROGRAM_OUTLINE_SKIN = 34,       // black outline shell, skinned
    PROGRAM_HIGHLIGHT_PASS = 35,     // highlight overlay
};

// A skin's blend mode: the glBlendFunc pair it is drawn with (source alpha unless said).
enum EBlendMode
{
    BLEND_REPLACE = 0,        // destination zero
    BLEND_ADDITIVE = 1,       // one, one
    BLEND_SRC_COLOR = 2,      // destination source colour
    BLEND_INV_SRC_COLOR = 3,  // destination one minus source colour
    BLEND_DST_COLOR = 4,      // destination destination colour
    BLEND_SRC_ALPHA = 5,      // destination source alpha
    BLEND_ALPHA = 6,          // destination one minus source alpha: ordinary transparency
    BLEND_DST_ALPHA = 7,      // destination destination alpha
    BLEND_INV_DST_ALPHA = 8,  // destination one minus destination alpha
    BLEND_ALPHA_SATURATE = 9, // destination source alpha saturate
    BLEND_SPRITE_ALPHA = 10,  // as BLEND_ALPHA; what sprites are made with
};

// SetPolygonMode: wire frame or filled polygons.
enum EPolygonMode
{
    POLYGON_WIREFRAME = 10, // every other value fills
    POLYGON_FILL = 12,      // the batch renderer's start value
};
