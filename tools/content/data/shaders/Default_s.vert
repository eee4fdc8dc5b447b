// Default lit, shadowed model shader. The mesh draw gives the world matrix; the dynamic shadow
// map's projection is in texture matrix 0, the static map's in texture matrix 1, the diffuse
// texture's coordinates on client unit 1.
#version 110

uniform mat4 modelMatrix;

varying vec3 vNormal;
varying vec4 vShadowCoord;       // the dynamic (or variance) map
varying vec4 vStaticShadowCoord; // the static map, seen from its own light
varying vec2 vUV;

void main()
{
    vec4 world = modelMatrix * gl_Vertex;
    vNormal = (modelMatrix * vec4(gl_Normal, 0.0)).xyz;
    vShadowCoord = gl_TextureMatrix[0] * world;
    vStaticShadowCoord = gl_TextureMatrix[1] * world;
    vUV = gl_MultiTexCoord1.xy;
    gl_Position = gl_ModelViewProjectionMatrix * world;
}
