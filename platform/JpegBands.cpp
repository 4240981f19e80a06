#include "JpegBands.h"

#include "JpegErrors.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using JpegBands::BandPixels;
using JpegBands::bandSpan;
using JpegBands::Geometry;
using JpegBands::Reduction;

// Upright rows handed to the encoder at a time: one MCU row of the largest sampling.
constexpr JDIMENSION chunkRows = 32;

// Counts what the encoder writes around the scan (the markers), keeping none of it.
struct CountingDestination {
    jpeg_destination_mgr base;
    JOCTET buffer[4096];
    qsizetype written = 0;
};

void startCounting(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<CountingDestination *>(info->dest);
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = sizeof destination->buffer;
}

boolean countFullBuffer(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<CountingDestination *>(info->dest);
    destination->written += qsizetype(sizeof destination->buffer);
    startCounting(info);
    return TRUE;
}

void countRest(j_compress_ptr info)
{
    auto *destination = reinterpret_cast<CountingDestination *>(info->dest);
    destination->written +=
        qsizetype(sizeof destination->buffer - destination->base.free_in_buffer);
}

// As Qt's JPEG writer sets up its encoder for an RGB picture at `quality` (0-100).
void setUpLikeQt(jpeg_compress_struct &info, JDIMENSION width, JDIMENSION height, int quality)
{
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
}

// Fills `chunk` with the band's upright rows [first, first + count); under a quarter turn they
// are stored columns, read for all of the chunk's rows at once from each stored row, so that
// every cache line fetched serves a run of pixels.
void gatherRows(const Geometry &geometry, const BandPixels &band, JDIMENSION first,
                JDIMENSION count, JSAMPLE *chunk, size_t chunkStride, JSAMPROW *rows)
{
    for (JDIMENSION i = 0; i < count; ++i)
        rows[i] = chunk + chunkStride * i;
    if (!geometry.quarter) {
        for (JDIMENSION i = 0; i < count; ++i) {
            const JSAMPLE *from = band.row(first + i);
            if (!geometry.mirror) {
                rows[i] = const_cast<JSAMPROW>(from);
                continue;
            }
            for (JDIMENSION u = 0; u < geometry.width; ++u)
                std::copy_n(from + size_t(geometry.width - 1 - u) * 3, 3, rows[i] + size_t(u) * 3);
        }
        return;
    }
    // A pixel is copied as four bytes, the fourth landing where the next column's pixel goes
    // next (chunk rows and band rows have a byte to spare for the last one).
    const ptrdiff_t step = geometry.mirror ? -3 : 3;
    const size_t start = size_t(geometry.mirror ? geometry.width - 1 - first : first) * 3;
    for (JDIMENSION u = 0; u < band.rows; ++u) {
        const JSAMPLE *from = band.row(u) + start;
        JSAMPLE *to = chunk + size_t(u) * 3;
        for (JDIMENSION i = 0; i < count; ++i, from += step, to += chunkStride)
            std::memcpy(to, from, 4);
    }
}

// Averages the chunk's rows, upright rows [top, top + count) and columns [left, left + width)
// of the picture (top and left on block boundaries), into the reduced picture.
void reduceRows(const Reduction &reduction, const JSAMPROW *rows, JDIMENSION top, JDIMENSION count,
                JDIMENSION left, JDIMENSION width)
{
    const auto shrink = JDIMENSION(reduction.shrink);
    std::array<quint32, bandSpan * 3> sums{};
    for (JDIMENSION first = 0; first < count; first += shrink) {
        const JDIMENSION last = std::min(first + shrink, count);
        const JDIMENSION blocks = (width + shrink - 1) / shrink;
        std::fill_n(sums.begin(), size_t(blocks) * 3, 0);
        for (JDIMENSION y = first; y < last; ++y) {
            const JSAMPLE *pixel = rows[y];
            quint32 *sum = sums.data();
            for (JDIMENSION x = 0; x < width; sum += 3) {
                for (const JDIMENSION end = std::min(x + shrink, width); x < end; ++x, pixel += 3) {
                    sum[0] += pixel[0];
                    sum[1] += pixel[1];
                    sum[2] += pixel[2];
                }
            }
        }
        auto *line = reinterpret_cast<QRgb *>(
            reduction.bits + reduction.bytesPerLine * qsizetype((top + first) / shrink));
        line += left / shrink;
        for (JDIMENSION c = 0; c < blocks; ++c) {
            const quint32 n = std::min(shrink, width - c * shrink) * (last - first);
            const quint32 *sum = sums.data() + size_t(c) * 3;
            line[c] = qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n),
                           int((sum[2] + n / 2) / n));
        }
    }
}

// Reduces `width` columns at a time at most, so that the sums fit.
void reduceChunk(const Reduction &reduction, const JSAMPROW *rows, JDIMENSION top, JDIMENSION count,
                 JDIMENSION left, JDIMENSION width)
{
    std::array<JSAMPROW, chunkRows> part{};
    for (JDIMENSION x = 0; x < width; x += bandSpan) {
        for (JDIMENSION i = 0; i < count; ++i)
            part[i] = rows[i] + size_t(x) * 3;
        reduceRows(reduction, part.data(), top, count, left + x, std::min(bandSpan, width - x));
    }
}

} // namespace

