#include "JpegReencoding.h"

#include "JpegBands.h"
#include "JpegErrors.h"
#include "JpegScaledDecode.h"

#include <QColorSpace>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using JpegBands::BandPixels;
using JpegBands::bandSpan;
using JpegBands::Geometry;

// Qt keeps an embedded profile only when it understands it, and writes back its own bytes for it.
QByteArray profileQtWrites(j_decompress_ptr info)
{
    JOCTET *data = nullptr;
    unsigned int length = 0;
    if (!jpeg_read_icc_profile(info, &data, &length))
        return {};
    const QByteArray embedded(reinterpret_cast<const char *>(data), qsizetype(length));
    std::free(data);
    return QColorSpace::fromIccProfile(embedded).iccProfile();
}

bool hasComment(j_decompress_ptr info)
{
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_COM)
            return true;
    }
    return false;
}

// Bands between the decoder, which fills them, and the encoders, which take each once it is
// full. The decoder waits before starting a band while `limit` bands are held, so memory stays
// at a few bands whatever the photo's size.
class BandQueue {
public:
    BandQueue(const Geometry &geometry, int limit)
        : m_geometry(geometry), m_stride(size_t(geometry.width) * 3), m_bands(geometry.bandCount()),
          m_limit(limit)
    {}

    // Where the decoder writes stored row `row`; null when the encoders failed.
    JSAMPROW rowFor(JDIMENSION row)
    {
        const JDIMENSION along = m_geometry.along(row);
        Band &band = m_bands[along / bandSpan];
        if (!band.pixels) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_failed || m_held < m_limit; });
            if (m_failed)
                return nullptr;
            ++m_held;
            lock.unlock();
            // Every row is written before it is read, so the pixels need no clearing; the byte
            // after them lets the encoders copy the last pixel as four bytes.
            const size_t size = m_stride * m_geometry.rowsOfBand(along / bandSpan);
            band.pixels.reset(new JSAMPLE[size + 1]);
            band.pixels[size] = 0;
        }
        return band.pixels.get() + m_stride * (along % bandSpan);
    }

    // The decoder wrote stored rows [first, end).
    void rowsDone(JDIMENSION first, JDIMENSION end)
    {
        std::vector<JDIMENSION> full;
        for (JDIMENSION row = first; row < end; ++row) {
            const JDIMENSION index = m_geometry.along(row) / bandSpan;
            if (++m_bands[index].decodedRows == m_geometry.rowsOfBand(index))
                full.push_back(index);
        }
        if (full.empty())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_full.insert(m_full.end(), full.begin(), full.end());
        }
        m_changed.notify_all();
    }

    // The decoder is done, or gave up.
    void finish(bool decoded)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
            m_failed = m_failed || !decoded;
        }
        m_changed.notify_all();
    }

    // An encoder's next full band; none once every band is taken or something failed.
    std::optional<JDIMENSION> take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_failed || m_finished || !m_full.empty(); });
        if (m_failed || m_full.empty())
            return std::nullopt;
        const JDIMENSION band = m_full.front();
        m_full.pop_front();
        return band;
    }

    BandPixels pixels(JDIMENSION band) const
    {
        return {m_bands[band].pixels.get(), m_stride, m_geometry.rowsOfBand(band)};
    }

    // An encoder is done with a band: it is freed for the decoder.
    void release(JDIMENSION band, bool encoded)
    {
        m_bands[band].pixels.reset();
        {
            const std::lock_guard lock(m_mutex);
            --m_held;
            m_failed = m_failed || !encoded;
        }
        m_changed.notify_all();
    }

    bool failed() const
    {
        const std::lock_guard lock(m_mutex);
        return m_failed;
    }

private:
    struct Band {
        std::unique_ptr<JSAMPLE[]> pixels;
        JDIMENSION decodedRows = 0; // the decoder's alone
    };

    const Geometry m_geometry;
    const size_t m_stride;
    std::vector<Band> m_bands;
    const int m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<JDIMENSION> m_full;
    int m_held = 0;
    bool m_finished = false;
    bool m_failed = false;
};

// Encoders beside the decoder: enough that they keep up with it.
int encoderCount()
{
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
}

// What the decoder starts once it knows the picture's size.
struct Reencoding {
    Reencoding(QByteArray jpeg, QImageIOHandler::Transformations turn, int shrink, int quality)
        : jpeg(std::move(jpeg)), turn(turn), shrink(shrink), quality(quality)
    {}

