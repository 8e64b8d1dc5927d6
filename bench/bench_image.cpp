// Image container operations against a plain pass over the same pixels.
#include <benchmark/benchmark.h>

#include "quorvel/HostImage.h"

using namespace QuorvelC_SDK_106;

namespace {

// Colours repeat every 17 columns and 13 rows, and alpha is 0 wherever x + y is a multiple of 5.
// Pixel (2, 3) gets red 0.1, green 0.21, blue 0.25 and alpha 0.
void MakeImage(HostImage& image, uint32 side) {
    image.Create(side, side);
    for (uint32 y = 0; y < side; ++y)
        for (uint32 x = 0; x < side; ++x)
            image.SetPixel(x, y, Color(float(x % 17) * 0.05f, float(y % 13) * 0.07f, 0.25f, (x + y) % 5 ? 1.0f : 0.0f));
}

// Baseline: one read of every pixel, summing its four channels.
void BM_ReadPixels(benchmark::State& state) {
    HostImage image;
    MakeImage(image, uint32(state.range(0)));
    for (auto _ : state) {
        float sum = 0;
        for (uint32 y = 0; y < image.GetHeight(); ++y) {
            // One lookup per row, then plain indexing, which relies on the pixels of a row lying
            // next to each other.
            const Color* row = image.GetPixel(0, y);
            for (uint32 x = 0; x < image.GetWidth(); ++x)
                sum += row[x].r + row[x].g + row[x].b + row[x].a;
        }
        benchmark::DoNotOptimize(sum);
    }
    // The argument is the side length, so the pixels per iteration are its square.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_AverageColor(benchmark::State& state) {
    HostImage image;
    MakeImage(image, uint32(state.range(0)));
    for (auto _ : state) {
        Color c;
        benchmark::DoNotOptimize(image.GetAverageColor(c));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

// After the first run the image is already normalised, so every run does the
// same work: one search pass and one adjust pass.
void BM_NormalizeLuminance(benchmark::State& state) {
    HostImage image;
    MakeImage(image, uint32(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(image.NormalizeLuminance(1.0f, 0.0f, nullptr));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_NormalizeMaxComponent(benchmark::State& state) {
    HostImage image;
    MakeImage(image, uint32(state.range(0)));
    for (auto _ : state) {
        // The image is not refilled between iterations, so from the second one on the call starts
        // from what the previous call left.
        image.NormalizeMaxComponent(false, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_Create(benchmark::State& state) {
    HostImage image;
    const auto side = uint32(state.range(0));
    for (auto _ : state) {
        // The same object is created again at the same size, so only the first iteration starts
        // from an empty image.
        benchmark::DoNotOptimize(image.Create(side, side));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

// Side 1024 gives 1,048,576 pixels for each benchmark here, so their rates can be set against the
// plain read.
BENCHMARK(BM_ReadPixels)->Arg(1024);
BENCHMARK(BM_AverageColor)->Arg(1024);
BENCHMARK(BM_NormalizeLuminance)->Arg(1024);
BENCHMARK(BM_NormalizeMaxComponent)->Arg(1024);
BENCHMARK(BM_Create)->Arg(1024);

} // namespace

BENCHMARK_MAIN();
