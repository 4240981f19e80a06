#include "LanczosResampler.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr int lobes = 3;
// Enlarging never stretches the kernel, so each output sample reads the same number of inputs.
constexpr int tapCount = 2 * lobes;
constexpr int channels = 3;
constexpr int rowsPerTask = 16;

double lanczos(double x)
{
    if (x == 0.0)
        return 1.0;
    if (std::abs(x) >= lobes)
        return 0.0;
    const double px = std::numbers::pi * x;
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

// The inputs of one output sample: source positions clamped to the edge (so borders repeat their
// outermost pixel) and weights that add up to one (so flat areas keep their exact value).
struct Taps {
    std::array<int, tapCount> index;
    std::array<float, tapCount> weight;
};

std::vector<Taps> tapsForAxis(int sourceLength, int factor)
{
    std::vector<Taps> axis(std::size_t(sourceLength) * std::size_t(factor));
    for (std::size_t out = 0; out < axis.size(); ++out) {
        // Pixel centres line up: output centre (out + 0.5) sits at source centre coordinate
        // (out + 0.5) / factor - 0.5.
        const double centre = (double(out) + 0.5) / factor - 0.5;
        const int first = int(std::floor(centre)) - lobes + 1;
        std::array<double, tapCount> weights{};
        double sum = 0.0;
        for (int k = 0; k < tapCount; ++k) {
            weights[k] = lanczos(centre - (first + k));
            sum += weights[k];
            axis[out].index[k] = std::clamp(first + k, 0, sourceLength - 1);
        }
        for (int k = 0; k < tapCount; ++k)
            axis[out].weight[k] = float(weights[k] / sum);
    }
    return axis;
}

int toByte(float value)
{
    return int(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

struct RowRange {
    int begin;
    int end;
};

template <typename RowFunction> void forEachRowInParallel(int rowCount, RowFunction function)
{
    std::vector<RowRange> ranges;
    for (int row = 0; row < rowCount; row += rowsPerTask)
        ranges.push_back({row, std::min(row + rowsPerTask, rowCount)});
    QtConcurrent::blockingMap(ranges, [&function](const RowRange &range) {
        for (int row = range.begin; row < range.end; ++row)
            function(row);
    });
}

} // namespace

QImage enlargeLanczos3(const QImage &source, int factor)
{
    constexpr qint64 longestSide = std::numeric_limits<int>::max();
    if (source.isNull() || factor < 1 || qint64(source.width()) * factor > longestSide ||
        qint64(source.height()) * factor > longestSide)
        return {};
    const QImage input = source.convertToFormat(QImage::Format_RGB32);
    const int sourceHeight = input.height();
    const int width = input.width() * factor;
    const int height = sourceHeight * factor;
    QImage output(width, height, QImage::Format_RGB32);
    if (output.isNull())
        return {};
    // Taken once here: scanLine() on a non-const image may detach, which rows written from several
    // threads must not race on.
    uchar *const outputBits = output.bits();
    const qsizetype outputStride = output.bytesPerLine();

    const std::vector<Taps> columns = tapsForAxis(input.width(), factor);
    const std::vector<Taps> rows = tapsForAxis(sourceHeight, factor);
    const std::size_t rowStride = std::size_t(width) * channels;

    // Widen each source row first; the tall second pass then reads whole rows of this buffer, which
    // keeps its inner loop sequential in memory.
    std::vector<float> widened(std::size_t(sourceHeight) * rowStride);
    forEachRowInParallel(sourceHeight, [&](int y) {
        const auto *line = reinterpret_cast<const QRgb *>(input.constScanLine(y));
        float *out = widened.data() + std::size_t(y) * rowStride;
        for (int x = 0; x < width; ++x) {
            const Taps &taps = columns[std::size_t(x)];
            float red = 0, green = 0, blue = 0;
            for (int k = 0; k < tapCount; ++k) {
                const QRgb pixel = line[taps.index[k]];
                red += taps.weight[k] * float(qRed(pixel));
                green += taps.weight[k] * float(qGreen(pixel));
                blue += taps.weight[k] * float(qBlue(pixel));
            }
            out[0] = red;
            out[1] = green;
            out[2] = blue;
            out += channels;
        }
    });

    forEachRowInParallel(height, [&](int y) {
        const Taps &taps = rows[std::size_t(y)];
        std::array<const float *, tapCount> inputs;
        for (int k = 0; k < tapCount; ++k)
            inputs[k] = widened.data() + std::size_t(taps.index[k]) * rowStride;
        auto *line = reinterpret_cast<QRgb *>(outputBits + qsizetype(y) * outputStride);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(x) * channels;
            float sample[channels] = {0, 0, 0};
            for (int k = 0; k < tapCount; ++k) {
                for (int c = 0; c < channels; ++c)
                    sample[c] += taps.weight[k] * inputs[k][at + c];
            }
            line[x] = qRgb(toByte(sample[0]), toByte(sample[1]), toByte(sample[2]));
        }
    });
    return output;
}
