// CFXMaterials: effect materials by texture, colour and blend pair.
#include "fx/FXMaterials.h"

#include "materials/MaterialManager.h"

#include <cstdio>

int CFXMaterials::GetEmitterMaterial(const char* texture, const float colour[4], int blendSource,
                                     int blendDestination)
{
    // The flag only picks the naming on a miss. The search in Get ignores it, so an emitter asking
    // for a combination that a particle already registered gets that same material, and the
    // emitter counter stays put.
    return Get(texture, colour, blendSource, blendDestination, true);
}

int CFXMaterials::GetParticleMaterial(const char* texture, const float colour[4], int blendSource,
                                      int blendDestination)
{
    return Get(texture, colour, blendSource, blendDestination, false);
}

int CFXMaterials::Get(const char* texture, const float colour[4], int blendSource,
                      int blendDestination, bool emitter)
{
    // A null texture is treated as an empty name, because both the string comparison and the %s
    // below need a real string.
    const char* name = texture ? texture : "";
    for (const STEntry& entry : m_Entries)
    {
        // Colours are compared exactly, so 0.5 and 0.5001 give two entries.
        if (entry.blendSource == blendSource && entry.blendDestination == blendDestination &&
            entry.colour[0] == colour[0] && entry.colour[1] == colour[1] &&
            entry.colour[2] == colour[2] && entry.colour[3] == colour[3] && entry.texture == name)
            return entry.material;
    }

    char materialName[MATERIAL_NAME_SIZE];
    // The counter moves only when an emitter material is added: the first is fxMat00, the next
    // fxMat01.
    if (emitter)
        std::snprintf(materialName, sizeof(materialName), "fxMat%02i", m_nEmitterMaterials++);
    else
        std::snprintf(materialName, sizeof(materialName), "fxMat%s", name);
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    CMaterialManager* materials = CMaterialManager::GetInstance();
    const int material =
        materials->AddTexturedMaterial(materialName, none, colour, none, none, 0.0f, name, 6);
    // The blend pair is not an argument of the registration, so it is set separately on the
    // returned index.
    materials->SetBlendFunc(material, blendSource, blendDestination);

    STEntry entry{name,
                  {colour[0], colour[1], colour[2], colour[3]},
                  blendSource,
                  blendDestination,
                  material};
    m_Entries.push_back(entry);
    return material;
}
