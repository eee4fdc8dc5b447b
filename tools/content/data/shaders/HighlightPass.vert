// Highlight pass: the full-screen quad that lays the highlight map over the picture.
#version 110

void main()
{
    gl_Position = ftransform();
}
