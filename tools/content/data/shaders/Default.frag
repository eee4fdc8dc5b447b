// Default lit model shader: one directional light on the material and its diffuse texture,
// shadowed by the shadow maps (levels 1 to 3: the dynamic and the static depth map, each from
// its own light, compared by the sampler, level 2 and above filtered over four taps; level 4:
// a variance map), with the per-model factors of the mesh draw (toon bands, burning, extra
// brightness, emergency lighting).
#version 110

uniform sampler2D DiffuseMap00;
uniform float DiffuseOn;
uniform float worldLightDirX; // towards the light, world space
uniform float worldLightDirY;
uniform float worldLightDirZ;
uniform float ShadowsOn;      // the shadow level, 0 when the material receives none
uniform sampler2DShadow ShadowMapS;
uniform sampler2DShadow StaticShadowMapS;
uniform float ShadowMapRes;   // shadow-map size in texels
uniform sampler2D ShadowMap;  // variance shadow map (level 4)
uniform float MaxVariance;
uniform float ReceiveShadowFactor; // how dark shadows are, 0 to 1
uniform float ToonShadeMode;
uniform float BurningFactor;
uniform float ExtraBrightnessFactor;
uniform float InverseCasterMode; // lit only inside the casters' shadow
uniform float EmergencyMode;

varying vec3 vNormal;
varying vec4 vShadowCoord;
varying vec4 vStaticShadowCoord;
varying vec2 vUV;

float InMap(vec3 c)
{
    return (c.x > 0.0 && c.x < 1.0 && c.y > 0.0 && c.y < 1.0 && c.z < 1.0) ? 1.0 : 0.0;
}

// c: the point in the dynamic map, s: in the static map; each map is drawn from its own light.
// Outside a map's area the point counts as lit by that map.
float DepthMapsLit(vec3 c, vec3 s)
{
    float dynamicOut = 1.0 - InMap(c);
    float staticOut = 1.0 - InMap(s);
    if (ShadowsOn < 1.5 || ShadowMapRes <= 0.0)
        return min(max(shadow2D(ShadowMapS, c).r, dynamicOut),
                   max(shadow2D(StaticShadowMapS, s).r, staticOut));
    float t = 0.75 / ShadowMapRes;
    float sum = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        vec3 o = vec3((i == 0 || i == 2) ? -t : t, i < 2 ? -t : t, 0.0);
        sum += min(max(shadow2D(ShadowMapS, c + o).r, dynamicOut),
                   max(shadow2D(StaticShadowMapS, s + o).r, staticOut));
    }
    return sum * 0.25;
}

float VarianceMapLit(vec3 c)
{
    vec2 moments = texture2D(ShadowMap, c.xy).rg;
    if (c.z <= moments.x)
        return 1.0;
    float variance = max(moments.y - moments.x * moments.x, MaxVariance);
    float d = c.z - moments.x;
    return variance / (variance + d * d);
}

float ShadowFactor()
{
    if (ShadowsOn < 0.5 || vShadowCoord.w <= 0.0)
        return 1.0;
    vec3 c = vShadowCoord.xyz / vShadowCoord.w;
    float lit = 1.0;
    if (ShadowsOn > 3.5)
    {
        if (c.x > 0.0 && c.x < 1.0 && c.y > 0.0 && c.y < 1.0 && c.z < 1.0)
            lit = VarianceMapLit(c);
    }
    else
    {
        vec3 s = vStaticShadowCoord.w > 0.0 ? vStaticShadowCoord.xyz / vStaticShadowCoord.w
                                            : vec3(-1.0);
        lit = DepthMapsLit(c, s);
    }
    if (InverseCasterMode > 0.5)
        lit = 1.0 - lit;
    return mix(1.0, lit, clamp(ReceiveShadowFactor, 0.0, 1.0));
}

void main()
{
    vec3 n = normalize(vNormal);
    vec3 toLight = vec3(worldLightDirX, worldLightDirY, worldLightDirZ);
    toLight = dot(toLight, toLight) > 1e-12 ? normalize(toLight) : vec3(0.0, 1.0, 0.0);

    float diffuse = max(dot(n, toLight), 0.0);
    if (ToonShadeMode > 0.5)
        diffuse = diffuse > 0.55 ? 1.0 : (diffuse > 0.15 ? 0.6 : 0.3);
    diffuse *= ShadowFactor();

    vec4 base = DiffuseOn > 0.5 ? texture2D(DiffuseMap00, vUV) : vec4(1.0);
    vec3 ambient = gl_FrontMaterial.ambient.rgb *
                   (gl_LightSource[0].ambient.rgb + gl_LightModel.ambient.rgb);
    vec3 direct = gl_FrontMaterial.diffuse.rgb * gl_LightSource[0].diffuse.rgb * diffuse;
    vec3 colour = base.rgb * (ambient + direct) + gl_FrontMaterial.emission.rgb;

    colour *= 1.0 + ExtraBrightnessFactor;
    float burning = clamp(BurningFactor, 0.0, 1.0);
    colour = mix(colour, vec3(0.07, 0.045, 0.03), burning) +
             vec3(1.0, 0.42, 0.08) * (burning * 0.3 * (1.0 - diffuse));
    if (EmergencyMode > 0.5)
        colour *= vec3(1.0, 0.4, 0.35);

    // Materials made from a model file carry no alpha (their diffuse alpha is 0); only a
    // material file's transparency fades the texture, or the texture would blend to black.
    float materialAlpha = gl_FrontMaterial.diffuse.a > 0.0 ? gl_FrontMaterial.diffuse.a : 1.0;
    gl_FragColor = vec4(colour, base.a * materialAlpha);
}
