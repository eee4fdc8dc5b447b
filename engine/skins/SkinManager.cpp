// CSkinManager: skins, colour sets and named textures. The lists themselves come with the skin
// work; until then there are no skins, every skin index is bad and nothing is created.
#include "skins/SkinManager.h"

void CSkinManager::RequestBlendMode(int mode)
{
    m_nBlendMode = mode;
    m_bBlendApplied = false;
}

int CSkinManager::GetOrLoadTexture(const char* name)
{
    return SKIN_NONE;
}

void CSkinManager::Stub1() {}

int CSkinManager::CreateTexturedSkin(const char* texture, int* outIndex)
{
    return 2;
}

int CSkinManager::CreateSkin(const float ambient[4], const float diffuse[4],
                             const float emission[4], const float specular[4], float shininess,
                             int* outIndex)
{
    return 2;
}

int CSkinManager::AddSkinTexture(int skin, const char* texture)
{
    return 2;
}

int CSkinManager::AddSkinTextureEx(int skin, const char* texture, bool alpha)
{
    return 2;
}

int CSkinManager::GetSkinCount()
{
    return 0;
}

V7R_SKIN* CSkinManager::GetSkin(int index)
{
    return nullptr;
}

STSkinColours* CSkinManager::GetColourSet(int index)
{
    return nullptr;
}

STSkinTexture* CSkinManager::GetTexture(int index)
{
    return nullptr;
}
