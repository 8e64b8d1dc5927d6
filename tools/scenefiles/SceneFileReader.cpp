#include "scenefiles/SceneFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <sstream>
#include <vector>

#include <assimp/ProgressHandler.hpp>
#include <assimp/commonMetaData.h>
#include <assimp/BaseImporter.h>
#include <assimp/importerdesc.h>
#include <assimp/postprocess.h>

#include "CheckedIOSystem.h"
#include "ColorEncoding.h"
#include "HeapCap.h"
#include "InputChecks.h"
#include "quorvel/sdk/Utils.h"

namespace scenefiles {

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

// What kind of thing a path names, for the refusal of anything but a file.
std::string NotAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a pipe, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    return "not a regular file";
}

// The file's first bytes, opened without waiting on anything; "" and the
// reason in `why` when it cannot be read.
std::string Head(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return "";
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = NotAFile(info.st_mode);
        ::close(fd);
        return "";
    }
    std::string head(kHeadBytes, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    head.resize(got);
    return head;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    return Lower(extension);
}

// Whether the scene came from a glTF file, whose colours are linear.
bool FromGltf(const aiScene& scene) {
    aiString format;
    return scene.mMetaData != nullptr && scene.mMetaData->Get(AI_METADATA_SOURCE_FORMAT, format) &&
           std::string_view(format.C_Str()).substr(0, 4) == "glTF";
}

// glTF's linear colours as the nearest 8-bit sRGB values.
void EncodeColors(aiScene& scene) {
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned set = 0; set < AI_MAX_NUMBER_OF_COLOR_SETS; ++set) {
            if (mesh.mColors[set] == nullptr) continue;
            for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
                aiColor4D& c = mesh.mColors[set][v];
                c = aiColor4D(NearestSrgbByte(c.r), NearestSrgbByte(c.g), NearestSrgbByte(c.b), NearestByte(c.a));
            }
        }
    }
}

// Assimp picks the reader of a file by the end of its name (without regard
// to case, extensions with dots whole); where no reader claims the name, or
// none of several takes the file's content, it tries every reader it has on
// the content, readers none of the checks here prepare for. The reason such
// a file is refused, or "" when one reader of its extension takes it.
std::string ReaderOfTheExtension(const Assimp::Importer& importer, const std::string& path, Assimp::IOSystem* files) {
    const std::string name = Lower(std::filesystem::path(path).filename().string());
    std::vector<std::size_t> claiming;
    for (std::size_t i = 0; i < importer.GetImporterCount(); ++i) {
        const aiImporterDesc* info = importer.GetImporterInfo(i);
        if (info == nullptr || info->mFileExtensions == nullptr) continue;
        std::istringstream extensions(info->mFileExtensions);
        for (std::string word; extensions >> word;) {
            const std::string extension = Lower(word);
            const std::string ending = "." + extension;
            if (name.ends_with(ending)) {
                claiming.push_back(i);
                break;
            }
        }
    }
    if (claiming.empty()) return "no reader of scene files knows its extension";
    if (claiming.size() == 1) return "";
    for (std::size_t i : claiming) {
        const Assimp::BaseImporter* reader = importer.GetImporter(i);
        if (reader != nullptr && reader->CanRead(path, files, true)) return "";
    }
    return "its content is not of the format its extension names";
}

} // namespace

SceneFileReader::SceneFileReader() = default;
SceneFileReader::~SceneFileReader() = default;

std::string SceneFileReader::Read(const std::string& path, IProgressCallback* progress) {
    const std::string cannot = "cannot read " + path + ": ";
    scene.reset();
    stopped = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return cannot + (errno == ENOENT ? "no such file" : std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return cannot + NotAFile(info.st_mode);
    InputFile input;
    input.path = path;
    input.extension = LowerExtension(path);
    input.size = static_cast<std::uintmax_t>(info.st_size);
    std::string why;
    const std::string head = Head(path, why);
    if (!why.empty()) return cannot + why;
    input.head = head;
    try {
        if (std::string reason = CheckBeforeReading(input); !reason.empty()) return cannot + reason;
    } catch (const std::bad_alloc&) {
        return cannot + "the file asks for more memory than it can fill";
    }

    std::wstring text = L"Reading";
    try {
        text = L"Reading " + Utils::toUNICODE(std::filesystem::path(path).filename().string().c_str());
    } catch (...) { // keep the plain text
    }
    importer.SetProgressHandler(new ReadProgress(progress, text, stopped)); // the importer owns it
    std::string folder = std::filesystem::path(path).parent_path().string();
    auto* files = new CheckedIOSystem(folder.empty() ? "." : folder, path);
    importer.SetIOHandler(files); // the importer owns it
    if (std::string refused = ReaderOfTheExtension(importer, path, files); !refused.empty()) return cannot + refused;
    // Files with bones but no meshes would otherwise get made-up meshes.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    // One node per file node: no helper nodes for pivots.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    // COLLADA nodes and meshes by their names, as modellers show them, not by their ids.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_USE_COLLADA_NAMES, true);
    std::string reason;
    const aiScene* read = nullptr;
    try {
        const HeapCap cap(input.size);
        read = importer.ReadFile(path, aiProcess_ValidateDataStructure);
    } catch (const std::bad_alloc&) {
        read = nullptr;
        reason = "bad_alloc";
    } catch (const std::exception& e) {
        read = nullptr;
        reason = e.what();
    }
    if (stopped) return "Aborted by user";
    if (read == nullptr) {
        if (reason.empty()) reason = importer.GetErrorString();
        // What the checked file access refused says more than the reader's
        // message about it.
        if (!files->Failure().empty()) reason = files->Failure();
        if (reason.find("bad_alloc") != std::string::npos) reason = "the file asks for more memory than it can fill";
        return "cannot read " + path + (reason.empty() ? std::string() : ": " + reason);
    }
    scene.reset(importer.GetOrphanedScene());
    if (FromGltf(*scene)) EncodeColors(*scene);
    return "";
}

std::optional<double> SceneFileReader::CentimetresPerUnit() const {
    if (!scene || scene->mMetaData == nullptr) return std::nullopt;
    double factor = 0.0;
    float single = 0.0f;
    if (scene->mMetaData->Get("UnitScaleFactor", factor) && factor > 0.0) return factor;
    if (scene->mMetaData->Get("UnitScaleFactor", single) && single > 0.0f) return double(single);
    return std::nullopt;
}

} // namespace scenefiles
