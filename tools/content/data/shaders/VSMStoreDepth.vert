// Variance shadow map, depth store: the model seen from the light.
#version 110

uniform mat4 modelMatrix;

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * (modelMatrix * gl_Vertex);
}
