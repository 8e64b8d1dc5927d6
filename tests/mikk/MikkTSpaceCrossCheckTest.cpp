// The tangent generator, and the calculator built on it, against the npm
// package mikktspace, corner by corner and bit for bit, on 1, 2 and every
// hardware thread.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "MeshFromSoup.h"
#include "Oracle.h"
#include "SoupSource.h"
#include "TestHosts.h"
#include "ThreadSetting.h"
#include "TriangleSoup.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"

using namespace mikktest;
using namespace QuorvelC_SDK_106;
namespace mk = QuorvelC_SDK_106::mikktspace;

namespace {

// Any NaN stands for every NaN: which one an operation gives is the
// processor's choice.
std::uint32_t Bits(float f) { return f != f ? 0x7FC00000u : std::bit_cast<std::uint32_t>(f); }

// Corner-by-corner comparison; reports the first few differences only.
void ExpectSameTangents(const Soup& soup, const std::vector<CornerSpace>& ours, const OracleResult& theirs,
                        const std::vector<std::size_t>* cornerMap = nullptr) {
    // ASSERT leaves only this helper, so the calling test carries on with the next soup. A failed
    // result has no tangents, and without this check the loop below would compare nothing and
    // pass.
    ASSERT_TRUE(theirs.ok) << soup.name << ": the package failed";
    int reported = 0, differing = 0;
    // The package's corners set the count, not ours. The 120 x 60 quad torus has 28800 corners but
    // 43200 once split, so the corners on a quad's diagonal are compared twice.
    for (std::size_t c = 0; c < theirs.tangents.size() / 4; ++c) {
        const CornerSpace& o = ours[cornerMap ? (*cornerMap)[c] : c];
        const float sign = o.orientation ? 1.0f : -1.0f;
        const float* t = &theirs.tangents[4 * c];
        // Comparing bits tells -0 from +0, which == would treat as equal, while Bits lets two NaNs
        // agree.
        const bool same = Bits(o.tangent[0]) == Bits(t[0]) && Bits(o.tangent[1]) == Bits(t[1]) &&
                          Bits(o.tangent[2]) == Bits(t[2]) && Bits(sign) == Bits(t[3]);
        if (!same) {
            ++differing;
            if (reported++ < 5)
                ADD_FAILURE() << soup.name << " corner " << c << ": ours (" << o.tangent[0] << ", " << o.tangent[1]
                              << ", " << o.tangent[2] << ", " << sign << ") package (" << t[0] << ", " << t[1] << ", "
                              << t[2] << ", " << t[3] << ")";
        }
    }
    // The loop details at most five corners, so the total is reported here.
    EXPECT_EQ(differing, 0) << soup.name << ": corners differing from the package";
}

// The oracle and the reason to skip are static, so one probe for node and the package serves all
// tests of the suite.
class CoreCrossCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        oracle_ = std::make_unique<Oracle>(MIKK_ORACLE_DIR);
        skipReason_ = oracle_->Unavailable();
    }
    // Both a fatal failure and a skip raised here keep the test body from running, so the bodies
    // can use oracle_ without asking again.
    void SetUp() override {
        if (skipReason_.empty()) return;
        // Under CI the oracle is part of the set-up, so its absence is a failure.
        const char* ci = std::getenv("CI");
        // CI set to an empty string counts as not set and leads to the skip below.
        if (ci != nullptr && *ci != '\0') FAIL() << "cross-check cannot run under CI: " << skipReason_;
        GTEST_SKIP() << "cross-check skipped: " << skipReason_;
    }
    static std::unique_ptr<Oracle> oracle_;
    // Empty means that the tests can run.
    static std::string skipReason_;
};
std::unique_ptr<Oracle> CoreCrossCheck::oracle_;
std::string CoreCrossCheck::skipReason_;

