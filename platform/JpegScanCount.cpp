// The Huffman coder's interface is one of libjpeg's internal modules.
#define JPEG_INTERNALS
#include "JpegScanCount.h"

#include <bit>
#include <cstdlib>

namespace {

using JpegScanCount::Bits;
using JpegScanCount::HuffmanCodes;
using JpegScanCount::Run;
using JpegScanCount::ScanLayout;

// Canonical codes from a table's code lengths and symbols, as jpeg_make_c_derived_tbl makes them.
HuffmanCodes codesOf(const JHUFF_TBL &table)
{
    HuffmanCodes codes;
    quint32 code = 0;
    int symbol = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.bits[length]; ++i, ++symbol, ++code) {
            codes.code[table.huffval[symbol]] = code;
            codes.length[table.huffval[symbol]] = quint8(length);
        }
        code <<= 1;
    }
    return codes;
}

// Appends to bits, keeping their partly filled last word in registers while a block is coded.
class BitsWriter {
public:
    explicit BitsWriter(Bits &bits) : m_bits(bits), m_tail(bits.tail), m_free(64 - bits.tailBits) {}
    ~BitsWriter()
    {
        m_bits.tail = m_tail;
        m_bits.tailBits = 64 - m_free;
    }
    BitsWriter(const BitsWriter &) = delete;
    BitsWriter &operator=(const BitsWriter &) = delete;

    // `length` (at most 32) low bits of `value`, the rest of which is zero.
    void put(quint64 value, int length)
    {
        if (length < m_free) {
            m_free -= length;
            m_tail |= value << m_free;
            return;
        }
        const int over = length - m_free;
        m_bits.words.push_back(m_tail | (value >> over));
        m_free = 64 - over;
        m_tail = over > 0 ? value << m_free : 0;
    }

private:
    Bits &m_bits;
    quint64 m_tail;
    int m_free;
};

// Counts the bytes that bits become in the scan: each 0xFF byte is followed by a stuffed zero.
class ByteCounter {
public:
    void put(quint64 value, int length)
    {
        m_pending = (m_pending << length) | value;
        m_pendingBits += length;
        if (m_pendingBits >= 32) {
            m_pendingBits -= 32;
            countBytes(quint32(m_pending >> m_pendingBits));
        }
        while (m_pendingBits >= 8) {
            m_pendingBits -= 8;
            countByte(quint8(m_pending >> m_pendingBits));
        }
    }

    // The last partial byte is filled with one bits.
    void append(const Bits &bits)
    {
        for (const quint64 word : bits.words) {
            put(word >> 32, 32);
            put(word & 0xFFFFFFFFu, 32);
        }
        const quint64 tail = bits.tailBits > 0 ? bits.tail >> (64 - bits.tailBits) : 0;
        if (bits.tailBits > 32) {
            put(tail >> 32, bits.tailBits - 32);
            put(tail & 0xFFFFFFFFu, 32);
        } else if (bits.tailBits > 0) {
            put(tail, bits.tailBits);
        }
    }

    qsizetype finish()
    {
        if (m_pendingBits > 0)
            countByte(quint8((m_pending << (8 - m_pendingBits)) | (0xFFu >> m_pendingBits)));
        m_pendingBits = 0;
        return m_bytes;
    }

private:
    void countByte(quint8 byte) { m_bytes += byte == 0xFF ? 2 : 1; }

