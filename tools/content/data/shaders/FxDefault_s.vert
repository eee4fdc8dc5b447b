// Effect materials on model meshes (glowing parts, screens): placed by the mesh draw's world
// matrix, texture coordinates on client unit 1.
#version 110

uniform mat4 modelMatrix;

varying vec2 vUV;

void main()
{
    vUV = gl_MultiTexCoord1.xy;
    gl_Position = gl_ModelViewProjectionMatrix * (modelMatrix * gl_Vertex);
}
