/*
 * The records of the material manager: a colour set of the fixed-function material, a texture
 * the materials share by file name, and a material (colour set, diffuse texture and normal map,
 * blend function, face culling, shader program and shadow type). Indices into the manager's
 * lists are MATERIAL_NONE (0xffff) for "none".
 */
#pragma once

#include <GL/glew.h>

constexpr int MATERIAL_NONE = 0xffff;

// Face culling of a material.
constexpr int MATERIAL_CULL_FRONT = 0;
constexpr int MATERIAL_CULL_BACK = 1;
constexpr int MATERIAL_CULL_NONE = 2;

// Shadow types; the shadow depth pass skips materials that do not cast.
constexpr int MATERIAL_SHADOW_CAST_RECEIVE = 0;
constexpr int MATERIAL_SHADOW_NO_RECEIVE = 1;
constexpr int MATERIAL_SHADOW_NO_CAST = 2;
constexpr int MATERIAL_SHADOW_NO_CAST_NO_RECEIVE = 3;

// The longest material name kept, and so looked up (the names hash holds keys of up to 127
// characters). Model materials are named "<model>_<block>", up to 63 + 1 + 63 characters.
constexpr int MATERIAL_NAME_SIZE = 128;

class CMaterialColor
{
  public:
    // All four colours white, shininess 1.
    CMaterialColor();
    CMaterialColor(const float ambient[4], const float diffuse[4], const float specular[4],
                   const float emission[4], float shininess);

    // Equal in all 17 values.
    bool operator==(const CMaterialColor& other) const;

    float m_Ambient[4];
    float m_Diffuse[4];
    float m_Specular[4];
    float m_Emission[4];
    float m_fShininess;
};

class CTexture
{
  public:
    // Activates texture unit GL_TEXTURE0 + unit, binds the texture there and returns its name.
    GLuint Bind(int unit) const;

    char m_szName[128] = {}; // the file name it was loaded from
    GLuint m_Texture = 0;
};

class CMaterial
{
  public:
    // The diffuse texture and the normal map, null when the material has none.
    CTexture* GetTexture() const;
    CTexture* GetNormalMap() const;

    char m_szName[MATERIAL_NAME_SIZE] = {};
    int m_nColourSet = MATERIAL_NONE;
    int m_nTexture = MATERIAL_NONE;
    int m_nNormalMap = MATERIAL_NONE;
    // OpenGL blend factors; MATERIAL_NONE in either turns blending off.
    int m_nBlendSource = MATERIAL_NONE;
    int m_nBlendDestination = MATERIAL_NONE;
    int m_nFaceCulling = MATERIAL_CULL_BACK;
    int m_nShaderId = 0;
    int m_nShadowType = MATERIAL_SHADOW_CAST_RECEIVE;
};
