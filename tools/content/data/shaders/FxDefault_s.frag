// Effect materials on model meshes: unlit, texture times the material's diffuse colour.
#version 110

uniform sampler2D DiffuseMap00;

varying vec2 vUV;

void main()
{
    gl_FragColor = texture2D(DiffuseMap00, vUV) * gl_FrontMaterial.diffuse;
}
