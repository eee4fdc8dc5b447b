// Default lit, shadowed shader for skinned meshes: the bones of the skeleton's palette move
// the vertex in model space, then as for unskinned meshes.
#version 110

uniform mat4 modelMatrix;

varying vec3 vNormal;
varying vec4 vShadowCoord;       // the dynamic (or variance) map
varying vec4 vStaticShadowCoord; // the static map, seen from its own light
varying vec2 vUV;

// Skinning: up to three bones per vertex. The bone palette indices come packed as
// i0 * 65536 + i1 * 256 + i2 and the weights as (w0 * 65536 + w1 * 256 + w2) / 2^24 with each
// weight in 255ths; an unused influence has index 255 and weight 0.
uniform mat4 skinMatrixPalete[64];
attribute float skinInfoBoneIPkg;
attribute float skinInfoBoneWPkg;

mat4 Bone(float index)
{
    return skinMatrixPalete[int(clamp(index, 0.0, 63.0))];
}

void Skin(vec4 position, vec3 normal, out vec4 skinnedPosition, out vec3 skinnedNormal)
{
    float packedIndex = skinInfoBoneIPkg;
    float i0 = floor(packedIndex / 65536.0);
    float i1 = floor((packedIndex - i0 * 65536.0) / 256.0);
    float i2 = packedIndex - i0 * 65536.0 - i1 * 256.0;

    float w = skinInfoBoneWPkg * 256.0;
    float w0 = floor(w);
    w = (w - w0) * 256.0;
    float w1 = floor(w);
    float w2 = floor((w - w1) * 256.0);
    float total = w0 + w1 + w2;
    if (total <= 0.0)
    {
        skinnedPosition = position;
        skinnedNormal = normal;
        return;
    }
    // The stored weights are truncated: scale them back to a sum of one.
    w0 /= total;
    w1 /= total;
    w2 /= total;
    mat4 m0 = Bone(i0);
    mat4 m1 = Bone(i1);
    mat4 m2 = Bone(i2);
    skinnedPosition = (m0 * position) * w0 + (m1 * position) * w1 + (m2 * position) * w2;
    skinnedPosition.w = 1.0;
    vec4 n = vec4(normal, 0.0);
    skinnedNormal = ((m0 * n) * w0 + (m1 * n) * w1 + (m2 * n) * w2).xyz;
}

void main()
{
    vec4 position;
    vec3 normal;
    Skin(gl_Vertex, gl_Normal, position, normal);
    vec4 world = modelMatrix * position;
    vNormal = (modelMatrix * vec4(normal, 0.0)).xyz;
    vShadowCoord = gl_TextureMatrix[0] * world;
    vStaticShadowCoord = gl_TextureMatrix[1] * world;
    vUV = gl_MultiTexCoord1.xy;
    gl_Position = gl_ModelViewProjectionMatrix * world;
}
