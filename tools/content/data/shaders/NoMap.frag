// Lit model without texture: the first OpenGL light (its position holds the direction the
// light travels) on the material's colours, with the per-model brightness and emergency tint.
#version 110

uniform float ExtraBrightnessFactor;
uniform float EmergencyMode;

varying vec3 vNormal;

void main()
{
    vec3 n = normalize(vNormal);
    vec3 toLight = normalize(-gl_LightSource[0].position.xyz);
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 colour = gl_FrontMaterial.ambient.rgb *
                      (gl_LightSource[0].ambient.rgb + gl_LightModel.ambient.rgb) +
                  gl_FrontMaterial.diffuse.rgb * gl_LightSource[0].diffuse.rgb * diffuse +
                  gl_FrontMaterial.emission.rgb;
    colour *= 1.0 + ExtraBrightnessFactor;
    if (EmergencyMode > 0.5)
        colour *= vec3(1.0, 0.4, 0.35);
    gl_FragColor = vec4(colour, gl_FrontMaterial.diffuse.a);
}