// 53 soups, triangles only, because Oracle::Run throws on anything else. Callers match soups and
// package results by index, so the order has to stay the same between the two.
std::vector<Soup> TriangleSoups() {
    std::vector<Soup> soups;
    soups.push_back(SingleTriangle(false));
    soups.push_back(SingleTriangle(true));
    soups.push_back(SeamedMirroredGrid(12));
    soups.push_back(Fan(97));
    soups.push_back(Awkward());
    soups.push_back(OpposedTangents());
    soups.push_back(UvSphere(48, 64));     // ~6k triangles, degenerate pole halves
    soups.push_back(Torus(90, 40, false)); // 7200 triangles, seams on both wraps
    // Sizes run from 67 triangles at seed 1 to 340 at seed 40. The seed is part of the soup's
    // name, so a failure message is enough to rebuild the mesh.
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
        soups.push_back(LatticeNoise(60 + 7 * static_cast<int>(seed), seed));
    soups.push_back(LatticeNoise(20000, 41)); // large enough to be cut into parts
    // 400, 700, 1000 and 1300 triangles.
    for (std::uint32_t seed = 50; seed <= 53; ++seed)
        soups.push_back(LatticeWithNaNs(400 + 300 * static_cast<int>(seed - 50), seed));
    return soups;
}

// The package runs once over all soups, and its results then serve as the reference for every
// thread count and for both ways of reading the source.
TEST_F(CoreCrossCheck, TriangleMeshesMatchThePackageBitForBit) {
    const std::vector<Soup> soups = TriangleSoups();
    std::vector<const Soup*> in;
    for (const Soup& s : soups)
        in.push_back(&s);
    // Results come back in the order of the pointers, so theirs[i] belongs to soups[i].
    const std::vector<OracleResult> theirs = oracle_->Run(in);

    for (const int threads : ThreadCounts()) {
        // Has to stay in scope while the generator runs, as its destructor puts the old thread
        // setting back.
        const ThreadSetting setting(threads);
        for (std::size_t i = 0; i < soups.size(); ++i) {
            for (bool flat : {true, false}) {
                // A new source each time, so that the call counters start from 0. The second flag
                // follows the first: flat corners are offered as concurrent, the getters are not.
                SoupSource src(soups[i], flat, flat);
                ASSERT_TRUE(mk::GenerateTangentSpace(src)) << soups[i].name;
                // A corner that is skipped gives 0 and one written by two threads gives 2, even
                // where the values happen to be right.
                for (const CornerSpace& c : src.Result())
                    ASSERT_EQ(c.calls, 1) << soups[i].name;
                ExpectSameTangents(soups[i], src.Result(), theirs[i]);
            }
        }
    }
}

// Quads are compared where splitting them changes nothing: a smooth quad
// torus, whose quads the package receives already split.
TEST_F(CoreCrossCheck, QuadMeshMatchesThePackageOnItsSplitTriangles) {
    const Soup quads = Torus(120, 60, true);
    std::vector<std::size_t> corner;
    // corner receives, for each corner of the split mesh, the quad corner it was copied from.
    const Soup tris = SplitQuads(quads, corner);
    const std::vector<OracleResult> theirs = oracle_->Run({&tris});
    for (const int threads : ThreadCounts()) {
        const ThreadSetting setting(threads);
        SoupSource src(quads, true, true);
        ASSERT_TRUE(mk::GenerateTangentSpace(src));
        // theirs[0] is in split order and our results are in quad order; the map joins the two.
        ExpectSameTangents(quads, src.Result(), theirs[0], &corner);
    }
}

