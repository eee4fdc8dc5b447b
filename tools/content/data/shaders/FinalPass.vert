// Final pass: the full-screen quad that shows the scene map. The fragment stage reads the map
// at its own pixel, so the quad's texture coordinates are not needed.
#version 110

void main()
{
    gl_Position = ftransform();
}
