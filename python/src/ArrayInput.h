#pragma once

// Checks on the arrays assigned to a mesh's channels, before anything is
// changed: the dtype (numpy must cast it to the channel's type under
// casting='same_kind'), the shape, and the text of the ValueError that names
// the mesh and the channel.

#include <cstdint>
#include <string>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace quorvel_python {

// "mesh \"Body\": uv_faces: " for messages about one channel of one mesh.
struct ChannelContext {
    std::string meshName;
    std::string attribute;

    [[noreturn]] void Fail(const std::string& what) const;
};

// np.asarray(value).
pybind11::array AsArray(pybind11::handle value);

// Fails unless numpy casts a's dtype to `target` under casting='same_kind'.
void RequireCast(const ChannelContext& where, const pybind11::array& a, const pybind11::dtype& target,
                 const char* wanted);

// Fails unless a's dtype is of one of these numpy kinds ("iub": integers and
// bool); values are range-checked by the caller.
void RequireKind(const ChannelContext& where, const pybind11::array& a, const char* kinds, const char* wanted);

// "(5, 2)".
std::string ShapeText(const pybind11::array& a);

// The row count of an (N, ...) array as a channel size; fails past 2^32 - 1.
std::uint32_t RowCount(const ChannelContext& where, const pybind11::array& a);

// True for an integer or bool dtype of exactly this type's size and sign.
template <class T> bool IsExactly(const pybind11::array& a) {
    return a.dtype().is(pybind11::dtype::of<T>()) || a.dtype().equal(pybind11::dtype::of<T>());
}

} // namespace quorvel_python
