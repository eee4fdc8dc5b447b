// Unlit textured quads: sprites, the 2D layer, grass. Their texture coordinates come on client
// unit 0 or 1 depending on the drawing path; the unused unit's coordinate is (0, 0), so the
// two sets are added.
#version 110

varying vec2 vUV;

void main()
{
    vUV = gl_MultiTexCoord0.xy + gl_MultiTexCoord1.xy;
    gl_FrontColor = gl_Color;
    gl_BackColor = gl_Color;
    gl_Position = ftransform();
}
