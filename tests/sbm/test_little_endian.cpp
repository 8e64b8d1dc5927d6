#include <bit>
#include <cstring>

#include <gtest/gtest.h>

#include "sbm/LittleEndian.h"

namespace {

using namespace MeshImporterExporter_sbm;

TEST(LittleEndian, WordsAreStoredLowByteFirst) {
    unsigned char bytes[4];
    LittleEndian::Store32(bytes, 0x80FF0102u);
    EXPECT_EQ((std::vector<unsigned>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::vector<unsigned>{0x02, 0x01, 0xFF, 0x80}));
    EXPECT_EQ(LittleEndian::Load32(bytes), 0x80FF0102u);
    LittleEndian::StoreFloat(bytes, 1.0f);
    EXPECT_EQ((std::vector<unsigned>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::vector<unsigned>{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(LittleEndian::LoadFloat(bytes), 1.0f);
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
