/*
 * Checks that HostHost owns a plug-in only once it has accepted it, running one test body over
 * nine registration methods. A fake plug-in writes its id to a log when released, and a table of
 * registrars hides each method's plug-in type behind one signature so that a loop can drive them.
 * A refused fake is released by its registrar at once, an accepted one when the host is destroyed,
 * so the order of ids in the log shows who let go of what, and when.
 */
#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/HostHost.h"

using namespace QuorvelC_SDK_106;

namespace {

// What the fakes record: the ids of released plug-ins, in release order.
struct ReleaseLog {
    std::vector<int> released;
};

// Each kind with whatever its interface leaves open filled in.
template <class Base> struct Kind : Base {
    // Enough for interfaces whose pure virtuals FakePlugin overrides itself; any other needs a
    // specialisation, or FakePlugin would stay abstract.
    Kind() : Base(nullptr) {}
};
template <> struct Kind<IMeshImporter> : IMeshImporter {
    Kind() : IMeshImporter(nullptr) {}
    bool CanImport(IString*) override { return false; }
    void Import(IString*, bool, bool, bool, bool, IGeometry*, IString*, IProgressCallback*) override {}
};
template <> struct Kind<IMeshExporter> : IMeshExporter {
    Kind() : IMeshExporter(nullptr) {}
    bool CanExport(IString*) override { return false; }
    void Export(IString*, IGeometry*, IString*, IProgressCallback*) override {}
};
template <> struct Kind<ITriangulator> : ITriangulator {
    Kind() : ITriangulator(nullptr) {}
    void Triangulate(IPolyMesh*, IPolyMesh*, IString*, IProgressCallback*) override {}
};

template <class Base> class FakePlugin final : public Kind<Base> {
public:
    FakePlugin(ReleaseLog& log, int id, uint32 guid, bool failGuid = false)
        : log(log), id(id), guid(guid), failGuid(failGuid) {}
    void Release() override {
        // Logged before the delete, because id and the log reference are members of the object
        // that goes away.
        log.released.push_back(id);
        delete this;
    }
    const wchar_t* GetPluginName() const override { return L"fake"; }
    const wchar_t* GetPluginDescription() const override { return L"fake"; }
    const wchar_t* GetPluginAuthor() const override { return L"test"; }
    void GetPluginVersion(sVERSION& v) const override { v = sVERSION{1, 0, 0, 0}; }
    uint32 GetPluginType() const override { return 99; }
    void GetPluginGUID(sGUID& g) const override {
        // The exception has to end inside the host: the test expects a plain refusal from the
        // registration.
        if (failGuid) throw std::runtime_error("no identity");
        g.Data1 = guid;
    }

private:
    // Has to outlive the host, whose destructor still releases plug-ins into it.
    ReleaseLog& log;
    int id;
    uint32 guid;
    bool failGuid;
};

// Registers (id, guid) with one registry and answers what the host said.
using Registrar = std::function<bool(HostHost&, ReleaseLog&, int id, uint32 guid, bool failGuid)>;

// The method is a template argument, so the lambda captures nothing and the concrete plug-in type
// is fixed for each table entry.
template <class Base, bool (HostHost::*Register)(Base*)> Registrar Using() {
    return [](HostHost& host, ReleaseLog& log, int id, uint32 guid, bool failGuid) {
        auto* p = new FakePlugin<Base>(log, id, guid, failGuid);
        const bool accepted = (host.*Register)(p);
        if (!accepted) p->Release(); // still ours
        return accepted;
    };
}

const Registrar kRegistries[] = {
    Using<IImageImporter, &HostHost::RegisterImageImporter>(),
    Using<IImageExporter, &HostHost::RegisterImageExporter>(),
    Using<IMeshImporter, &HostHost::RegisterMeshImporter>(),
    Using<IMeshExporter, &HostHost::RegisterMeshExporter>(),
    Using<IGraphicsDrv, &HostHost::RegisterGraphicsDriver>(),
    Using<ITangentBasisCalculator, &HostHost::RegisterTangentBasisCalculator>(),
    Using<IVideoMaker, &HostHost::RegisterVideoMaker>(),
    Using<ITriangulator, &HostHost::RegisterTriangulator>(),
    Using<IPlugin, &HostHost::RegisterPlugin>(),
};

TEST(HostRegistries, FirstOfAGuidIsOwnedAndReleasedAtDestruction) {
    for (std::size_t i = 0; i < std::size(kRegistries); ++i) {
        SCOPED_TRACE(i);
        const Registrar& add = kRegistries[i];
        ReleaseLog log;
        {
            HostHost host{HostLookups{}};
            EXPECT_TRUE(add(host, log, 1, 0x10, false));
            EXPECT_FALSE(add(host, log, 2, 0x10, false)); // same identity: refused, released by us
            EXPECT_TRUE(add(host, log, 3, 0x20, false));
            EXPECT_FALSE(add(host, log, 4, 0x30, true)); // identity unknown: refused
            // Each kind keeps its own registry.
            EXPECT_TRUE(kRegistries[(i + 1) % std::size(kRegistries)](host, log, 5, 0x10, false));
            // Ids 1, 3 and 5 are still held by the host; 5 repeats the identity 0x10 of 1 but went
            // to the neighbouring registry.
            EXPECT_EQ(log.released, (std::vector<int>{2, 4}));
        }
        // For the last entry the neighbour wraps round to the first registry, and 5 is still
        // expected last: the order runs across registries, not registry by registry.
        EXPECT_EQ(log.released, (std::vector<int>{2, 4, 1, 3, 5})); // registration order
    }
}

TEST(HostRegistries, NullPluginIsRefused) {
    HostHost host{HostLookups{}};
    EXPECT_FALSE(host.RegisterPlugin(nullptr));
    EXPECT_FALSE(host.RegisterMeshImporter(nullptr));
}

} // namespace
