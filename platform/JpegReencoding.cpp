#include "JpegReencoding.h"

#include <QColorSpace>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <mutex>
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

// The decoded picture as RGB rows, filled by the decoder and read by the encoder as they come.
class RowStore {
public:
    RowStore(JDIMENSION width, JDIMENSION height)
        : m_stride(size_t(width) * 3), m_pixels(m_stride * height)
    {}

    JSAMPROW row(JDIMENSION index) { return m_pixels.data() + m_stride * index; }

    void publish(JDIMENSION rows)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_rows = rows;
        }
        m_changed.notify_all();
    }

    void fail()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_failed = true;
        }
        m_changed.notify_all();
    }

    // Waits until `rows` rows are decoded; false when decoding failed first.
    bool waitFor(JDIMENSION rows)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_failed || m_rows >= rows; });
        return m_rows >= rows;
    }

private:
    size_t m_stride;
    std::vector<JSAMPLE> m_pixels;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    JDIMENSION m_rows = 0;
    bool m_failed = false;
};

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
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = store->row(first + i);
        jpeg_read_scanlines(&info, rows, count);
        store->publish(info.output_scanline);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Encodes the rows as Qt's JPEG writer does at `quality` (0-100) and counts the bytes; none when
// the rows never all arrive.
std::optional<qsizetype> encodeRows(RowStore &store, const Picture &picture, int quality)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    CountingDestination destination;
    destination.base.init_destination = startCounting;
    destination.base.empty_output_buffer = countFullBuffer;
    destination.base.term_destination = countRest;
    useErrorManager(errors, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.base;
    info.image_width = picture.width;
    info.image_height = picture.height;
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
        if (!store.waitFor(info.next_scanline + 1)) {
            jpeg_destroy_compress(&info);
            return std::nullopt;
        }
        JSAMPROW row = store.row(info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return destination.written;
}

struct Pipeline {
    std::optional<RowStore> store;
    QFuture<std::optional<qsizetype>> encoded;
    int quality = 100;
};

} // namespace

std::optional<qsizetype> JpegReencoding::reencodedSize(const QByteArray &jpeg, double quality)
{
    Pipeline pipeline;
    pipeline.quality = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0));
    Picture picture;
    // The encoder starts as soon as the picture's size is known, and follows the decoder row by
    // row on a thread of its own.
    const auto startEncoder = [](void *context, Picture &known) -> RowStore * {
        auto *running = static_cast<Pipeline *>(context);
        RowStore &store = running->store.emplace(known.width, known.height);
        running->encoded = QtConcurrent::run([&store, known, quality = running->quality] {
            return encodeRows(store, known, quality);
        });
        return &store;
    };
    if (!decodeRows(jpeg, picture, startEncoder, &pipeline))
        return std::nullopt;
    return pipeline.encoded.result();
}
