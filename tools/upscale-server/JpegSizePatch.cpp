#include "JpegSizePatch.h"

#include <QtEndian>

namespace {

// SOF0..SOF15 carry the frame size, except the codes that share their range: DHT (C4), JPG (C8)
// and DAC (CC).
bool isStartOfFrame(uchar marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

QByteArray withClaimedJpegSize(QByteArray jpeg, quint16 width, quint16 height)
{
    if (!jpeg.startsWith("\xFF\xD8"))
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(jpeg.constData());
    // Walk the marker segments after SOI: FF, code, two-byte big-endian length (which counts
    // itself), payload. A SOF payload starts with precision, then height, then width.
    qsizetype pos = 2;
    while (pos + 9 <= jpeg.size() && bytes[pos] == 0xFF) {
        const uchar marker = bytes[pos + 1];
        if (isStartOfFrame(marker)) {
            uchar *frame = reinterpret_cast<uchar *>(jpeg.data()) + pos;
            qToBigEndian(height, frame + 5);
            qToBigEndian(width, frame + 7);
            return jpeg;
        }
        pos += 2 + qFromBigEndian<quint16>(bytes + pos + 2);
    }
    return {};
}
