#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ReferenceWeld.h"
#include "exporter/NormalWeld.h"
#include "quorvel/HostGeometry.h"

using namespace QuorvelC_SDK_106;
using Quorvel_3dsmax_sbm_exporter::KeyOf;
using Quorvel_3dsmax_sbm_exporter::NormalKey;
using Quorvel_3dsmax_sbm_exporter::NormalWeld;

namespace {

// Values where four-decimal text is easy to get wrong: exact ties (odd
// multiples of 1/32 are k + 1/2 ten-thousandths), their neighbours, decimal
// half-way points that floats only approach, tiny values of either sign,
// large and extreme magnitudes.
std::vector<float> EdgeValues() {
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.57731f, 0.57734f, 0.57736f, 0.99995f, -0.99995f,
                                 0.00005f, -0.00005f, 0.00004999f, -0.00004999f, 1e-30f, -1e-30f, 1e-45f, -1e-45f,
                                 123456.78f, -98765.4321f, 16777216.0f, 4.5e7f, 3.0e12f, -3.0e12f,
                                 1.7014117331926443e38f, -1.7014117331926443e38f, std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (int m = -2000; m <= 2000; ++m) {
        const float tie = static_cast<float>(m) / 32.0f;
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 1e9f));
        values.push_back(std::nextafter(tie, -1e9f));
        const float decimalHalf = (static_cast<float>(m) + 0.5f) / 10000.0f;
        values.push_back(decimalHalf);
        values.push_back(std::nextafter(decimalHalf, 1.0f));
        values.push_back(std::nextafter(decimalHalf, -1.0f));
    }
    return values;
}

std::string Text(float f) {
    std::string text;
    Vector(f, 0.0f, 0.0f).ToStringStd(text);
    return text.substr(0, text.find(';'));
}

} // namespace

// The key stands for the text exactly: equal texts give equal keys and equal
// keys equal texts, over edge values and random values and bit patterns.
TEST(NormalKey, EqualExactlyWhenTheTextIsEqual) {
    std::vector<float> values = EdgeValues();
    std::mt19937 random(12);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 200000; ++i) values.push_back(unit(random));
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = static_cast<std::uint32_t>(random());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isnan(f)) values.push_back(f);
    }
    std::map<std::string, std::uint64_t> keyOfText;
    std::map<std::uint64_t, std::string> textOfKey;
    for (float f : values) {
        const std::string text = Text(f);
        ASSERT_FALSE(text.empty()) << f;
        const std::uint64_t key = KeyOf(Vector(f, 0.0f, 0.0f)).c[0];
        const auto [byText, newText] = keyOfText.emplace(text, key);
        ASSERT_EQ(byText->second, key) << "value " << f << " text " << text;
        const auto [byKey, newKey] = textOfKey.emplace(key, text);
        ASSERT_EQ(byKey->second, text) << "value " << f;
    }
    EXPECT_NE(KeyOf(Vector(-0.00001f, 0, 0)), KeyOf(Vector(0.0f, 0, 0))); // "-0.0000" is not "0.0000"
}

// The weld hands out the same indices and stores the same normals as the
// text map, for a stream of near-duplicates that crosses every rounding edge
// and makes the table grow several times.
TEST(NormalWeld, MatchesTheTextWeld) {
    std::vector<float> edge = EdgeValues();
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, edge.size() - 1);
    std::uniform_int_distribution<int> coarse(-30, 30);
    std::vector<Vector> stream;
    for (int i = 0; i < 300000; ++i) {
        auto component = [&] {
            return (random() & 1) != 0 ? edge[pick(random)] : static_cast<float>(coarse(random)) * 0.00003f;
        };
        Vector n(component(), component(), component());
        n.Fix();
        stream.push_back(n);
    }

    HostGeometry geometry(nullptr, L"weld");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    NormalWeld weld(4);
    std::map<std::string, uint32> keys;
    std::vector<Vector> expected;
    for (const Vector& n : stream) ASSERT_EQ(weld.Weld(n, mesh), ReferenceWeld(keys, expected, n));
    ASSERT_EQ(mesh.GetNumNormals(), expected.size());
    EXPECT_EQ(std::memcmp(mesh.GetNormals(), expected.data(), expected.size() * sizeof(Vector)), 0);
}
