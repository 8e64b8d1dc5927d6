/*
 * Keeps the mesh slots in step with the meshes of the SDK geometry and takes the lock that guards
 * both. A slot's position in the list is its mesh's index in the geometry: AddMesh appends to
 * both, AdoptMeshes rebuilds the list in index order, and IndexOf turns a slot back into that
 * index. These three take no lock themselves.
 */
#include "GeometryState.h"

#include <algorithm>

#include <pybind11/pybind11.h>

#include "Errors.h"

namespace quorvel_python {

std::shared_ptr<MeshSlot> GeometryState::AddMesh(const std::wstring& name) {
    auto slot = std::make_shared<MeshSlot>();
    // Done before the geometry gains a mesh, so that push_back cannot run out of memory
    // afterwards.
    slots.reserve(slots.size() + 1);
    IPolyMesh* mesh = geometry.AddPolyMesh();
    if (mesh == nullptr) throw std::bad_alloc();
    if (!mesh->SetName(name.c_str())) throw std::bad_alloc();
    slot->mesh = mesh;
    slots.push_back(slot);
    return slot;
}

void GeometryState::AdoptMeshes() {
    slots.clear();
    for (uint32 i = 0; i < geometry.GetNumPolyMeshes(); ++i) {
        auto slot = std::make_shared<MeshSlot>();
        slot->mesh = geometry.GetPolyMesh(i);
        slots.push_back(std::move(slot));
    }
}

std::size_t GeometryState::IndexOf(const MeshSlot& slot) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].get() == &slot) return i;
    throw SdkError("the mesh is no longer part of its geometry");
}

GeometryLock::GeometryLock(std::vector<GeometryState*> states) {
    // The mutex is not recursive, so one geometry must not be locked twice: {a, b, a} becomes {a,
    // b}.
    std::sort(states.begin(), states.end());
    states.erase(std::unique(states.begin(), states.end()), states.end());
    const std::thread::id self = std::this_thread::get_id();
    for (GeometryState* s : states)
        if (s->user.load() == self)
            throw SdkError("the geometry is in use by the operation that called this progress callback");
    {
        pybind11::gil_scoped_release released;
        // In address order, so that two calls on the same geometries never
        // wait for each other's second lock.
        for (GeometryState* s : states)
            s->mutex.lock();
    }
    // Written once every lock is held and cleared before each unlock, so user equals this thread's
    // id only while it holds the mutex.
    for (GeometryState* s : states)
        s->user.store(self);
    held = std::move(states);
}

GeometryLock::~GeometryLock() {
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        (*it)->user.store(std::thread::id{});
        (*it)->mutex.unlock();
    }
}

} // namespace quorvel_python
