#include "JpegReencoding.h"

#include <QColorSpace>
#include <QFutureInterface>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// setjmp of the call that failed. Warnings are silent, as in Qt's reader.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

void useErrorManager(ErrorManager &errors, j_common_ptr info)
{
    info->err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    errors.base.output_message = ignoreMessage;
}

// The decoded picture as RGB rows, filled by the decoder and read by its followers (the encoder,
// the reducer) as they come. It keeps `capacity` rows in a ring: the decoder waits before
// overwriting a row that a follower has not released yet, so followers that keep up read rows
// still in the cache and a large photo never takes its full size in memory. A store whose
// capacity is the picture's height keeps it whole.
class RowStore {
public:
    RowStore(JDIMENSION width, JDIMENSION capacity, int followers)
        : m_stride(size_t(width) * 3), m_capacity(capacity),
          // Every row is written before it is read, so the pixels need no clearing.
          m_pixels(new JSAMPLE[m_stride * capacity]), m_released(size_t(followers), 0)
    {}

    JSAMPROW row(JDIMENSION index) { return m_pixels.get() + m_stride * (index % m_capacity); }

    // The decoder waits until rows up to `end` may be written; false when a follower failed.
    bool waitForRoom(JDIMENSION end)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] {
            return m_failed ||
                   *std::min_element(m_released.begin(), m_released.end()) + m_capacity >= end;
        });
        return !m_failed;
    }

    void publish(JDIMENSION rows)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_rows = rows;
        }
        m_changed.notify_all();
    }

    // Decoding, or a follower, failed: everyone waiting gives up.
    void fail()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_failed = true;
        }
        m_changed.notify_all();
    }

    // A follower waits until `rows` rows are decoded; false when decoding failed first.
    bool waitFor(JDIMENSION rows)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_failed || m_rows >= rows; });
        return m_rows >= rows;
    }

    // Follower `follower` is done with the rows before `rows`.
    void release(int follower, JDIMENSION rows)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_released[size_t(follower)] = rows;
        }
        m_changed.notify_all();
    }

private:
    size_t m_stride;
    JDIMENSION m_capacity;
    std::unique_ptr<JSAMPLE[]> m_pixels;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    JDIMENSION m_rows = 0;
    std::vector<JDIMENSION> m_released;
    bool m_failed = false;
};

enum Follower { encoder, reducer };

// Counts the encoder's output instead of keeping it.
struct CountingDestination {
    jpeg_destination_mgr base;
    JOCTET buffer[16384];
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

struct Picture {
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    QByteArray iccProfile; // as Qt would write it back: empty when Qt would write none
};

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

// Reads the header and, for a colour picture without comments, decodes every row into a store
// made by `makeStore`, publishing rows as they come. Holds no object with a destructor, since an
// error jumps out of the libjpeg calls.
bool decodeRows(const QByteArray &jpeg, Picture &picture, RowStore *(*makeStore)(void *, Picture &),
                void *context)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    useErrorManager(errors, reinterpret_cast<j_common_ptr>(&info));
    RowStore *volatile store = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (store)
            store->fail();
        return store != nullptr;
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
    picture.iccProfile = profileQtWrites(&info);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = info.output_width;
    picture.height = info.output_height;
    store = makeStore(context, picture);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - first);
        if (!store->waitForRoom(first + count)) {
            jpeg_destroy_decompress(&info);
            return true;
        }
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = store->row(first + i);
        jpeg_read_scanlines(&info, rows, count);
        store->publish(info.output_scanline);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Where an upright pixel comes from in the stored picture, as Qt turns it: mirrored and flipped
// first, then turned a quarter clockwise.
struct Turn {
    JDIMENSION width;  // stored
    JDIMENSION height; // stored
    bool mirror;
    bool flip;
    bool quarter;

    Turn(const Picture &picture, QImageIOHandler::Transformations turn)
        : width(picture.width), height(picture.height),
          mirror(turn.testFlag(QImageIOHandler::TransformationMirror)),
          flip(turn.testFlag(QImageIOHandler::TransformationFlip)),
          quarter(turn.testFlag(QImageIOHandler::TransformationRotate90))
    {}

    JDIMENSION uprightWidth() const { return quarter ? height : width; }
    JDIMENSION uprightHeight() const { return quarter ? width : height; }
};

// Upright rows gathered at a time. Under a quarter turn an upright row is a stored column: each
// stored row is read for this many neighbouring columns at a time, so that every cache line and
// memory page fetched serves a run of pixels instead of one.
constexpr JDIMENSION bandRows = 64;