// Through the calculator: tangents as the package gives them, binormals
// sign * (n x t) from the mesh's own normal, faces pointing at corner + 1.
TEST_F(CoreCrossCheck, CalculatorTangentsMatchThePackageAndBinormalsFollowTheSign) {
    std::vector<Soup> soups = TriangleSoups();
    soups.push_back(Torus(60, 30, true));
    // maps[i] leads from a corner the package saw to the mesh's own corner. It is the identity for
    // triangle soups and comes from SplitQuads for the quad torus.
    std::vector<std::vector<std::size_t>> maps(soups.size());
    std::vector<Soup> fed;
    for (std::size_t i = 0; i < soups.size(); ++i) {
        if (soups[i].cornersPerFace == 4) {
            fed.push_back(SplitQuads(soups[i], maps[i]));
        } else {
            fed.push_back(soups[i]);
            for (std::size_t c = 0; c < soups[i].Corners(); ++c)
                maps[i].push_back(c);
        }
    }
    std::vector<const Soup*> in;
    for (const Soup& s : fed)
        in.push_back(&s);
    const std::vector<OracleResult> theirs = oracle_->Run(in);

    // The geometry and the calculator both hold on to a pointer to the host or at least receive
    // one, so it is declared first and destroyed last.
    HostHost host(QuorvelTest::NoFolders());
    HostGeometry geometry(&host, L"cross-check");
    CMIKK_TangentBasisCalculator calculator(&host);
    for (const int threads : ThreadCounts()) {
        const ThreadSetting setting(threads);
        // Every soup with normal and UV faces equal to the position faces,
        // then with lists of their own.
        for (std::size_t run = 0; run < 2 * soups.size(); ++run) {
            // With 54 soups, runs 0 to 53 share the position faces and runs 54 to 107 use separate
            // lists; run 54 is soup 0 again.
            const bool ownLists = run >= soups.size();
            const std::size_t i = run % soups.size();
            const Soup& soup = soups[i];
            // FillMesh wants an empty mesh, so each run adds another to the geometry.
            IPolyMesh& mesh = *geometry.AddPolyMesh();
            FillMesh(mesh, soup, ownLists);
            HostString error;
            // EXPECT rather than ASSERT, so that a wrong return value still reaches the next line,
            // which prints the error text.
            EXPECT_EQ(calculator.CalculateTangentBasis(&mesh, false, &error, nullptr), 1.0f);
            ASSERT_TRUE(error.IsEmpty()) << soup.name << ": " << error.GetUTF8();
            // Corner c is stored at c + 1, and index 0 belongs to no corner: a single triangle has
            // four tangents, with its corners at 1 to 3.
            ASSERT_EQ(mesh.GetNumTangents(), soup.Corners() + 1) << soup.name;
            ASSERT_EQ(mesh.GetNumBinormals(), soup.Corners() + 1) << soup.name;
            // A failed result has an empty tangent list, which the loop below would index out of
            // range.
            ASSERT_TRUE(theirs[i].ok) << soup.name;
            int differing = 0;
            for (std::size_t c = 0; c < fed[i].Corners(); ++c) {
                const std::size_t corner = maps[i][c];
                const float* t = &theirs[i].tangents[4 * c];
                const Vector& ours = *mesh.GetTangent(static_cast<uint32>(corner + 1));
                const Vector& b = *mesh.GetBinormal(static_cast<uint32>(corner + 1));
                const uint32 perFace = static_cast<uint32>(soup.cornersPerFace);
                const auto cornerIndex = static_cast<uint32>(corner);
                // The normal is looked up through the normal face, because with separate lists its
                // index is not the corner's number. Corner 7 of a quad mesh is corner 3 of face 1.
                const Vector& n =
                    *mesh.GetNormal(mesh.GetNormalFace(cornerIndex / perFace)->GetIndex(cornerIndex % perFace));
                // The sign is multiplied in after the subtraction, and the bits depend on that.
                // Where both products are equal, the difference is +0 and a sign of -1 makes it
                // -0; swapping the operands instead would give +0 and count as a difference.
                const Vector expected((n.y * t[2] - n.z * t[1]) * t[3], (n.z * t[0] - n.x * t[2]) * t[3],
                                      (n.x * t[1] - n.y * t[0]) * t[3]);
                const bool same = Bits(ours.x) == Bits(t[0]) && Bits(ours.y) == Bits(t[1]) &&
                                  Bits(ours.z) == Bits(t[2]) && Bits(b.x) == Bits(expected.x) &&
                                  Bits(b.y) == Bits(expected.y) && Bits(b.z) == Bits(expected.z);
                // The counter goes up for each differing corner, also past the fifth, since the
                // increment is evaluated whenever same is false.
                if (!same && differing++ < 5) ADD_FAILURE() << soup.name << " corner " << corner << " differs";
            }
            EXPECT_EQ(differing, 0) << soup.name;
            const uint32 n = static_cast<uint32>(soup.cornersPerFace);
            for (uint32 f = 0; f < soup.Faces(); ++f)
                for (uint32 k = 0; k < n; ++k) {
                    // Corner 1 of quad face 2 has to point at 2 * 4 + 1 + 1 = 10.
                    ASSERT_EQ(mesh.GetTangentFace(f)->GetIndex(k), f * n + k + 1);
                    ASSERT_EQ(mesh.GetBinormalFace(f)->GetIndex(k), f * n + k + 1);
                }
        }
    }
}

} // namespace
