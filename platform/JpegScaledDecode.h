#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <cstdio>

#include <jpeglib.h>

// The picture Qt's JPEG reader gives for a photo with a scaled size asked of it (libjpeg's DCT
// scaling to the nearest eighth not below that size, then a smooth scaling to it), decoded on a
// thread of its own beside another decode of the same photo at full size. When the photo is one
// scan, this decode takes the full decode's coefficients instead of entropy-decoding the data a
// second time: every MCU the full decoder reads is handed over, in order, and this decoder runs
// its own inverse DCT, upsampling and colour conversion on it. Any other photo is decoded here
// in full, side by side.
class JpegScaledDecode {
public:
    // Decodes `jpeg` at `scaledSize` beside the full decode that tells it of its steps.
    JpegScaledDecode(QByteArray jpeg, QSize scaledSize);
    ~JpegScaledDecode();
    JpegScaledDecode(const JpegScaledDecode &) = delete;
    JpegScaledDecode &operator=(const JpegScaledDecode &) = delete;

    // Called by the full decode once it has read the header: a photo of several scans is
    // decoded here in full from now on, while the full decode reads its scans.
    void headerRead(j_decompress_ptr full);
    // Called by the full decode between jpeg_start_decompress and its first row: a photo of one
    // scan is decoded from now on, every MCU the full decode reads handed on to this decode.
    void decompressStarted(j_decompress_ptr full);
    // The full decode has ended, having read every row or not: wakes this decode if it waits
    // for MCUs that will never come.
    void fullDecodeEnded(bool decoded);
    // Waits for the decode; none when it failed.
    std::optional<QImage> result();

private:
    struct Mcus;

    static boolean tapMcu(j_decompress_ptr info, JBLOCKROW *blocks);
    static boolean takeMcu(j_decompress_ptr info, JBLOCKROW *blocks);
    void decode();
    bool decodeRows();
    // The next MCU's coefficients, `count` blocks; false when none will come.
    bool take(JBLOCKROW *blocks, int count);
    void hand(JBLOCKROW *blocks, int count);

    const QByteArray m_jpeg;
    const QSize m_scaledSize;
    // The full decoder's own entropy decoding, which the tap calls before handing on the MCU.
    boolean (*m_fullDecodeMcu)(j_decompress_ptr, JBLOCKROW *) = nullptr;
    // The MCUs handed over; none while this decode reads the data itself.
    std::unique_ptr<Mcus> m_mcus;
    QImage m_image;
    QByteArray m_profile;
    bool m_decoded = false;
    std::thread m_thread;
};
