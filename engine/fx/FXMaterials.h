/*
 * CFXMaterials: the materials of the effects, one per texture, colour and blend pair. Effects
 * are made all the time; their materials are registered once and then shared, so the material
 * registry (which never removes an entry) stays as small as the effect table, and two effect
 * types on one texture keep their own colour and blend.
 *
 * Main thread only: effects are constructed there.
 */
#pragma once

#include <string>
#include <vector>

class CFXMaterials
{
  public:
    // Registered as "fxMat<n>" with n the number of emitter materials before it.
    int GetEmitterMaterial(const char* texture, const float colour[4], int blendSource,
                           int blendDestination);
    // Registered as "fxMat<texture>".
    int GetParticleMaterial(const char* texture, const float colour[4], int blendSource,
                            int blendDestination);

    // How many materials the effects have registered.
    int GetCount() const { return static_cast<int>(m_Entries.size()); }

  private:
    struct STEntry
    {
        std::string texture;
        float colour[4];
        int blendSource;
        int blendDestination;
        int material;
    };

    int Get(const char* texture, const float colour[4], int blendSource, int blendDestination,
            bool emitter);

    std::vector<STEntry> m_Entries;
    int m_nEmitterMaterials = 0;
};
