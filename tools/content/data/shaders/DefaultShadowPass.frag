// Shadow-map depth pass: only depth is kept (colour writes are off).
#version 110

void main()
{
    gl_FragColor = vec4(1.0);
}
