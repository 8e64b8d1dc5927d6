// The generator on any number of threads: every corner's tangent space is the
// same to the bit as on one thread, and as the generator gave before it ran
// on several (digests of those results are pinned here).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "SoupSource.h"
#include "ThreadSetting.h"
#include "TriangleSoup.h"

using namespace mikktest;
namespace mk = QuorvelC_SDK_106::mikktspace;

namespace {

// FNV-1a over the bits of every corner's results, in corner order.
std::uint64_t Digest(const std::vector<CornerSpace>& corners) {
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](std::uint32_t word) {
        for (int k = 0; k < 4; ++k) {
            h ^= (word >> (8 * k)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (const CornerSpace& c : corners) {
        for (int k = 0; k < 3; ++k)
            add(std::bit_cast<std::uint32_t>(c.tangent[k]));
        for (int k = 0; k < 3; ++k)
            add(std::bit_cast<std::uint32_t>(c.bitangent[k]));
        add(std::bit_cast<std::uint32_t>(c.magS));
        add(std::bit_cast<std::uint32_t>(c.magT));
        add(c.orientation ? 1u : 0u);
    }
    return h;
}

struct Pinned {
    Soup soup;
    std::uint64_t digest;
};

// Meshes large enough to be cut into parts, with welding, signed zeros,
// degenerate triangles, quads with a degenerate half and mirrored UVs.
std::vector<Pinned> PinnedMeshes() {
    return {
        {LatticeNoise(30000, 7), 0x4fdab583ae6219b5ull}, {LatticeNoise(12000, 8, 4), 0xc285d2746daf28eeull},
        {Torus(120, 60, true), 0x56b7ac9556abe4d8ull},   {UvSphere(100, 120), 0x28391c1026f13b3dull},
        {SeamedMirroredGrid(90), 0xe9aa29d5b0614a66ull},
    };
}

TEST(GeneratorThreads, EveryThreadCountGivesTheBitsOfTheSingleThreadedGenerator) {
    for (const Pinned& mesh : PinnedMeshes())
        for (const int threads : ThreadCounts()) {
            const ThreadSetting setting(threads);
            // Flat corners read on the generator's threads, a source read
            // through its getters from one thread, flat corners that take
            // the results in place, and flat corners read through indices.
            const struct {
                bool flat, inPlace, indexed;
                const char* name;
            } sources[] = {{true, false, false, ""},
                           {false, false, false, ", getters"},
                           {true, true, false, ", in place"},
                           {true, true, true, ", in place, indexed"}};
            for (const auto& how : sources) {
                SoupSource src(mesh.soup, how.flat, how.flat, how.inPlace, how.indexed);
                ASSERT_TRUE(mk::GenerateTangentSpace(src)) << mesh.soup.name;
                for (const CornerSpace& c : src.Result())
                    ASSERT_EQ(c.calls, how.inPlace ? 0 : 1) << mesh.soup.name << how.name;
                EXPECT_EQ(Digest(src.Result()), mesh.digest)
                    << mesh.soup.name << " on " << threads << " threads" << how.name;
            }
        }
}

} // namespace
