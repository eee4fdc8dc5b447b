// Lit model without texture. The mesh draw gives the model's world matrix; the view is in
// the modelview matrix.
#version 110

uniform mat4 modelMatrix;

varying vec3 vNormal;

void main()
{
    vec4 world = modelMatrix * gl_Vertex;
    vNormal = (modelMatrix * vec4(gl_Normal, 0.0)).xyz;
    gl_Position = gl_ModelViewProjectionMatrix * world;
}
