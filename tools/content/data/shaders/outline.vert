// Black outline shell: the mesh pushed out along its normals by outlineUnits world units; the
// outline material culls front faces, so only the shell's back shows around the model.
#version 110

uniform mat4 modelMatrix;
uniform float outlineUnits;

void main()
{
    vec4 world = modelMatrix * gl_Vertex;
    vec3 n = (modelMatrix * vec4(gl_Normal, 0.0)).xyz;
    if (dot(n, n) > 1e-12)
        world.xyz += normalize(n) * outlineUnits;
    gl_Position = gl_ModelViewProjectionMatrix * world;
}
