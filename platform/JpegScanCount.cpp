// The Huffman coder's interface is one of libjpeg's internal modules.
#define JPEG_INTERNALS
#include "JpegScanCount.h"

#include <bit>
#include <cstdlib>

namespace {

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

// Appends bits to a run, keeping its partly filled last word in registers while an MCU is coded.
class RunWriter {
public:
    explicit RunWriter(Run &run) : m_run(run), m_tail(run.tail), m_free(64 - run.tailBits) {}
    ~RunWriter()
    {
        m_run.tail = m_tail;
        m_run.tailBits = 64 - m_free;
    }
    RunWriter(const RunWriter &) = delete;
    RunWriter &operator=(const RunWriter &) = delete;

    // `length` (at most 32) low bits of `value`, the rest of which is zero.
    void put(quint64 value, int length)
    {
        if (length < m_free) {
            m_free -= length;
            m_tail |= value << m_free;
            return;
        }
        const int over = length - m_free;
        m_run.bits.push_back(m_tail | (value >> over));
        m_free = 64 - over;
        m_tail = over > 0 ? value << m_free : 0;
    }

private:
    Run &m_run;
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
        m_bytes += 4 + std::popcount(ffBytes);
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

// One block as jchuff codes it: the DC difference, then the AC coefficients in zigzag order
// as runs of zeros and values, with a run of sixteen zeros for longer runs and an end of block.
template <typename Sink>
void codeBlock(const JCOEF *block, int &lastDc, const HuffmanCodes &dc, const HuffmanCodes &ac,
               Sink &sink)
{
    const int difference = block[0] - lastDc;
    lastDc = block[0];
    int bits = magnitudeBits(difference);
    sink.put((quint64(dc.code[bits]) << bits) | extraBits(difference, bits),
             dc.length[bits] + bits);
    int zeros = 0;
    for (int k = 1; k < DCTSIZE2; ++k) {
        const int value = block[jpeg_natural_order[k]];
        if (value == 0) {
            ++zeros;
            continue;
        }
        for (; zeros > 15; zeros -= 16)
            sink.put(ac.code[0xF0], ac.length[0xF0]);
        bits = magnitudeBits(value);
        const int symbol = (zeros << 4) + bits;
        sink.put((quint64(ac.code[symbol]) << bits) | extraBits(value, bits),
                 ac.length[symbol] + bits);
        zeros = 0;
    }
    if (zeros > 0)
        sink.put(ac.code[0], ac.length[0]);
}

template <typename Sink>
void codeMcu(const ScanLayout &layout, const JCOEF *const *blocks,
             std::array<int, MAX_COMPS_IN_SCAN> &lastDc, Sink &sink)
{
    for (int b = 0; b < layout.blocksInMcu; ++b) {
        const int component = layout.componentOfBlock[size_t(b)];
        codeBlock(blocks[b], lastDc[size_t(component)], layout.dcCodes[size_t(component)],
                  layout.acCodes[size_t(component)], sink);
    }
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

boolean encodeMcu(j_compress_ptr info, JBLOCKROW *mcuBlocks)
{
    auto *capture = reinterpret_cast<Capture *>(info->entropy);
    const ScanLayout &layout = *capture->layout;
    Run &run = *capture->runOfRow[capture->mcu / info->MCUs_per_row];
    ++capture->mcu;
    std::array<const JCOEF *, C_MAX_BLOCKS_IN_MCU> blocks{};
    for (int b = 0; b < layout.blocksInMcu; ++b)
        blocks[size_t(b)] = mcuBlocks[b][0];
    if (run.firstMcu.empty()) {
        for (int b = 0; b < layout.blocksInMcu; ++b) {
            run.firstMcu.insert(run.firstMcu.end(), blocks[size_t(b)],
                                blocks[size_t(b)] + DCTSIZE2);
            run.lastDc[size_t(layout.componentOfBlock[size_t(b)])] = blocks[size_t(b)][0];
        }
        return TRUE;
    }
    RunWriter writer(run);
    codeMcu(layout, blocks.data(), run.lastDc, writer);
    return TRUE;
}

} // namespace

std::optional<ScanLayout> JpegScanCount::layoutOf(j_compress_ptr info)
{
    if (info->num_components > MAX_COMPS_IN_SCAN || info->scan_info || info->arith_code ||
        info->optimize_coding || info->restart_interval || info->restart_in_rows)
        return std::nullopt;
    ScanLayout layout;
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
        if (run.firstMcu.size() != size_t(layout.blocksInMcu) * DCTSIZE2)
            return std::nullopt;
        std::array<const JCOEF *, C_MAX_BLOCKS_IN_MCU> blocks{};
        for (int b = 0; b < layout.blocksInMcu; ++b)
            blocks[size_t(b)] = run.firstMcu.data() + size_t(b) * DCTSIZE2;
        codeMcu(layout, blocks.data(), lastDc, counter);
        for (const quint64 word : run.bits) {
            counter.put(word >> 32, 32);
            counter.put(word & 0xFFFFFFFFu, 32);
        }
        const quint64 tail = run.tail >> (64 - std::max(run.tailBits, 1));
        if (run.tailBits > 32) {
            counter.put(tail >> 32, run.tailBits - 32);
            counter.put(tail & 0xFFFFFFFFu, 32);
        } else if (run.tailBits > 0) {
            counter.put(tail, run.tailBits);
        }
        lastDc = run.lastDc;
    }
    return counter.finish();
}
