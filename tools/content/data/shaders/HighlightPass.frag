// Highlight pass: highlighted models were drawn alone into a transparent map; they come back
// as a bright rim around their shape over a faint tint of it, faded by the highlight fade.
#version 110

uniform sampler2D text0; // the highlight map, as large as the screen
uniform float xStep;
uniform float yStep;
uniform float fadePower;
uniform float grayness;

void main()
{
    vec2 uv = gl_FragCoord.xy * vec2(xStep, yStep);
    vec4 centre = texture2D(text0, uv);

    // Coverage of the neighbourhood: outside the shape but near it is the rim.
    float around = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            around = max(around, texture2D(text0, uv + vec2(float(x) * xStep,
                                                             float(y) * yStep)).a);
    float rim = clamp(around - centre.a, 0.0, 1.0);

    vec3 glow = vec3(1.0, 0.92, 0.55);
    vec3 colour = mix(centre.rgb * 0.6 + glow * 0.4, glow, rim);
    float luminance = dot(colour, vec3(0.299, 0.587, 0.114));
    colour = mix(colour, vec3(luminance), clamp(grayness, 0.0, 1.0));
    float alpha = max(rim, centre.a * 0.25) * clamp(fadePower, 0.0, 1.0);
    gl_FragColor = vec4(colour, alpha);
}
