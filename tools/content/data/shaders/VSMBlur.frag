// Variance shadow map blur: seven taps of a Gaussian along one axis; ScaleU is the step
// between taps, (step, 0) for the horizontal pass and (0, step) for the vertical one.
#version 110

uniform sampler2D text0;
uniform vec2 ScaleU;

varying vec2 vUV;

void main()
{
    vec4 sum = texture2D(text0, vUV) * 0.3125;
    sum += (texture2D(text0, vUV + ScaleU) + texture2D(text0, vUV - ScaleU)) * 0.234375;
    sum += (texture2D(text0, vUV + 2.0 * ScaleU) + texture2D(text0, vUV - 2.0 * ScaleU)) * 0.09375;
    sum += (texture2D(text0, vUV + 3.0 * ScaleU) + texture2D(text0, vUV - 3.0 * ScaleU)) * 0.015625;
    gl_FragColor = sum;
}
