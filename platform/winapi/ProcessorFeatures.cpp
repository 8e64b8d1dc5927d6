/*
 * Answers processor-feature queries from a table of forced answers first and from the CPU second.
 * Forcing and querying share that table under one mutex, so a change applies from the next query
 * on.
 */
#include <map>
#include <mutex>

#include "WinApiTesting.h"

namespace {

struct ForcedFeatures {
    std::mutex mutex;
    std::map<DWORD, bool> answers;
};

ForcedFeatures& Forced() {
    static ForcedFeatures forced;
    return forced;
}

bool FromProcessor(DWORD feature) {
#if defined(__x86_64__) || defined(__i386__)
    if (feature == PF_XMMI_INSTRUCTIONS_AVAILABLE) return __builtin_cpu_supports("sse");
    if (feature == PF_XMMI64_INSTRUCTIONS_AVAILABLE) return __builtin_cpu_supports("sse2");
#else
    (void)feature;
#endif
    return false;
}

} // namespace

extern "C" BOOL IsProcessorFeaturePresent(DWORD feature) {
    ForcedFeatures& forced = Forced();
    {
        std::lock_guard<std::mutex> lock(forced.mutex);
        // A stored false differs from a missing entry: forcing SSE2 to false answers FALSE even on
        // a CPU that has it, while erasing the entry lets the CPU decide again.
        const auto it = forced.answers.find(feature);
        if (it != forced.answers.end()) return it->second ? TRUE : FALSE;
    }
    return FromProcessor(feature) ? TRUE : FALSE;
}

namespace winapi {

void ForceProcessorFeature(DWORD feature, std::optional<bool> answer) {
    ForcedFeatures& forced = Forced();
    std::lock_guard<std::mutex> lock(forced.mutex);
    if (answer.has_value())
        forced.answers[feature] = *answer;
    else
        forced.answers.erase(feature);
}

} // namespace winapi
