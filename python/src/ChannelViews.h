#pragma once

// The numpy side of every row of the channel table: reading a channel as an
// array (a view of the mesh's storage, or for face lists a copy of the corner
// indices), assigning one, and sheltering the storage that live views point
// into while an SDK operation may reallocate it. Called with the geometry's
// lock and the GIL held.

#include <memory>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "GeometryState.h"

namespace quorvel_python {

// A mesh as the Python objects hold it.
struct MeshRef {
    std::shared_ptr<GeometryState> state;
    std::shared_ptr<MeshSlot> slot;

    IPolyMesh& Mesh() const { return *slot->mesh; }
    MeshStorage& Storage() const { return *StorageOf(*slot->mesh); }
};

struct ChannelArrays {
    pybind11::object (*get)(const MeshRef&);
    void (*set)(const MeshRef&, pybind11::handle value);
    // Face lists only: the quad flags.
    pybind11::object (*getQuads)(const MeshRef&);
    void (*setQuads)(const MeshRef&, pybind11::handle value);
    // Before an operation: the keeper takes the storage, the mesh a copy.
    void (*save)(MeshStorage&, ChannelKeeper&);
    // After it: true when the mesh's channel has kept its size, in which case
    // its contents go back into the storage the views show and the mesh gets
    // that storage again; false leaves the old storage with the keeper.
    bool (*restore)(MeshStorage&, ChannelKeeper&) noexcept;
};

// One entry per row of the table, in its order.
const std::vector<ChannelArrays>& ChannelArrayTable();

// The dtype of a cage face (116 bytes).
pybind11::dtype CageFaceDtype();

// The mesh's UTF-8 name for messages.
std::string MeshName(const IPolyMesh& mesh);

// Keeps the storage of every channel with live views out of an SDK
// operation's reach for its length; the destructor gives it back (to the
// slot's mesh as it is then: triangulation replaces the mesh).
class ViewShelter {
public:
    explicit ViewShelter(MeshSlot& slot);
    ViewShelter(const ViewShelter&) = delete;
    ViewShelter& operator=(const ViewShelter&) = delete;
    ~ViewShelter();

private:
    MeshSlot& slot;
    std::vector<std::pair<std::size_t, std::shared_ptr<ChannelKeeper>>> saved;
};

} // namespace quorvel_python