// Fills `band` with the upright rows [first, first + count) once the whole picture is decoded.
void gatherUprightRows(RowStore &store, const Turn &turn, JDIMENSION first, JDIMENSION count,
                       std::vector<JSAMPLE> &band)
{
    const size_t stride = size_t(turn.uprightWidth()) * 3;
    if (!turn.quarter) {
        for (JDIMENSION i = 0; i < count; ++i) {
            const JDIMENSION v = first + i;
            const JSAMPLE *from = store.row(turn.flip ? turn.height - 1 - v : v);
            JSAMPLE *to = band.data() + stride * i;
            if (!turn.mirror) {
                std::copy_n(from, stride, to);
                continue;
            }
            for (JDIMENSION u = 0; u < turn.width; ++u)
                std::copy_n(from + size_t(turn.width - 1 - u) * 3, 3, to + size_t(u) * 3);
        }
        return;
    }
    // Upright (u, v) is stored at column v (mirrored: width - 1 - v) of row height - 1 - u
    // (flipped: u). The band is filled in tiles of tileColumns upright columns, so that the
    // stored rows and band rows a tile touches stay in the cache while it is copied.
    constexpr JDIMENSION tileColumns = 64;
    std::array<const JSAMPLE *, tileColumns> rows{};
    for (JDIMENSION u0 = 0; u0 < turn.height; u0 += tileColumns) {
        const JDIMENSION columns = std::min(tileColumns, turn.height - u0);
        for (JDIMENSION k = 0; k < columns; ++k)
            rows[k] = store.row(turn.flip ? u0 + k : turn.height - 1 - (u0 + k));
        for (JDIMENSION i = 0; i < count; ++i) {
            const JDIMENSION v = first + i;
            const size_t offset = size_t(turn.mirror ? turn.width - 1 - v : v) * 3;
            JSAMPLE *to = band.data() + stride * i + size_t(u0) * 3;
            for (JDIMENSION k = 0; k < columns; ++k, to += 3) {
                const JSAMPLE *from = rows[k] + offset;
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
            }
        }
    }
}

// Encodes the upright rows as Qt's JPEG writer does at `quality` (0-100) and counts the bytes;
// none when the rows never all arrive. Without a turn each row is encoded as soon as it is
// decoded; with one, the encoder waits for the whole picture.
std::optional<qsizetype> encodeRows(RowStore &store, const Picture &picture, int quality,
                                    QImageIOHandler::Transformations transformation)
{
    const Turn turn(picture, transformation);
    const bool upright = transformation == QImageIOHandler::TransformationNone;
    if (!upright && !store.waitFor(picture.height))
        return std::nullopt;
    std::vector<JSAMPLE> band(upright ? 0 : size_t(turn.uprightWidth()) * 3 * bandRows);
    jpeg_compress_struct info;
    ErrorManager errors;
    CountingDestination destination;
    destination.base.init_destination = startCounting;
    destination.base.empty_output_buffer = countFullBuffer;
    destination.base.term_destination = countRest;
    useErrorManager(errors, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        store.fail();
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.base;
    info.image_width = turn.uprightWidth();
    info.image_height = turn.uprightHeight();
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (!picture.iccProfile.isEmpty())
        jpeg_write_icc_profile(&info,
                               reinterpret_cast<const JOCTET *>(picture.iccProfile.constData()),
                               unsigned(picture.iccProfile.size()));
    while (info.next_scanline < info.image_height) {
        if (upright) {
            if (!store.waitFor(info.next_scanline + 1)) {
                jpeg_destroy_compress(&info);
                return std::nullopt;
            }
            JSAMPROW row = store.row(info.next_scanline);
            jpeg_write_scanlines(&info, &row, 1);
            // Released a chunk at a time, so the decoder is not woken for every row.
            if (info.next_scanline % 16 == 0 || info.next_scanline == info.image_height)
                store.release(encoder, info.next_scanline);
            continue;
        }
        const JDIMENSION count =
            std::min<JDIMENSION>(bandRows, info.image_height - info.next_scanline);
        gatherUprightRows(store, turn, info.next_scanline, count, band);
        JSAMPROW rows[bandRows];
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = band.data() + size_t(turn.uprightWidth()) * 3 * i;
        jpeg_write_scanlines(&info, rows, count);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return destination.written;
}

// Averages every `shrink` x `shrink` block of the stored rows as they are decoded, then turns
// the small picture as Qt would turn the large one. Null when the rows never all arrive.
QImage reduceRows(RowStore &store, const Picture &picture, int shrink,
                  QImageIOHandler::Transformations turn)
{
    const auto factor = JDIMENSION(shrink);
    const JDIMENSION width = (picture.width + factor - 1) / factor;
    const JDIMENSION height = (picture.height + factor - 1) / factor;
    QImage reduced(int(width), int(height), QImage::Format_RGB32);
    if (reduced.isNull()) {
        store.fail();
        return {};
    }
    std::vector<quint32> sums(size_t(width) * 3);
    for (JDIMENSION r = 0; r < height; ++r) {
        const JDIMENSION first = r * factor;
        const JDIMENSION last = std::min(first + factor, picture.height);
        if (!store.waitFor(last))
            return {};
        std::fill(sums.begin(), sums.end(), 0);
        for (JDIMENSION y = first; y < last; ++y) {
            const JSAMPLE *pixel = store.row(y);
            quint32 *sum = sums.data();
            for (JDIMENSION x = 0; x < picture.width; sum += 3) {
                const JDIMENSION end = std::min(x + factor, picture.width);
                for (; x < end; ++x, pixel += 3) {
                    sum[0] += pixel[0];
                    sum[1] += pixel[1];
                    sum[2] += pixel[2];
                }
            }
        }
        auto *line = reinterpret_cast<QRgb *>(reduced.scanLine(int(r)));
        for (JDIMENSION c = 0; c < width; ++c) {
            const quint32 columns = std::min(factor, picture.width - c * factor);
            const quint32 count = columns * (last - first);
            const quint32 *sum = sums.data() + size_t(c) * 3;
            line[c] = qRgb(int((sum[0] + count / 2) / count), int((sum[1] + count / 2) / count),
                           int((sum[2] + count / 2) / count));
        }
        store.release(reducer, last);
    }
    if (turn == QImageIOHandler::TransformationRotate270)
        return reduced.transformed(QTransform().rotate(270));
    reduced = std::move(reduced).mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                          turn.testFlag(QImageIOHandler::TransformationFlip));
    if (turn.testFlag(QImageIOHandler::TransformationRotate90))
        return reduced.transformed(QTransform().rotate(90));
    return reduced;
}

// Rows a store keeps while its followers keep up with the decoder: room for the decoder's 16 rows
// at a time beside the reducer's blocks of up to 8, and slack so that the three seldom wait for
// each other.
constexpr JDIMENSION ringRows = 256;

// The followers need threads of their own: a decoder waiting for room in the ring would wait for
// ever on a follower queued behind busy threads of a pool.
template <typename Result, typename Work> QFuture<Result> runOnThreadOfItsOwn(Work work)
{
    QFutureInterface<Result> outcome;
    outcome.reportStarted();
    std::thread([outcome, work = std::move(work)]() mutable {
        outcome.reportResult(work());
        outcome.reportFinished();
    }).detach();
    return outcome.future();
}

struct Pipeline {
    // The encoder may go on after the caller has its reduced picture, so it shares the rows.
    std::shared_ptr<RowStore> store;
    QFuture<std::optional<qsizetype>> encoded;
    QFuture<QImage> reduced;
    int quality = 100;
    QImageIOHandler::Transformations turn;
    int shrink = 1;
};

} // namespace

