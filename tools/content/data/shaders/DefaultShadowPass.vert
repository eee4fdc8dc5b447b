// Shadow-map depth pass: the model seen from the light (its camera is the current view).
#version 110

uniform mat4 modelMatrix;

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * (modelMatrix * gl_Vertex);
}
