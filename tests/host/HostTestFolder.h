#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

// A fresh, empty folder for one test, removed again at its end. Test cases
// run as separate processes in parallel, so the name carries the process id.
class HostTestFolder {
public:
    explicit HostTestFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~HostTestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    HostTestFolder(const HostTestFolder&) = delete;
    HostTestFolder& operator=(const HostTestFolder&) = delete;

    // The folder with a trailing '/', as the host's folder texts end.
    std::string Text() const { return path.string() + "/"; }
    std::wstring Wide() const { return path.wstring() + L"/"; }

    std::filesystem::path path;
};
