// Variance shadow map blur: a quad over the map; its texture coordinates come on client unit
// 0 or 1 (the unused one is (0, 0)).
#version 110

varying vec2 vUV;

void main()
{
    vUV = gl_MultiTexCoord0.xy + gl_MultiTexCoord1.xy;
    gl_Position = ftransform();
}
