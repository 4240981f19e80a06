#include "SyntheticPhoto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// A well-mixed hash, so the picture is the same on every run and every machine.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double unitHash(int x, int y, std::uint32_t seed)
{
    return double(hash(std::uint32_t(x), std::uint32_t(y), seed)) / 4294967295.0;
}

// Smoothly interpolated lattice noise in [0, 1]; octaves of it give foliage and rock a texture
// with detail at every scale, which is what makes a photo's JPEG large.
double valueNoise(double x, double y, std::uint32_t seed)
{
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = std::lerp(unitHash(x0, y0, seed), unitHash(x0 + 1, y0, seed), sx);
    const double bottom = std::lerp(unitHash(x0, y0 + 1, seed), unitHash(x0 + 1, y0 + 1, seed), sx);
    return std::lerp(top, bottom, sy);
}

double fractalNoise(double x, double y, std::uint32_t seed)
{
    double sum = 0;
    double amplitude = 0.5;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * valueNoise(x, y, seed + std::uint32_t(octave));
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum / 0.96875;
}

int channel(double value)
{
    return std::clamp(int(std::lround(value)), 0, 255);
}

} // namespace

QImage makeSyntheticPhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const double w = width;
    const double h = height;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = x / w;
            const double v = y / h;
            const double ridge = 0.45 + 0.08 * std::sin(u * 2 * std::numbers::pi * 1.7) +
                                 0.06 * (fractalNoise(u * 6, 0.5, 7) - 0.5);
            double r, g, b;
            if (v < ridge) {
                // Sky: a vertical gradient brightening towards a sun on the upper right.
                const double glow =
                    std::exp(-((u - 0.78) * (u - 0.78) + (v - 0.12) * (v - 0.12)) * 18.0);
                const double cloud = std::max(0.0, fractalNoise(u * 4, v * 9, 11) - 0.55) * 2.2;
                r = 70 + 110 * v + 150 * glow + 120 * cloud;
                g = 120 + 80 * v + 130 * glow + 120 * cloud;
                b = 200 + 40 * v + 60 * glow + 100 * cloud;
            } else {
                // Ground: green-brown hills with leafy texture and shading towards the bottom.
                const double leaves = fractalNoise(u * 90, v * 70, 23);
                const double soil = fractalNoise(u * 12, v * 10, 31);
                const double shade = 1.0 - 0.45 * (v - ridge) / (1.0 - ridge);
                r = (60 + 90 * soil + 50 * leaves) * shade;
                g = (80 + 70 * leaves + 40 * soil) * shade;
                b = (30 + 40 * soil + 20 * leaves) * shade;
            }
            // Sensor grain, a few levels either way, as every real photo has.
            const double grain = (unitHash(x, y, 97) - 0.5) * 10;
            line[x] = qRgb(channel(r + grain), channel(g + grain), channel(b + grain));
        }
    }
    return image;
}
