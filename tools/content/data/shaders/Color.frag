// Flat colour: the interpolated vertex colour, as it is.
#version 110

void main()
{
    gl_FragColor = gl_Color;
}
