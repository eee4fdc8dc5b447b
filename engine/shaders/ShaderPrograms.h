/*
 * The engine's GLSL programs: which sources build which id, and the ids that draw with
 * another program. The sources ship in "Shaders.cvk" and as loose files under "Shaders/".
 *
 * What the engine gives each program (uniform and attribute names are case-sensitive; a name
 * a program lacks is ignored):
 *   1  Color           vertex colours; nothing else.
 *   14 NoMap           "modelMatrix", "ExtraBrightnessFactor", "EmergencyMode"; light 0 and the
 *                      material from the OpenGL state.
 *   5  NoLight         "text0", "alphaValue", "fadePower"; texture coordinates on client unit
 *                      0 or 1 (the other unit's coordinate must stay (0, 0)); vertex colour.
 *   13 Text            "red", "green", "blue", "alphaValue", "fadePower"; the font on unit 0
 *                      with coordinates from glTexCoord.
 *   6  FxDefault       particles: world-space corners, the colour in the normal array,
 *                      coordinates on unit 1, "DiffuseMap00", "alphafactor", material diffuse;
 *                      "fogOn", "FogOfWar", "FogResolution", "WorldScale".
 *   7  FxDefault_s     effect materials on meshes: "modelMatrix", "DiffuseMap00" (unit 1
 *                      coordinates), material diffuse.
 *   24 VSMStoreDepth   "modelMatrix".
 *   25 VSMBlur         "text0", "ScaleU".
 *   4  FinalPass       "text0" and the post-effect uniforms; reads the scene map at its pixel.
 *   35 HighlightPass   "text0", "xStep", "yStep", "fadePower", "grayness".
 *   30, 31 Default     "modelMatrix" ("skinMatrixPalete" for 31), "worldLightDirX/Y/Z",
 *                      "ShadowsOn", "DiffuseOn", "DiffuseMap00", "ShadowMapS",
 *                      "StaticShadowMapS", "ShadowMapRes", "ShadowMap", "MaxVariance" and the
 *                      mesh factors "ReceiveShadowFactor", "ToonShadeMode", "BurningFactor",
 *                      "ExtraBrightnessFactor", "InverseCasterMode", "EmergencyMode"; the
 *                      dynamic (or variance) shadow projection in texture matrix 0, the
 *                      static map's in texture matrix 1, coordinates on unit 1.
 *   27, 28 shadow depth "modelMatrix" ("skinMatrixPalete" for 28).
 *   33, 34 outline     "modelMatrix", "outlineUnits" ("skinMatrixPalete" for 34).
 * Skinned programs take "skinInfoBoneIPkg" and "skinInfoBoneWPkg" and a palette of at most
 * SHADER_SKIN_PALETTE_SIZE bones.
 */
#pragma once

#include "shaders/ShaderManager.h"

// Bones the skinned programs' palette holds; palette indices at or above it are clamped.
constexpr int SHADER_SKIN_PALETTE_SIZE = 64;

struct STShaderProgramSource
{
    int id;
    const char* name;
    const char* vertexPath;
    const char* fragmentPath;
};

// The programs in the order they are built.
constexpr STShaderProgramSource g_ShaderPrograms[] = {
    {1, "Color", "Shaders/Color.vert", "Shaders/Color.frag"},
    {14, "NoMap", "Shaders/NoMap.vert", "Shaders/NoMap.frag"},
    {5, "NoLight", "Shaders/NoLight.vert", "Shaders/NoLight.frag"},
    {13, "Text", "Shaders/Text.vert", "Shaders/Text.frag"},
    {6, "FxDefault", "Shaders/FxDefault.vert", "Shaders/FxDefault.frag"},
    {7, "FxDefault_s", "Shaders/FxDefault_s.vert", "Shaders/FxDefault_s.frag"},
    {24, "VSMStoreDepth", "Shaders/VSMStoreDepth.vert", "Shaders/VSMStoreDepth.frag"},
    {25, "VSMBlur", "Shaders/VSMBlur.vert", "Shaders/VSMBlur.frag"},
    {4, "FinalPass", "Shaders/FinalPass.vert", "Shaders/FinalPass.frag"},
    {35, "HighlightPass", "Shaders/HighlightPass.vert", "Shaders/HighlightPass.frag"},
    {30, "Default_s", "Shaders/Default_s.vert", "Shaders/Default.frag"},
    {31, "Default_skin", "Shaders/Default_skin.vert", "Shaders/Default.frag"},
    {27, "DefaultShadowPass", "Shaders/DefaultShadowPass.vert", "Shaders/DefaultShadowPass.frag"},
    {28, "DefaultShadSkin", "Shaders/DefaultShadSkin.vert", "Shaders/DefaultShadowPass.frag"},
    {33, "outline", "Shaders/outline.vert", "Shaders/black.frag"},
    {34, "outline_skin", "Shaders/outline_skin.vert", "Shaders/black.frag"},
};

// Ids that no source builds but that materials, skins or the mesh draws can select, and the
// built program each draws with:
//   2, 8, 11, 12 (older lit programs), 16 ("TOON_SHADOWED"), 17 (unknown shader type names),
//   26 ("DEFAULT") and 32 (lit, with the lighting callbacks)  -> 30, the default lit program;
//   9 (a screen-space program)                                 -> 5, NoLight;
//   29 (depth pass of "_alpha_" materials)                     -> 27, the depth pass.
// Every other unbuilt id draws with the fixed-function pipeline (0).
struct STShaderProgramAlias
{
    int id;
    int builtId;
};

constexpr STShaderProgramAlias g_ShaderProgramAliases[] = {
    {2, 30}, {8, 30}, {11, 30}, {12, 30}, {16, 30}, {17, 30}, {26, 30}, {32, 30}, {9, 5}, {29, 27},
};
