// Variance shadow map, depth store: depth and squared depth (the two moments), with the
// depth's slope folded into the second moment against acne on steep faces.
#version 110

void main()
{
    float depth = gl_FragCoord.z;
    float dx = dFdx(depth);
    float dy = dFdy(depth);
    gl_FragColor = vec4(depth, depth * depth + 0.25 * (dx * dx + dy * dy), 0.0, 1.0);
}
