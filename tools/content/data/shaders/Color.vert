// Flat colour: lines and triangles of the vertex caches, coloured per vertex.
#version 110

void main()
{
    gl_FrontColor = gl_Color;
    gl_BackColor = gl_Color;
    gl_Position = ftransform();
}
