#pragma once

// What the module's objects share: a geometry of the SDK, its meshes' slots,
// and the lock that every operation on them takes.

#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quorvel/HostGeometry.h"
#include "sdk/MeshChannels.h"

namespace quorvel_python {

using namespace QuorvelC_SDK_106;

inline constexpr std::size_t kRowCount = std::size(MeshChannels::kChannels);

struct GeometryState;

// Kept alive by every numpy array that views one channel of one mesh: the
// geometry, and the channel's old storage once the mesh has been given new
// storage (only the row of that channel is used).
struct ChannelKeeper {
    explicit ChannelKeeper(std::shared_ptr<GeometryState> owner) : geometry(std::move(owner)) {}
    std::shared_ptr<GeometryState> geometry;
    MeshStorage detached;
};

// One mesh of a geometry, as the Python objects name it: the mesh itself
// changes when it is triangulated, the slot does not.
struct MeshSlot {
    IPolyMesh* mesh = nullptr;
    // Per row: the keeper of the arrays that view the mesh's storage now.
    std::weak_ptr<ChannelKeeper> views[kRowCount];
};

struct GeometryState {
    explicit GeometryState(const std::wstring& name) : geometry(nullptr, name.c_str()) {}
    GeometryState(const GeometryState&) = delete;
    GeometryState& operator=(const GeometryState&) = delete;

    // A new mesh at the end; throws when there is no memory for it.
    std::shared_ptr<MeshSlot> AddMesh(const std::wstring& name);
    // The slots of the meshes the geometry holds (after a read).
    void AdoptMeshes();
    std::size_t IndexOf(const MeshSlot& slot) const;

    HostGeometry geometry;
    std::vector<std::shared_ptr<MeshSlot>> slots;
    std::mutex mutex;
    std::atomic<std::thread::id> user{};
};

// Holds the locks of one or more geometries for the length of one call.
// Taken with the GIL held; waits for the locks with it released (a thread
// that holds a lock may wait for the GIL, never the other way round). A
// progress callback that uses a geometry its own operation holds gets an
// error instead of a deadlock.
class GeometryLock {
public:
    explicit GeometryLock(std::vector<GeometryState*> states);
    explicit GeometryLock(GeometryState* state) : GeometryLock(std::vector<GeometryState*>{state}) {}
    GeometryLock(const GeometryLock&) = delete;
    GeometryLock& operator=(const GeometryLock&) = delete;
    ~GeometryLock();

private:
    std::vector<GeometryState*> held;
};

} // namespace quorvel_python
