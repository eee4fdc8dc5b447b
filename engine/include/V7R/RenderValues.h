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

// The particle effect a caller asks IFXManager::CreateEffect for; ids without a name make
// nothing. Named after what they draw, not after who uses them.
enum EEffectId
{
    EFFECT_FLARE_TRAIL = 2,           // bright flares left behind a moving point
    EFFECT_GLOW_TRAIL_RISING = 3,     // dark glow trail that rises
    EFFECT_GLOW_TRAIL = 4,            // dark glow trail
    EFFECT_FIREBALL = 5,              // fireball with a burst of flares
    EFFECT_SMOKE_CLOUD = 6,           // one animated smoke cloud
    EFFECT_FIREBALL_SMALL_BRIGHT = 8, // small additive fireball
    EFFECT_FIREBALL_SMALL = 9,        // small fireball
    EFFECT_BLOOD = 19,                // a spurt of blood
    EFFECT_BLOOD_SMALL = 20,          // a small splash of blood
    EFFECT_SMOKE_TRAIL = 21,          // low smoke trail that settles
    EFFECT_GLOW_PINK_ATTACHED = 26,   // pink glow following a model
    EFFECT_GLOW_WHITE_ATTACHED = 27,  // white glow following a model
    EFFECT_FOAM_ATTACHED = 28,        // growing foam following a model
    EFFECT_SMOKE_PUFF = 29,           // a puff of smoke
    EFFECT_STAR_SKY = 31,             // the pulsing star sky
    EFFECT_BURST_PINK = 32,           // burst of pink glows
    EFFECT_BURST_ORANGE = 33,         // burst of orange glows
    EFFECT_BURST_GOLD = 34,           // burst of golden glows
    EFFECT_SMOKE_PUFF_FAINT = 35,     // a faint puff of smoke
    EFFECT_SMOKE_PUFF_GREY = 36,      // a small grey puff
    EFFECT_SMOKE_CLOUD_DENSE = 37,    // a dense smoke cloud
    EFFECT_SMOKE_BURST = 38,          // a large puff where something smashed
    EFFECT_GLOW_BLUE_ATTACHED = 39,   // blue glow following a model
    EFFECT_FLARE_BURST = 40,          // slow burst of flares
    EFFECT_GLOW_BURST_WHITE = 41,     // slow burst of white glows
    EFFECT_GLOW_RING = 42,            // a ring of glows round a model
    EFFECT_FLARE_ATTACHED = 43,       // grey flares following a model
    EFFECT_FIRE_ZONE = 44,            // a burning patch of floor
    EFFECT_BURNING = 45,              // flames on a burning entity
    EFFECT_SHOCK_RING_LARGE = 46,     // large flat explosion ring
    EFFECT_SHOCK_RING_SMALL = 47,     // small flat explosion ring
    EFFECT_FIRE_RING = 48,            // flat ring of fire
    EFFECT_EXPLOSION_SMOKE = 49,      // wide smoke of an explosion
    EFFECT_EXPLOSION_HAZE = 50,       // faint haze of an explosion
    EFFECT_BLOOD_TRAIL = 51,          // blood flying along an arc
    EFFECT_SMOKE_RISING = 52,         // dark smoke rising from a point
    EFFECT_DUST_RISING = 53,          // light dust rising and spreading
    EFFECT_SMOKE_PUFF_LIGHT = 54,     // a light, large puff
    EFFECT_SMOKE_WISP_DARK = 55,      // a dark swaying wisp
    EFFECT_FLAME_WISP = 56,           // a small swaying flame
    EFFECT_LIGHTER_FIRE = 57,         // the lighter's flame
    EFFECT_FUSE_SPARKS = 58,          // sparks along a burning fuse
    EFFECT_SMOKE_WISP = 59,           // a grey swaying wisp
    EFFECT_WHISKY_SPLASH = 60,        // a splash of whisky
    EFFECT_WATER_RING = 61,           // a faint blue ring
    EFFECT_FIREBALL_LARGE = 62,       // the big fireball of the building's explosion
};
