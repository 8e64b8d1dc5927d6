#include "quorvel/HostHost.h"

#include <cstdio>
#include <new>
#include <utility>

#include "sdk/OperatingSystem.h"
#include "quorvel/HostArray.h"
#include "quorvel/HostImage.h"
#include "quorvel/HostString.h"

namespace QuorvelC_SDK_106 {

namespace {

bool IsSeparator(wchar_t c) noexcept { return c == L'/' || c == L'\\'; }

std::wstring Ask(const std::function<std::wstring()>& lookup) { return lookup ? lookup() : std::wstring(); }

// The text up to and including its last separator; a text without one stays whole.
std::wstring CutAfterLast(const std::wstring& path) {
    const std::size_t at = path.find_last_of(L"/\\");
    return at == std::wstring::npos ? path : path.substr(0, at + 1);
}

// The parent of a folder text: cut just after its second-to-last separator.
// With fewer than two separators the text stays as it was.
std::wstring ParentFolder(const std::wstring& folder) {
    const std::size_t last = folder.find_last_of(L"/\\");
    if (last == std::wstring::npos || last == 0) return folder;
    const std::size_t before = folder.find_last_of(L"/\\", last - 1);
    return before == std::wstring::npos ? folder : folder.substr(0, before + 1);
}

// documents + separator when needed + tail, or empty when there are no documents.
std::wstring UnderDocuments(const std::wstring& documents, const wchar_t* tail) {
    if (documents.empty()) return std::wstring();
    std::wstring folder = documents;
    if (!IsSeparator(folder.back())) folder += L'/';
    return folder + tail;
}

HostLookups SystemLookups() {
    HostLookups lookups;
    lookups.executablePath = OperatingSystem::ModuleFileName;
    lookups.documentsFolder = OperatingSystem::DocumentsFolder;
    lookups.tempFolder = OperatingSystem::TempPath;
    return lookups;
}

} // namespace

HostHost::HostHost() : HostHost(SystemLookups()) {}

HostHost::HostHost(HostLookups lookups) : lookups(std::move(lookups)) { GetPaths(); }

HostHost::~HostHost() {
    for (IPlugin* p : allPlugins) {
        if (p == nullptr) continue;
        try {
            p->Release();
        } catch (...) {
        }
    }
    allPlugins.clear();
}

void HostHost::GetVersion(sVERSION& v) const {
    v.major = 3;
    v.minor = 19;
    v.revision = 3;
}

void HostHost::GetDimensions(uint32& a, uint32& b) const {
    a = dimensionA;
    b = dimensionB;
}

void HostHost::SetFolder(Folder which, const std::wstring& text) {
    std::string utf8 = Utils::toUTF8(text.c_str());
    folders[which] = text;
    folders8[which] = std::move(utf8);
}

void HostHost::GetPaths() {
    const std::wstring exeFolder = CutAfterLast(Ask(lookups.executablePath));
    SetFolder(kExe, exeFolder);
    const std::wstring install = ParentFolder(exeFolder);
    SetFolder(kInstall, install);
    SetFolder(kExamples, install + L"examples/");
    SetFolder(kUser, UnderDocuments(Ask(lookups.documentsFolder), L"Quorvel/"));
    SetFolder(kUI, install + L"ui/");
    SetFolder(kScreenshots, UnderDocuments(Ask(lookups.documentsFolder), L"Quorvel/screenshots/"));
    SetFolder(kPlugins, install + L"x64/plugins/");
}

std::wstring HostHost::TempFolderText() const {
    std::wstring folder = Ask(lookups.tempFolder);
    if (!folder.empty() && !IsSeparator(folder.back())) folder += L'/';
    return folder;
}

void HostHost::GetTempFolder(IString* out) const {
    try {
        if (out == nullptr) return;
        const std::wstring folder = TempFolderText();
        // Without a temporary folder the caller's text stays as it was.
        if (!folder.empty()) out->SetUnicode(folder.c_str());
    } catch (...) {
    }
}

// The file is created under its final name in one step: nothing is renamed,
// so an existing file can never be replaced, and a failure leaves neither a
// file nor a changed text behind.
void HostHost::GetTempFileName(IString* out, const wchar_t* extension) const {
    std::string created;
    try {
        if (out == nullptr || extension == nullptr) return;
        const std::wstring folder = TempFolderText();
        if (folder.empty()) return;
        const std::string folder8 = Utils::toUTF8(folder.c_str());
        const std::string extension8 = Utils::toUTF8(extension);
        if (!OperatingSystem::CreateUniqueFile(folder8, extension8, created)) return;
        const std::wstring name = Utils::toUNICODE(created.c_str());
        if (out->SetUnicode(name.c_str())) return;
    } catch (...) {
    }
    if (!created.empty()) std::remove(created.c_str());
}

std::string HostHost::LogFileName() const { return folders8[kUser] + "Quorvel_debugLog.txt"; }

void HostHost::Log(const wchar_t* text) {
    try {
        if (text == nullptr || *text == L'\0') return;
        const std::string utf8 = Utils::toUTF8(text);
        Log(utf8.c_str());
    } catch (...) {
    }
}

void HostHost::Log(const char* text) {
    std::FILE* file = nullptr;
    try {
        if (text == nullptr || *text == '\0') return;
        // The whole line is built before the file is touched, so a text that
        // cannot be converted leaves the log as it was.
        std::wstring line = Utils::toUNICODE(OperatingSystem::LocalTimeText().c_str());
        line += L" -> ";
        line += Utils::toUNICODE(text);
        line += L"\r\n";
        const std::string bytes = Utils::toUTF8(line.c_str());
        file = std::fopen(LogFileName().c_str(), "ab");
        if (file != nullptr) std::fwrite(bytes.data(), 1, bytes.size(), file);
    } catch (...) {
    }
    if (file != nullptr) std::fclose(file);
}

void HostHost::ClearLog() {
    try {
        std::remove(LogFileName().c_str());
    } catch (...) {
    }
}

IString* HostHost::CreateString() {
    try {
        return new (std::nothrow) HostString();
    } catch (...) {
        return nullptr;
    }
}

IArray<unsigned char>* HostHost::CreateByteArray() {
    try {
        return new (std::nothrow) HostArray<unsigned char>();
    } catch (...) {
        return nullptr;
    }
}

basic_QV_image<Color>* HostHost::CreateImage() {
    try {
        return new (std::nothrow) HostImage();
    } catch (...) {
        return nullptr;
    }
}

template <class P> bool HostHost::Register(std::map<std::string, P*>& registry, P* p) {
    bool result = false;
    try {
        if (p == nullptr) return false;
        sGUID guid{};
        p->GetPluginGUID(guid);
        std::string key;
        GUIDToString(guid, key);
        // Room in the list first, so an accepted plug-in is always owned.
        allPlugins.reserve(allPlugins.size() + 1);
        if (registry.emplace(std::move(key), p).second) {
            allPlugins.push_back(p);
            result = true;
        }
    } catch (...) {
    }
    return result;
}

bool HostHost::RegisterImageImporter(IImageImporter* p) { return Register(imageImporters, p); }
bool HostHost::RegisterImageExporter(IImageExporter* p) { return Register(imageExporters, p); }
bool HostHost::RegisterMeshImporter(IMeshImporter* p) { return Register(meshImporters, p); }
bool HostHost::RegisterMeshExporter(IMeshExporter* p) { return Register(meshExporters, p); }
bool HostHost::RegisterGraphicsDriver(IGraphicsDrv* p) { return Register(graphicsDrivers, p); }
bool HostHost::RegisterTangentBasisCalculator(ITangentBasisCalculator* p) {
    return Register(tangentBasisCalculators, p);
}
bool HostHost::RegisterVideoMaker(IVideoMaker* p) { return Register(videoMakers, p); }
bool HostHost::RegisterTriangulator(ITriangulator* p) { return Register(triangulators, p); }
bool HostHost::RegisterPlugin(IPlugin* p) { return Register(plugins, p); }

} // namespace QuorvelC_SDK_106
