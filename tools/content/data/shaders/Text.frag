// Texture-font text: the glyph's coverage in the text's colour, faded with the overlay.
#version 110

uniform sampler2D text0; // the font texture, bound on unit 0
uniform float red;
uniform float green;
uniform float blue;
uniform float alphaValue;
uniform float fadePower;

void main()
{
    vec4 glyph = texture2D(text0, gl_TexCoord[0].xy);
    gl_FragColor = vec4(red, green, blue, alphaValue * clamp(fadePower, 0.0, 1.0)) * glyph;
}
