// Particle effects: texture times particle and effect colour, the cache's alpha factor on top.
// Where a fog-of-war map is given, hidden areas hide their particles too.
#version 110

uniform sampler2D DiffuseMap00;
uniform float alphafactor;
uniform float fogOn;
uniform sampler2D FogOfWar;
uniform float FogResolution;
uniform float WorldScale;

varying vec2 vUV;
varying vec2 vWorldXZ;

void main()
{
    vec4 colour = texture2D(DiffuseMap00, vUV) * gl_Color;
    colour.a *= alphafactor;
    if (fogOn > 0.5 && WorldScale > 0.0)
    {
        // The map covers the floor from the world origin, one texel per WorldScale units.
        float texels = max(FogResolution, 1.0);
        vec2 fogUV = (vWorldXZ / WorldScale + 0.5) / texels;
        colour.rgb *= texture2D(FogOfWar, fogUV).r;
    }
    gl_FragColor = colour;
}
