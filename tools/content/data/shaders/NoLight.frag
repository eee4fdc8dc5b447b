// Unlit textured quads: texture times colour; the sprite's alpha and the overlay fade make it
// transparent.
#version 110

uniform sampler2D text0;
uniform float alphaValue;
uniform float fadePower;

varying vec2 vUV;

void main()
{
    vec4 colour = texture2D(text0, vUV) * gl_Color;
    colour.a *= alphaValue * clamp(fadePower, 0.0, 1.0);
    gl_FragColor = colour;
}
