#version 440
// A Gaussian blur of a standard deviation of 1.5 texels along one direction: nine texels
// reached with five taps, the outer pairs taken between texels (the texture is sampled linearly)
// with their summed weights.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // One texel along the direction, in texture coordinates.
    vec2 texelStep;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 at = qt_TexCoord0;
    const float centreWeight = 0.2666;
    const vec2 pairWeights = vec2(0.3230, 0.0437);
    const vec2 pairOffsets = vec2(1.3392, 3.1745);
    vec4 sum = centreWeight * texture(source, at);
    for (int i = 0; i < 2; ++i) {
        vec2 offset = pairOffsets[i] * texelStep;
        sum += pairWeights[i] * (texture(source, at + offset) + texture(source, at - offset));
    }
    fragColor = sum * qt_Opacity;
}
