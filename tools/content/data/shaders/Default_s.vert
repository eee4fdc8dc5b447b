// Default lit, shadowed model shader. The mesh draw gives the world matrix; the shadow maps'
// projection is in texture matrix 0, the diffuse texture's coordinates on client unit 1.
#version 110

uniform mat4 modelMatrix;

varying vec3 vNormal;
varying vec4 vShadowCoord;
varying vec2 vUV;

void main()
{
    vec4 world = modelMatrix * gl_Vertex;
    vNormal = (modelMatrix * vec4(gl_Normal, 0.0)).xyz;
    vShadowCoord = gl_TextureMatrix[0] * world;
    vUV = gl_MultiTexCoord1.xy;
    gl_Position = gl_ModelViewProjectionMatrix * world;
}