    void countBytes(quint32 word)
    {
        // A high bit in each byte of `word` that is 0xFF, without carries between bytes.
        const quint32 inverse = ~word;
        const quint32 ffBytes = ~(((inverse & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | inverse | 0x7F7F7F7Fu);
        // Their sum lands in the top byte (std::popcount would be a library call here).
        m_bytes += 4 + qsizetype(((ffBytes >> 7) * 0x01010101u) >> 24);
    }

    quint64 m_pending = 0;
    int m_pendingBits = 0;
    qsizetype m_bytes = 0;
};

int magnitudeBits(int value)
{
    return int(std::bit_width(unsigned(std::abs(value))));
}

// A coefficient's extra bits: its value, or one less when it is negative, in `bits` bits.
quint64 extraBits(int value, int bits)
{
    return quint64(value < 0 ? value - 1 : value) & ((quint64(1) << bits) - 1);
}

// A block as jchuff codes it: the DC difference, then the AC coefficients in zigzag order as
// runs of zeros and values, with a run of sixteen zeros for longer runs and an end of block.
template <typename Sink> void codeDc(int difference, const HuffmanCodes &dc, Sink &sink)
{
    const int bits = magnitudeBits(difference);
    sink.put((quint64(dc.code[bits]) << bits) | extraBits(difference, bits),
             dc.length[bits] + bits);
}

template <typename Sink> void codeAc(const JCOEF *block, const HuffmanCodes &ac, Sink &sink)
{
    // The non-zero coefficients found first, so that the zeros between them are skipped without
    // a branch for each.
    std::array<int, DCTSIZE2> zigzag;
    quint64 nonZero = 0;
    for (int k = 1; k < DCTSIZE2; ++k) {
        zigzag[size_t(k)] = block[jpeg_natural_order[k]];
        nonZero |= quint64(zigzag[size_t(k)] != 0) << k;
    }
    int previous = 0;
    while (nonZero) {
        const int k = std::countr_zero(nonZero);
        nonZero &= nonZero - 1;
        int zeros = k - previous - 1;
        previous = k;
        for (; zeros > 15; zeros -= 16)
            sink.put(ac.code[0xF0], ac.length[0xF0]);
        const int value = zigzag[size_t(k)];
        const int bits = magnitudeBits(value);
        const int symbol = (zeros << 4) + bits;
        sink.put((quint64(ac.code[symbol]) << bits) | extraBits(value, bits),
                 ac.length[symbol] + bits);
    }
    if (previous < DCTSIZE2 - 1)
        sink.put(ac.code[0], ac.length[0]);
}

// Lives in the compressor's memory pool, which frees it with the compressor: plain data only.
struct Capture {
    jpeg_entropy_encoder base; // first, so that libjpeg's pointer to it is one to the capture
    const ScanLayout *layout;
    Run *const *runOfRow;
    JDIMENSION mcu;
};

void startPass(j_compress_ptr, boolean) {}
void finishPass(j_compress_ptr) {}

boolean encodeMcu(j_compress_ptr info, JBLOCKROW *blocks)
{
    auto *capture = reinterpret_cast<Capture *>(info->entropy);
    const ScanLayout &layout = *capture->layout;
    Run &run = *capture->runOfRow[capture->mcu / info->MCUs_per_row];
    ++capture->mcu;
    const bool first = run.mcus++ == 0;
    int piece = layout.components - 1;
    for (int b = 0; b < layout.blocksInMcu; ++b) {
        const JCOEF *block = blocks[b][0];
        const auto component = size_t(layout.componentOfBlock[size_t(b)]);
        const HuffmanCodes &dc = layout.dcCodes[component];
        const HuffmanCodes &ac = layout.acCodes[component];
        if (first && (b == 0 || layout.componentOfBlock[size_t(b - 1)] != int(component))) {
            run.firstDc[component] = block[0];
            run.lastDc[component] = block[0];
            piece = int(component);
            BitsWriter writer(run.pieces[component]);
            codeAc(block, ac, writer);
            continue;
        }
        BitsWriter writer(run.pieces[size_t(piece)]);
        codeDc(block[0] - run.lastDc[component], dc, writer);
        run.lastDc[component] = block[0];
        codeAc(block, ac, writer);
    }
    return TRUE;
}

} // namespace

std::optional<ScanLayout> JpegScanCount::layoutOf(j_compress_ptr info)
{
    if (info->num_components > MAX_COMPS_IN_SCAN || info->scan_info || info->arith_code ||
        info->optimize_coding || info->restart_interval || info->restart_in_rows)
        return std::nullopt;
    ScanLayout layout;
    layout.components = info->num_components;
    for (int c = 0; c < info->num_components; ++c) {
        const jpeg_component_info &component = info->comp_info[c];
        const JHUFF_TBL *dc = info->dc_huff_tbl_ptrs[component.dc_tbl_no];
        const JHUFF_TBL *ac = info->ac_huff_tbl_ptrs[component.ac_tbl_no];
        if (!dc || !ac)
            return std::nullopt;
        layout.dcCodes[size_t(c)] = codesOf(*dc);
        layout.acCodes[size_t(c)] = codesOf(*ac);
        for (int i = 0; i < component.h_samp_factor * component.v_samp_factor; ++i) {
            if (layout.blocksInMcu == C_MAX_BLOCKS_IN_MCU)
                return std::nullopt;
            layout.componentOfBlock[size_t(layout.blocksInMcu++)] = c;
        }
    }
    return layout;
}

bool JpegScanCount::captureRuns(j_compress_ptr info, const ScanLayout &layout,
                                const std::vector<Run *> &runOfRow)
{
    if (info->blocks_in_MCU != layout.blocksInMcu || info->comps_in_scan != info->num_components ||
        runOfRow.size() < size_t(info->total_iMCU_rows))
        return false;
    auto *capture = static_cast<Capture *>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, sizeof(Capture)));
    capture->base.start_pass = startPass;
    capture->base.encode_mcu = encodeMcu;
    capture->base.finish_pass = finishPass;
    capture->layout = &layout;
    capture->runOfRow = runOfRow.data();
    capture->mcu = 0;
    info->entropy = &capture->base;
    return true;
}

std::optional<qsizetype> JpegScanCount::scanBytes(const ScanLayout &layout,
                                                  const std::vector<Run> &runs)
{
    ByteCounter counter;
    std::array<int, MAX_COMPS_IN_SCAN> lastDc{};
    for (const Run &run : runs) {
        if (run.mcus == 0)
            return std::nullopt;
        for (size_t c = 0; c < size_t(layout.components); ++c) {
            codeDc(run.firstDc[c] - lastDc[c], layout.dcCodes[c], counter);
            counter.append(run.pieces[c]);
        }
        lastDc = run.lastDc;
    }
    return counter.finish();
}