    const QByteArray jpeg;
    const QImageIOHandler::Transformations turn;
    const int shrink;
    const int quality;
    std::optional<Geometry> geometry;
    std::optional<BandQueue> queue;
    std::unique_ptr<JpegBands::Encoding> encoding;
    QImage reduced;
    // An upright photo's reduced copy, decoded as Qt's reader decodes it at that scale.
    std::unique_ptr<JpegScaledDecode> scaled;
    std::vector<std::thread> encoders;

    // An upright photo's reduced copy is decoded beside the full decode from its header on.
    void headerRead(j_decompress_ptr info)
    {
        if (shrink == 1 || turn != QImageIOHandler::TransformationNone)
            return;
        scaled = std::make_unique<JpegScaledDecode>(
            jpeg, JpegReencoding::reducedSize(
                      QSize(int(info->image_width), int(info->image_height)), shrink));
        scaled->headerRead(info);
    }

    // False when the picture cannot be re-encoded here.
    bool start(JDIMENSION width, JDIMENSION height, QByteArray iccProfile)
    {
        const Geometry &known = geometry.emplace(width, height, turn);
        encoding = JpegBands::Encoding::make(known, std::move(iccProfile), quality);
        if (!encoding)
            return false;
        JpegBands::Reduction reduction{.shrink = 1};
        if (shrink > 1 && !scaled) {
            reduction.shrink = shrink;
            reduced =
                QImage(JpegReencoding::reducedSize(
                           QSize(int(known.uprightWidth()), int(known.uprightHeight())), shrink),
                       QImage::Format_RGB32);
            if (reduced.isNull())
                return false;
            // Taken once here: bits() may detach, which the encoders' threads must not race on.
            reduction.bits = reduced.bits();
            reduction.bytesPerLine = reduced.bytesPerLine();
        }
        const int count = encoderCount();
        queue.emplace(known, count + 2);
        for (int i = 0; i < count; ++i) {
            encoders.emplace_back([this, reduction] {
                while (const std::optional<JDIMENSION> band = queue->take()) {
                    const bool encoded = JpegBands::encodeBand(
                        *geometry, *band, queue->pixels(*band), *encoding, reduction);
                    queue->release(*band, encoded);
                }
            });
        }
        return true;
    }

    // Waits for the encoders; true when every band was encoded.
    bool finish(bool decoded)
    {
        if (scaled)
            scaled->fullDecodeEnded(decoded);
        if (!queue)
            return false;
        queue->finish(decoded);
        for (std::thread &encoder : encoders)
            encoder.join();
        return !queue->failed();
    }
};

// Reads the header and, for a colour picture without comments, decodes every row into the
// re-encoding's bands. Holds no object with a destructor across the libjpeg calls.
bool decodeInto(const QByteArray &jpeg, Reencoding &reencoding)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    errors.use(reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 3 || hasComment(&info) ||
        (info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    reencoding.headerRead(&info);
    jpeg_start_decompress(&info);
    if (!reencoding.start(info.output_width, info.output_height, profileQtWrites(&info))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (reencoding.scaled)
        reencoding.scaled->decompressStarted(&info);
    BandQueue &queue = *reencoding.queue;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) {
            rows[i] = queue.rowFor(first + i);
            if (!rows[i]) {
                jpeg_destroy_decompress(&info);
                return false;
            }
        }
        jpeg_read_scanlines(&info, rows, count);
        queue.rowsDone(first, info.output_scanline);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QSize JpegReencoding::reducedSize(QSize size, int shrink)
{
    return {(size.width() + shrink - 1) / shrink, (size.height() + shrink - 1) / shrink};
}

std::optional<JpegReencoding::ReencodedPhoto>
JpegReencoding::reencodeOnce(const QByteArray &jpeg, double quality,
                             QImageIOHandler::Transformations turn, int shrink)
{
    Reencoding reencoding(jpeg, turn, shrink,
                          int(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0)));
    const bool decoded = decodeInto(jpeg, reencoding);
    if (!reencoding.finish(decoded))
        return std::nullopt;
    if (reencoding.scaled)
        reencoding.reduced = reencoding.scaled->result().value_or(QImage());
    // Joining the bands' runs is the one step that cannot be split; it runs while the caller goes
    // on with the reduced picture.
    std::shared_ptr<const JpegBands::Encoding> encoding = std::move(reencoding.encoding);
    return ReencodedPhoto{std::move(reencoding.reduced),
                          QtConcurrent::run([encoding] { return encoding->totalBytes(); })};
}
