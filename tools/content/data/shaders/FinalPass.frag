// Final pass: the scene map on screen with the screen-wide effects. Centres are fractions of
// the screen measured from its bottom-left corner; radii are fractions of the screen height.
// With every effect off, a fade power of 1 and a grayness of 0 the image passes unchanged;
// a fade power of 0 gives black.
#version 110

uniform sampler2D text0; // the scene map, as large as the screen
uniform float xStep;     // 1 / screen width
uniform float yStep;     // 1 / screen height
uniform float fadePower;
uniform float grayness;
uniform float enableLensEffect;
uniform float lensCenterX;
uniform float lensCenterY;
uniform float lensRadius;
uniform float enableRadialBlur;
uniform float radialBlurCenterX;
uniform float radialBlurCenterY;
uniform float radialBlurRadius; // blur strength, 0 to 2
uniform float enableShockWave;
uniform float shockWaveCenterX;
uniform float shockWaveCenterY;
uniform float shockWaveTime;    // seconds since the wave started
uniform float enableTVEffect;
uniform float randomNumber;     // a new value in [0, 1] every frame

// Screen units with the same scale on both axes: x is stretched by the aspect ratio.
vec2 ToSquare(vec2 v, float aspect) { return vec2(v.x * aspect, v.y); }
vec2 FromSquare(vec2 v, float aspect) { return vec2(v.x / aspect, v.y); }

float Noise(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233)) + randomNumber * 43.17) * 43758.5453);
}

void main()
{
    vec2 uv = gl_FragCoord.xy * vec2(xStep, yStep);
#ifdef PLAIN_COPY
    // The form the engine draws with while every effect is off, the fade is 1 and the grayness
    // 0: one read of the map, the same pixels as the full form below gives then.
    gl_FragColor = vec4(texture2D(text0, uv).rgb, 1.0);
#else
    float aspect = xStep > 0.0 ? yStep / xStep : 1.0;

    if (enableLensEffect > 0.5 && lensRadius > 0.0)
    {
        // A magnifying glass: the middle of the circle is enlarged, its rim meets the image.
        vec2 d = ToSquare(uv - vec2(lensCenterX, lensCenterY), aspect);
        float k = length(d) / lensRadius;
        if (k < 1.0)
            uv = vec2(lensCenterX, lensCenterY) + FromSquare(d * mix(0.55, 1.0, k * k), aspect);
    }

    if (enableShockWave > 0.5 && shockWaveTime >= 0.0)
    {
        // A ring that grows from the centre and fades as it goes, pushing the image outwards.
        vec2 centre = vec2(shockWaveCenterX, shockWaveCenterY);
        vec2 d = ToSquare(uv - centre, aspect);
        float distance = length(d);
        float ring = shockWaveTime * 1.6;
        float offset = distance - ring;
        float width = 0.08;
        if (abs(offset) < width && distance > 0.0)
        {
            float wave = 1.0 - pow(abs(offset) / width, 0.8);
            float strength = 0.035 * wave * max(1.0 - shockWaveTime * 2.5, 0.0);
            uv -= FromSquare(d / distance * strength, aspect);
        }
    }

    vec4 colour;
    if (enableRadialBlur > 0.5 && radialBlurRadius > 0.0)
    {
        // Samples along the line towards the centre: the image streaks away from it.
        vec2 towards = uv - vec2(radialBlurCenterX, radialBlurCenterY);
        float reach = 0.06 * radialBlurRadius;
        colour = vec4(0.0);
        for (int i = 0; i < 10; ++i)
            colour += texture2D(text0, uv - towards * (reach * float(i) / 9.0));
        colour /= 10.0;
    }
    else
        colour = texture2D(text0, uv);

    if (enableTVEffect > 0.5)
    {
        // A surveillance monitor: green-grey picture, scan lines, snow and dark corners.
        float luminance = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
        vec3 monitor = vec3(luminance * 0.85, luminance * 1.05, luminance * 0.9);
        float scan = 0.82 + 0.18 * sin(gl_FragCoord.y * 3.14159);
        float snow = Noise(floor(gl_FragCoord.xy * 0.5)) * 0.22;
        vec2 fromCentre = uv - vec2(0.5);
        float vignette = clamp(1.2 - dot(fromCentre, fromCentre) * 2.2, 0.0, 1.0);
        float roll = 0.94 + 0.06 * sin(uv.y * 6.0 + randomNumber * 6.28318);
        colour.rgb = (monitor * scan * roll + snow) * vignette;
    }

    float luminance = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    colour.rgb = mix(colour.rgb, vec3(luminance), clamp(grayness, 0.0, 1.0));
    gl_FragColor = vec4(colour.rgb * clamp(fadePower, 0.0, 1.0), 1.0);
#endif
}
