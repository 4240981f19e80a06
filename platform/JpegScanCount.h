#pragma once

#include <QtGlobal>

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include <jpeglib.h>

// Counts the bytes of a baseline JPEG's scan whose parts are coded by several libjpeg
// compressors at once, each over a band of the picture. A compressor does what makes the bytes
// (colour conversion, downsampling, the DCT and quantization) exactly as one compressor over the
// whole picture would, as long as its band starts on an MCU boundary; only the Huffman coding
// depends on what came before in the scan, through each component's previous DC value and the
// bit position, so it is done here: each band's MCUs are coded into runs of bits, and the runs
// are joined in scan order at the end.
namespace JpegScanCount {

// Bits, most significant first: whole words, then the rest from the top of `tail`.
struct Bits {
    std::vector<quint64> words;
    quint64 tail = 0;
    int tailBits = 0;
};

// MCUs that follow each other in the whole scan, coded by one compressor. Only the DC difference
// of each component's first block depends on the run before it, so those DC values are kept and
// the run's bits are cut there: piece c follows component c's first DC difference, and the last
// piece goes on with every later MCU.
struct Run {
    int mcus = 0;
    std::array<int, MAX_COMPS_IN_SCAN> firstDc{};
    std::array<Bits, MAX_COMPS_IN_SCAN> pieces;
    std::array<int, MAX_COMPS_IN_SCAN> lastDc{};
};

// Huffman codes by symbol, as libjpeg derives them from a table.
struct HuffmanCodes {
    std::array<quint32, 256> code{};
    std::array<quint8, 256> length{};
};

// How an MCU is made up and coded: the same for every compressor set up alike.
struct ScanLayout {
    int components = 0;
    int blocksInMcu = 0;
    std::array<int, C_MAX_BLOCKS_IN_MCU> componentOfBlock{};
    std::array<HuffmanCodes, MAX_COMPS_IN_SCAN> dcCodes;
    std::array<HuffmanCodes, MAX_COMPS_IN_SCAN> acCodes;
};

// The layout of a compressor after jpeg_set_defaults (interleaved components, standard tables,
// no restart markers); none for one that libjpeg would code otherwise.
std::optional<ScanLayout> layoutOf(j_compress_ptr info);

// Replaces the Huffman coder of a started compressor (after jpeg_start_compress, before its
// first rows), so that the MCUs of its MCU row r go to runOfRow[r] (which must outlive the
// scan). The layout must be that of the compressor.
// False, changing nothing, when the compressor's MCUs are not those of the layout.
bool captureRuns(j_compress_ptr info, const ScanLayout &layout, const std::vector<Run *> &runOfRow);

// The bytes of the joined scan: the runs in scan order, byte-stuffed and padded with one bits
// as libjpeg does, without the markers around it; none when a run holds no MCU.
std::optional<qsizetype> scanBytes(const ScanLayout &layout, const std::vector<Run> &runs);

} // namespace JpegScanCount
