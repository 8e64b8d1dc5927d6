/*
 * Gives each test a folder named after its suite and name, emptied on construction and removed on
 * destruction. The paths and host lookups it hands out point inside that folder, apart from a
 * fixed host program path.
 */
#pragma once

// A scratch folder per test: the target files of export runs and the user
// folder of their host services.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "quorvel/HostHost.h"

struct RunFiles {
    RunFiles() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::path(::testing::TempDir()) / (std::string("export_") + test->test_suite_name() + "_" + test->name());
        // Clears leftovers first, since a stale out.sbm would make a later existence check pass.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "docs" / "Quorvel");
    }
    ~RunFiles() { std::filesystem::remove_all(root); }

    std::wstring Target(const std::string& name = "out.sbm") const { return (root / name).wstring(); }
    std::string TargetUtf8(const std::string& name = "out.sbm") const { return (root / name).string(); }
    std::filesystem::path OptionsFile() const { return root / "docs" / "Quorvel" / "mikktspace.dat"; }

    QuorvelC_SDK_106::HostLookups Lookups() const {
        // The lambdas capture these strings by value, so the lookups don't depend on this object's
        // lifetime.
        const std::wstring docs = (root / "docs").wstring();
        const std::wstring temp = (root / "").wstring();
        return QuorvelC_SDK_106::HostLookups{[] { return std::wstring(L"/opt/q/bin/host"); }, [docs] { return docs; },
                                             [temp] { return temp; }};
    }

    std::filesystem::path root;
};
