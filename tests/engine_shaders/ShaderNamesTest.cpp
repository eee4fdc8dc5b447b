// Material shader type names to program ids (no context needed).
#include "shaders/ShaderManager.h"

#include <gtest/gtest.h>

// The whole string must match, case included: "default_s" and "DEFAULT " with its trailing space
// both give 17 rather than 30 or 26. An empty name and a null pointer take the same fallback.
TEST(ShaderNames, TypeNamesMapExactlyAndEverythingElseIs17)
{
    const struct
    {
        const char* name;
        int id;
    } cases[] = {
        {"DIRECTIONAL_NO_MAP", 14},
        {"TOON_SHADOWED", 16},
        {"DEFAULT_S", 30},
        {"DEFAULT", 26},
        {"NO_LIGHT", 5},
        {"FX_DEFAULT_S", 7},
        {"FX_DEFAULT", 6},
        {"default_s", 17},
        {"default", 17},
        {"DEFAULT ", 17},
        {"", 17},
        {nullptr, 17},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CShaderManager::ShaderIdFromName(c.name), c.id) << (c.name ? c.name : "null");
}