Geometry::Geometry(JDIMENSION storedWidth, JDIMENSION storedHeight,
                   QImageIOHandler::Transformations turn)
    : width(storedWidth), height(storedHeight),
      mirror(turn.testFlag(QImageIOHandler::TransformationMirror)),
      flip(turn.testFlag(QImageIOHandler::TransformationFlip)),
      quarter(turn.testFlag(QImageIOHandler::TransformationRotate90))
{}

JDIMENSION Geometry::rowsOfBand(JDIMENSION band) const
{
    return std::min(bandSpan, height - band * bandSpan);
}

// Upright row v (or column, under a quarter turn) is stored row v, or height - 1 - v when the
// turn reverses the rows: flipped, or turned a quarter without a flip.
JDIMENSION Geometry::along(JDIMENSION storedRow) const
{
    return flip != quarter ? height - 1 - storedRow : storedRow;
}

std::unique_ptr<JpegBands::Encoding> JpegBands::Encoding::make(const Geometry &geometry,
                                                               QByteArray iccProfile, int quality)
{
    auto encoding = std::make_unique<Encoding>();
    encoding->iccProfile = std::move(iccProfile);
    encoding->quality = quality;
    jpeg_compress_struct info;
    JpegErrors errors;
    errors.use(reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return nullptr;
    }
    jpeg_create_compress(&info);
    setUpLikeQt(info, geometry.uprightWidth(), geometry.uprightHeight(), quality);
    std::optional<JpegScanCount::ScanLayout> layout = JpegScanCount::layoutOf(&info);
    int mcuHeight = 0;
    for (int c = 0; c < info.num_components; ++c)
        mcuHeight = std::max(mcuHeight, info.comp_info[c].v_samp_factor * DCTSIZE);
    jpeg_destroy_compress(&info);
    if (!layout || mcuHeight > int(chunkRows))
        return nullptr;
    encoding->layout = *layout;
    const auto mcuRows = (geometry.uprightHeight() + JDIMENSION(mcuHeight) - 1) / mcuHeight;
    // Under a quarter turn each band holds a piece of every MCU row; else whole MCU rows.
    encoding->runs.resize(geometry.quarter ? size_t(mcuRows) * geometry.bandCount()
                                           : geometry.bandCount());
    return encoding;
}

std::optional<qsizetype> JpegBands::Encoding::totalBytes() const
{
    const std::optional<qsizetype> scan = JpegScanCount::scanBytes(layout, runs);
    if (!scan)
        return std::nullopt;
    return markerBytes + *scan;
}

bool JpegBands::encodeBand(const Geometry &geometry, JDIMENSION band, const BandPixels &pixels,
                           Encoding &encoding, const Reduction &reduction)
{
    const JDIMENSION offset = band * bandSpan;
    const JDIMENSION width = geometry.quarter ? pixels.rows : geometry.width;
    const JDIMENSION height = geometry.quarter ? geometry.width : pixels.rows;
    std::vector<JpegScanCount::Run *> runOfRow;
    if (geometry.quarter) {
        for (size_t run = band; run < encoding.runs.size(); run += geometry.bandCount())
            runOfRow.push_back(&encoding.runs[run]);
    } else {
        runOfRow.assign((height + DCTSIZE - 1) / DCTSIZE, &encoding.runs[band]);
    }
    const size_t chunkStride = size_t(width) * 3 + 1;
    std::vector<JSAMPLE> chunk(chunkStride * chunkRows);

    jpeg_compress_struct info;
    JpegErrors errors;
    CountingDestination destination;
    destination.base.init_destination = startCounting;
    destination.base.empty_output_buffer = countFullBuffer;
    destination.base.term_destination = countRest;
    errors.use(reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.base;
    setUpLikeQt(info, width, height, encoding.quality);
    jpeg_start_compress(&info, TRUE);
    // The markers are the same for every band but for the picture's size, which takes the same
    // bytes whatever it is: the first band writes and counts them for the whole picture.
    if (band == 0 && !encoding.iccProfile.isEmpty())
        jpeg_write_icc_profile(&info,
                               reinterpret_cast<const JOCTET *>(encoding.iccProfile.constData()),
                               unsigned(encoding.iccProfile.size()));
    if (!JpegScanCount::captureRuns(&info, encoding.layout, runOfRow)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    std::array<JSAMPROW, chunkRows> rows{};
    while (info.next_scanline < info.image_height) {
        const JDIMENSION first = info.next_scanline;
        const JDIMENSION count = std::min(chunkRows, info.image_height - first);
        gatherRows(geometry, pixels, first, count, chunk.data(), chunkStride, rows.data());
        if (reduction.shrink > 1)
            reduceChunk(reduction, rows.data(), geometry.quarter ? first : offset + first, count,
                        geometry.quarter ? offset : 0, width);
        jpeg_write_scanlines(&info, rows.data(), count);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (band == 0)
        encoding.markerBytes = destination.written;
    return true;
}
