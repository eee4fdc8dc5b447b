// Particle effects. The particle caches give world-space corners, the particle colour in the
// normal array and the texture coordinates on client unit 1; the effect's colour is the
// material's diffuse colour.
#version 110

varying vec2 vUV;
varying vec2 vWorldXZ;

void main()
{
    vUV = gl_MultiTexCoord1.xy;
    vWorldXZ = gl_Vertex.xz;
    gl_FrontColor = vec4(gl_Normal, 1.0) * gl_FrontMaterial.diffuse;
    gl_BackColor = gl_FrontColor;
    gl_Position = ftransform();
}
