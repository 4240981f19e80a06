// The entropy decoder's interface is one of libjpeg's internal modules.
#define JPEG_INTERNALS
#include "JpegScaledDecode.h"

#include "JpegErrors.h"

// The hook below replaces the entropy decoder's decode_mcu, whose place and contract are those of
// libjpeg-turbo 2; another library's internals must be looked at before this builds with it.
#if !defined(LIBJPEG_TURBO_VERSION_NUMBER) || LIBJPEG_TURBO_VERSION_NUMBER < 2000000 ||            \
    LIBJPEG_TURBO_VERSION_NUMBER >= 3000000
#error "JpegScaledDecode hooks libjpeg-turbo 2's entropy decoder"
#endif

#include <QColorSpace>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

// MCUs on their way from the full decoder to the scaled one, in chunks, so that the two meet
// under the lock once a chunk and not once an MCU. The full decoder waits while `heldChunks` are
// unread, which keeps a few megabytes in flight whatever the photo's size.
struct JpegScaledDecode::Mcus {
    static constexpr size_t chunkMcus = 512;
    static constexpr size_t heldChunks = 16;

    explicit Mcus(int blocksInMcu) : mcuCoefficients(size_t(blocksInMcu) * DCTSIZE2)
    {
        filling.reserve(chunkMcus * mcuCoefficients);
    }

    const size_t mcuCoefficients;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<JCOEF>> chunks;
    bool ended = false;
    // The scaled decode has stopped: what comes is dropped, and nobody waits for room.
    std::atomic<bool> stopped = false;
    std::vector<JCOEF> filling; // the full decoder's alone
    std::vector<JCOEF> reading; // the scaled decoder's alone
    size_t readAt = 0;

    void publish()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopped || chunks.size() < heldChunks; });
        if (!stopped)
            chunks.push_back(std::move(filling));
        lock.unlock();
        changed.notify_all();
        filling = {};
        filling.reserve(chunkMcus * mcuCoefficients);
    }
};

namespace {

// The embedded profile as Qt's reader takes it: the APP2 chunks' data, in the order they come.
QByteArray profileAsQtReads(j_decompress_ptr info)
{
    static const char tag[] = "ICC_PROFILE";
    QByteArray profile;
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 2 && marker->data_length > 128 + 4 + 14 &&
            std::memcmp(marker->data, tag, sizeof(tag)) == 0)
            profile.append(reinterpret_cast<const char *>(marker->data) + 14,
                           qsizetype(marker->data_length) - 14);
    }
    return profile;
}

} // namespace

JpegScaledDecode::JpegScaledDecode(QByteArray jpeg, QSize scaledSize)
    : m_jpeg(std::move(jpeg)), m_scaledSize(scaledSize)
{}

JpegScaledDecode::~JpegScaledDecode()
{
    if (m_thread.joinable()) {
        fullDecodeEnded(false);
        m_thread.join();
    }
}

void JpegScaledDecode::headerRead(j_decompress_ptr full)
{
    // Several scans would mean holding every coefficient of the photo until the last one; such
    // a photo is decoded twice instead, side by side.
    if (jpeg_has_multiple_scans(full))
        m_thread = std::thread([this] { decode(); });
}

void JpegScaledDecode::decompressStarted(j_decompress_ptr full)
{
    if (jpeg_has_multiple_scans(full))
        return;
    m_mcus = std::make_unique<Mcus>(full->blocks_in_MCU);
    m_fullDecodeMcu = full->entropy->decode_mcu;
    full->client_data = this;
    full->entropy->decode_mcu = tapMcu;
    m_thread = std::thread([this] { decode(); });
}

void JpegScaledDecode::fullDecodeEnded(bool decoded)
{
    if (!m_mcus)
        return;
    if (decoded && !m_mcus->filling.empty())
        m_mcus->publish();
    {
        const std::lock_guard lock(m_mcus->mutex);
        m_mcus->ended = true;
    }
    m_mcus->changed.notify_all();
}

