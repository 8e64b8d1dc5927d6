#include "convert/SceneReader.h"

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include <assimp/ProgressHandler.hpp>
#include <assimp/postprocess.h>

#include "quorvel/sdk/Utils.h"

namespace sbm_convert {

using namespace QuorvelC_SDK_106;

namespace {

// Assimp's progress reports passed on; remembers whether the callback asked
// to stop.
class ReadProgress final : public Assimp::ProgressHandler {
public:
    ReadProgress(IProgressCallback* callback, std::wstring text, bool& stopped)
        : callback(callback), text(std::move(text)), stopped(stopped) {}
    bool Update(float percentage) override {
        if (callback == nullptr) return true;
        const float clamped = percentage < 0.0f ? 0.0f : (percentage > 1.0f ? 1.0f : percentage);
        if (!callback->Notify(text.c_str(), static_cast<uint8>(clamped * 100.0f))) stopped = true;
        return !stopped;
    }

private:
    IProgressCallback* callback;
    std::wstring text;
    bool& stopped;
};

// Some of Assimp's readers size their arrays from counts in the file before
// checking them against it: a 309-byte OFF file asks for billions of
// vertices and gets them written. While a file is read the heap is capped at
// 1 GiB plus 128 times the file's size, so such a file fails at once with
// bad_alloc; the old limit comes back afterwards. (Not under AddressSanitizer,
// whose allocator reserves far more than it uses.)
class HeapCap {
public:
    explicit HeapCap(std::uintmax_t fileSize) {
#if !defined(__SANITIZE_ADDRESS__)
        if (getrlimit(RLIMIT_DATA, &old) != 0) return;
        const std::uintmax_t cap = (std::uintmax_t(1) << 30) + 128 * fileSize;
        if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur <= cap) return;
        rlimit capped = old;
        capped.rlim_cur = static_cast<rlim_t>(cap);
        if (old.rlim_max != RLIM_INFINITY && capped.rlim_cur > old.rlim_max) capped.rlim_cur = old.rlim_max;
        active = setrlimit(RLIMIT_DATA, &capped) == 0;
#else
        (void)fileSize;
#endif
    }
    ~HeapCap() {
        if (active) setrlimit(RLIMIT_DATA, &old);
    }
    HeapCap(const HeapCap&) = delete;
    HeapCap& operator=(const HeapCap&) = delete;

private:
    rlimit old{};
    bool active = false;
};

} // namespace

std::string SceneReader::Read(const std::string& path, IProgressCallback* progress) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure)) return "cannot read " + path + ": no such file";
    stopped = false;
    std::wstring text = L"Reading";
    try {
        text = L"Reading " + Utils::toUNICODE(std::filesystem::path(path).filename().string().c_str());
    } catch (...) { // keep the plain text
    }
    importer.SetProgressHandler(new ReadProgress(progress, text, stopped)); // the importer owns it
    // Files with bones but no meshes would otherwise get made-up meshes.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    {
        const HeapCap cap(std::filesystem::file_size(path, failure));
        scene = importer.ReadFile(path, aiProcess_ValidateDataStructure);
    }
    if (stopped) return "Aborted by user";
    if (scene == nullptr) {
        std::string reason = importer.GetErrorString();
        if (reason.find("bad_alloc") != std::string::npos) reason = "the file asks for more memory than it can fill";
        return "cannot read " + path + (reason.empty() ? std::string() : ": " + reason);
    }
    return "";
}

} // namespace sbm_convert
