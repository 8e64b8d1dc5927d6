// Mapping fresh memory in ahead of its first write: every page of the range
// becomes resident, on one thread or several, and data already there stays.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/FreshMemory.h"

using namespace QuorvelC_SDK_106;

namespace {

// Pages of [p, p + bytes) that are resident (p page-aligned).
std::size_t ResidentPages(void* p, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((bytes + page - 1) / page);
    if (mincore(p, bytes, in.data()) != 0) return 0;
    std::size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

} // namespace

TEST(FreshMemory, PopulateMakesEveryPageOfTheRangeResident) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = 4 * FreshMemory::kSliceBytes + 3 * page;
    for (const int threads : {1, 4}) {
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(block, MAP_FAILED);
        ASSERT_EQ(ResidentPages(block, bytes), 0u) << "fresh anonymous memory starts unmapped";
        FreshMemory::Populate(block, bytes, threads);
        EXPECT_EQ(ResidentPages(block, bytes), bytes / page) << threads << " threads";
        munmap(block, bytes);
    }
}

TEST(FreshMemory, PopulateKeepsContentsAndStaysInsideAnUnalignedRange) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = 2 * FreshMemory::kSliceBytes + 8 * page;
    auto* block = static_cast<unsigned char*>(
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(block, MAP_FAILED);
    // Data on the first and last pages; the range given starts and ends
    // inside them.
    std::memset(block, 0x5A, page);
    std::memset(block + bytes - page, 0xA5, page);
    FreshMemory::Populate(block + 100, bytes - 200, 3);
    for (std::size_t i = 0; i < page; ++i) {
        ASSERT_EQ(block[i], 0x5A) << i;
        ASSERT_EQ(block[bytes - page + i], 0xA5) << i;
    }
    EXPECT_EQ(ResidentPages(block, bytes), bytes / page);
    for (std::size_t i = page; i < bytes - page; i += page)
        ASSERT_EQ(block[i], 0) << "fresh pages read zero";
    munmap(block, bytes);
}