std::optional<QImage> JpegScaledDecode::result()
{
    if (!m_thread.joinable())
        return std::nullopt;
    m_thread.join();
    if (!m_decoded)
        return std::nullopt;
    QImage image =
        m_image.size() == m_scaledSize
            ? std::move(m_image)
            : m_image.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_profile.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(m_profile));
    return image;
}

boolean JpegScaledDecode::tapMcu(j_decompress_ptr info, JBLOCKROW *blocks)
{
    auto *self = static_cast<JpegScaledDecode *>(info->client_data);
    if (!self->m_fullDecodeMcu(info, blocks))
        return FALSE;
    self->hand(blocks, info->blocks_in_MCU);
    return TRUE;
}

boolean JpegScaledDecode::takeMcu(j_decompress_ptr info, JBLOCKROW *blocks)
{
    auto *self = static_cast<JpegScaledDecode *>(info->client_data);
    if (!self->take(blocks, info->blocks_in_MCU))
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
    return TRUE;
}

void JpegScaledDecode::hand(JBLOCKROW *blocks, int count)
{
    Mcus &mcus = *m_mcus;
    if (mcus.stopped.load(std::memory_order_relaxed))
        return;
    const size_t at = mcus.filling.size();
    mcus.filling.resize(at + size_t(count) * DCTSIZE2);
    for (int i = 0; i < count; ++i)
        std::memcpy(mcus.filling.data() + at + size_t(i) * DCTSIZE2, blocks[i][0], sizeof(JBLOCK));
    if (mcus.filling.size() >= Mcus::chunkMcus * mcus.mcuCoefficients)
        mcus.publish();
}

bool JpegScaledDecode::take(JBLOCKROW *blocks, int count)
{
    Mcus &mcus = *m_mcus;
    if (size_t(count) * DCTSIZE2 != mcus.mcuCoefficients)
        return false;
    if (mcus.readAt == mcus.reading.size()) {
        std::unique_lock lock(mcus.mutex);
        mcus.changed.wait(lock, [&] { return mcus.ended || !mcus.chunks.empty(); });
        if (mcus.chunks.empty())
            return false;
        mcus.reading = std::move(mcus.chunks.front());
        mcus.chunks.pop_front();
        mcus.readAt = 0;
        lock.unlock();
        mcus.changed.notify_all();
    }
    for (int i = 0; i < count; ++i) {
        std::copy_n(mcus.reading.begin() + qsizetype(mcus.readAt), DCTSIZE2, blocks[i][0]);
        mcus.readAt += DCTSIZE2;
    }
    return true;
}

void JpegScaledDecode::decode()
{
    m_decoded = decodeRows();
    if (!m_mcus)
        return;
    {
        const std::lock_guard lock(m_mcus->mutex);
        m_mcus->stopped = true;
        m_mcus->chunks.clear();
    }
    m_mcus->changed.notify_all();
}

// Set up as Qt's reader sets up libjpeg for a scaled size, so the pixels are the same. Holds no
// object with a destructor across the libjpeg calls.
bool JpegScaledDecode::decodeRows()
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    errors.use(reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.client_data = this;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(m_jpeg.constData()),
                 static_cast<unsigned long>(m_jpeg.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    // The smallest scale in eighths that does not go below the asked size.
    const double factor = std::min(double(info.image_width) / m_scaledSize.width(),
                                   double(info.image_height) / m_scaledSize.height());
    info.scale_num = unsigned(std::clamp(int(std::ceil(8 / factor)), 1, 8));
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    if (m_mcus)
        info.entropy->decode_mcu = takeMcu;
    m_image = info.output_components == 3
                  ? QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32)
                  : QImage();
    if (m_image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(int(info.output_scanline)));
        jpeg_read_scanlines(&info, row, 1);
        const JSAMPLE *pixel = row[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, pixel += 3)
            line[x] = qRgb(pixel[0], pixel[1], pixel[2]);
    }
    m_profile = profileAsQtReads(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
