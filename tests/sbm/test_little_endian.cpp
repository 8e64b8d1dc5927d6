#include <bit>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "sbm/LittleEndian.h"

namespace {

using namespace MeshImporterExporter_sbm;

std::vector<unsigned> Bytes(const unsigned char (&b)[4]) { return {b[0], b[1], b[2], b[3]}; }

// The single-value helpers for one host order: the file bytes never depend
// on it, only the way there does.
template <std::endian Host> void ExpectLowByteFirst(const char* order) {
    unsigned char bytes[4];
    LittleEndian::Store32<Host>(bytes, 0x80FF0102u);
    EXPECT_EQ(Bytes(bytes), (std::vector<unsigned>{0x02, 0x01, 0xFF, 0x80})) << order;
    EXPECT_EQ(LittleEndian::Load32<Host>(bytes), 0x80FF0102u) << order;
    LittleEndian::StoreFloat<Host>(bytes, -0x1.0203p-120f);
    EXPECT_EQ(Bytes(bytes), (std::vector<unsigned>{0x80, 0x01, 0x81, 0x83})) << order;
    EXPECT_EQ(LittleEndian::LoadFloat<Host>(bytes), -0x1.0203p-120f) << order;
}

TEST(LittleEndian, WordsAreStoredLowByteFirstWhateverTheHostOrder) {
    ExpectLowByteFirst<std::endian::little>("little-endian host");
    ExpectLowByteFirst<std::endian::big>("big-endian host");
    // The machine's own order is one of the two.
    unsigned char bytes[4];
    LittleEndian::Store32(bytes, 0x80FF0102u);
    EXPECT_EQ(Bytes(bytes), (std::vector<unsigned>{0x02, 0x01, 0xFF, 0x80}));
    EXPECT_EQ(LittleEndian::Load32(bytes), 0x80FF0102u);
}

// Both host orders are exercised, whatever this machine's order is.
TEST(LittleEndian, BlockConversionsSwapOnlyForBigEndianHosts) {
    const unsigned char file[8] = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x80, 0x3F};
    unsigned char big[8], little[8];
    std::memcpy(big, file, 8);
    std::memcpy(little, file, 8);
    LittleEndian::FileToHostInPlace<std::endian::big>(big, 2);
    LittleEndian::FileToHostInPlace<std::endian::little>(little, 2);
    const unsigned char swapped[8] = {0x04, 0x03, 0x02, 0x01, 0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(big, swapped, 8), 0);
    EXPECT_EQ(std::memcmp(little, file, 8), 0);

    unsigned char out[8];
    LittleEndian::HostToFile<std::endian::big>(swapped, out, 2);
    EXPECT_EQ(std::memcmp(out, file, 8), 0);
    LittleEndian::HostToFile<std::endian::little>(file, out, 2);
    EXPECT_EQ(std::memcmp(out, file, 8), 0);

    // On this machine the native conversion must agree with Load32.
    uint32_t native;
    std::memcpy(&native, file, 4);
    LittleEndian::FileToHostInPlace(&native, 1);
    EXPECT_EQ(native, LittleEndian::Load32(file));
}

} // namespace