std::optional<JpegReencoding::ReencodedPhoto>
JpegReencoding::reencodeOnce(const QByteArray &jpeg, double quality,
                             QImageIOHandler::Transformations turn, int shrink)
{
    Pipeline pipeline;
    pipeline.quality = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0));
    pipeline.turn = turn;
    pipeline.shrink = shrink;
    Picture picture;
    // The encoder and the reducer start as soon as the picture's size is known, and follow the
    // decoder row by row on threads of their own.
    const auto startFollowers = [](void *context, Picture &known) -> RowStore * {
        auto *running = static_cast<Pipeline *>(context);
        // A turned picture is encoded from its last rows first, so it is kept whole.
        const bool whole = running->turn != QImageIOHandler::TransformationNone;
        running->store = std::make_shared<RowStore>(
            known.width, whole ? known.height : std::min(ringRows, known.height),
            running->shrink > 1 ? 2 : 1);
        running->encoded = runOnThreadOfItsOwn<std::optional<qsizetype>>(
            [store = running->store, known, quality = running->quality, turn = running->turn] {
                return encodeRows(*store, known, quality, turn);
            });
        if (running->shrink > 1)
            running->reduced = runOnThreadOfItsOwn<QImage>(
                [store = running->store, known, shrink = running->shrink, turn = running->turn] {
                    return reduceRows(*store, known, shrink, turn);
                });
        return running->store.get();
    };
    if (!decodeRows(jpeg, picture, startFollowers, &pipeline))
        return std::nullopt;
    QImage reduced = shrink > 1 ? pipeline.reduced.result() : QImage();
    if (shrink > 1 && reduced.isNull())
        return std::nullopt;
    return ReencodedPhoto{std::move(reduced), pipeline.encoded};
}

std::optional<qsizetype> JpegReencoding::reencodedSize(const QByteArray &jpeg, double quality)
{
    const std::optional<ReencodedPhoto> photo =
        reencodeOnce(jpeg, quality, QImageIOHandler::TransformationNone, 1);
    return photo ? photo->reencodedSize.result() : std::nullopt;
}
