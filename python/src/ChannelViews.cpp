/*
 * Exposes mesh channels to Python as numpy arrays and takes arrays back. RowArrays supplies the
 * operations for one channel, and MakeTable collects them into a table indexed by row. Vertex and
 * cage arrays view the mesh's own vectors: a ChannelKeeper, owned by the arrays and only weakly
 * known to the mesh slot, receives the old vector when the channel is replaced, so live arrays
 * never point at freed memory. Face lists are copied out, since their corners are packed.
 * ViewShelter lets the mesh work on copies of viewed channels and afterwards puts the results back
 * into the viewed buffers.
 */
#include "ChannelViews.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "ArrayInput.h"
#include "ChannelNames.h"
#include "quorvel/sdk/Utils.h"

namespace py = pybind11;

namespace quorvel_python {

namespace {

using MeshChannels::Channel;
using Face = IPolyMesh::Face;
using CageFace = IPolyMesh::CageFace;

// Copies are checked in blocks that stay in the cache: a block is copied,
// then the copy is scanned.
constexpr std::size_t kBlockBytes = 16384;

// Also the column count of the numpy array, so it suits element types made of nothing but floats.
template <class T> constexpr unsigned kFloats = sizeof(T) / sizeof(float);

// With quads set, the message names the quad flags' attribute, which is the one the user assigned.
ChannelContext ContextOf(const MeshRef& m, std::size_t row, bool quads = false) {
    const ChannelName& n = ChannelNames()[row];
    return ChannelContext{MeshName(m.Mesh()), quads ? n.quadAttribute : n.attribute};
}

py::object MakeCageDtype() {
    py::module_ np = py::module_::import("numpy");
    py::dict spec;
    spec["names"] = py::make_tuple("directions", "extrusions", "cage_positions", "corners");
    spec["formats"] = py::make_tuple(py::make_tuple("<f4", py::make_tuple(4, 3)), py::make_tuple("<f4", py::make_tuple(4)),
                                     py::make_tuple("<f4", py::make_tuple(4, 3)), py::str("<u4"));
    // Offsets and item size come from the C++ struct itself, so a numpy record matches a CageFace
    // byte for byte, gaps included. Viewing the vector directly and the memcpy in SetCage both
    // depend on this.
    spec["offsets"] = py::make_tuple(offsetof(CageFace, directions), offsetof(CageFace, extrusions),
                                     offsetof(CageFace, cagePositions), offsetof(CageFace, numCorners));
    spec["itemsize"] = sizeof(CageFace);
    return np.attr("dtype")(spec);
}

// The first NaN among count floats, or count.
std::size_t FirstNaN(const float* values, std::size_t count) noexcept {
    // A NaN is the one value unequal to itself. This pass has no early exit, which keeps the usual
    // case without NaN a plain loop; the second pass runs only to find the position.
    unsigned bad = 0;
    for (std::size_t i = 0; i < count; ++i)
        bad |= values[i] != values[i] ? 1u : 0u;
    if (bad == 0) return count;
    for (std::size_t i = 0; i < count; ++i)
        if (std::isnan(values[i])) return i;
    return count;
}

// Element k's corner count is refused unless 3 or 4.
bool GoodCorners(const CageFace& f) noexcept { return f.numCorners == 3 || f.numCorners == 4; }

// The type of one scalar for float and colour channels, but of the whole record for cage faces.
template <class T> py::dtype ElementDtype() {
    if constexpr (std::is_same_v<T, uint32>)
        return py::dtype::of<uint32_t>();
    else if constexpr (std::is_same_v<T, CageFace>)
        return CageFaceDtype();
    else
        return py::dtype::of<float>();
}

// Colours and cage faces are one value per row and give a one-dimensional array; other elements
// get a column for each float.
template <class T> std::vector<py::ssize_t> ElementShape(std::size_t n) {
    if constexpr (std::is_same_v<T, uint32> || std::is_same_v<T, CageFace>)
        return {static_cast<py::ssize_t>(n)};
    else
        return {static_cast<py::ssize_t>(n), kFloats<T>};
}

// Strides are in bytes: an element of three floats gives 12 from row to row and 4 from column to
// column.
template <class T> std::vector<py::ssize_t> ElementStrides() {
    if constexpr (std::is_same_v<T, uint32> || std::is_same_v<T, CageFace>)
        return {sizeof(T)};
    else
        return {sizeof(T), sizeof(float)};
}

// Index range checks of face corners: the first bad corner of source values
// of type S, or -1.
template <class S>
void FillFaces(const ChannelContext& where, const S* src, std::size_t faces, unsigned columns, std::uint64_t limit,
               const char* indexed, Face* dst) {
    // A bad corner ends the loop through Fail with dst partly written. The caller runs this inside
    // Replace, which then puts the old faces back.
    for (std::size_t f = 0; f < faces; ++f) {
        Face& out = dst[f];
        for (unsigned k = 0; k < 4; ++k) {
            std::uint64_t index = 0;
            if (k < columns) {
                const S v = src[f * columns + k];
                if constexpr (std::is_signed_v<S>) {
                    if (v < 0)
                        where.Fail("index " + std::to_string(v) + " (face " + std::to_string(f) + ", corner " +
                                   std::to_string(k) + ") is negative");
                }
                // The sign is tested before this cast, because -1 would become a huge number and
                // be reported as past the end.
                index = static_cast<std::uint64_t>(v);
                if (index >= limit)
                    where.Fail("index " + std::to_string(index) + " (face " + std::to_string(f) + ", corner " +
                               std::to_string(k) + ") is past the " + std::to_string(limit) + " " + indexed);
            }
            // A corner word holds the index in its upper 31 bits. The triangle (5, 6, 7) is stored
            // as 10, 12, 14 and 0, its missing fourth corner being index 0. The caller caps limit
            // at 2^31, so the shift loses no bits.
            out.corners[k] = static_cast<uint32>(index) << 1;
        }
        // The low bit of the first corner marks a quad, so a first index of 5 is stored as 11.
        // Four columns make every face a quad; a mixture needs SetQuads afterwards.
        if (columns == 4) out.corners[0] |= 1u;
    }
}

// The operations of one channel, with its element type, storage member and row fixed at compile
// time. The static functions have the same signatures for every T, which lets them share one
// table. Member and Row must belong to the same channel.
template <class T, std::vector<T> MeshStorage::*Member, std::size_t Row> struct RowArrays {
    static const Channel& ChannelRow() { return MeshChannels::kChannels[Row]; }

    // Gives the mesh new storage of n elements filled by fill(data); on any
    // failure the channel is as it was. Arrays that viewed the old storage
    // keep it.
    template <class Fill> static void Replace(const MeshRef& m, uint32 n, Fill fill) {
        MeshStorage& s = m.Storage();
        // Moving the vector keeps its buffer in place, so arrays that view it stay valid. The
        // buffer also outlives fill, which allows the new values to be read from a view of this
        // same channel.
        std::vector<T> old = std::move(s.*Member);
        (s.*Member).clear();
        if (!ChannelRow().resize(m.Mesh(), n)) {
            s.*Member = std::move(old);
            throw std::bad_alloc();
        }
        try {
            // Not called for an empty channel, whose data pointer may be null.
            if (n > 0) fill((s.*Member).data());
        } catch (...) {
            s.*Member = std::move(old);
            throw;
        }
        // The lock succeeds only while an array still views the old buffer; otherwise old is freed
        // on return. Clearing the slot's pointer makes the next Get create a keeper for the new
        // buffer instead of sharing the one that now holds the old.
        if (std::shared_ptr<ChannelKeeper> keeper = m.slot->views[Row].lock()) {
            keeper->detached.*Member = std::move(old);
            m.slot->views[Row].reset();
        }
    }

    static py::object Get(const MeshRef& m) {
        if constexpr (std::is_same_v<T, Face>) {
            const std::vector<Face>& faces = m.Storage().*Member;
            // One quad is enough to give every row four columns. A triangle in such an array shows
            // its stored fourth index, which is 0 when it came from a three-column array.
            bool anyQuad = false;
            for (const Face& f : faces)
                anyQuad = anyQuad || f.IsQuad();
            const py::ssize_t columns = anyQuad ? 4 : 3;
            py::array_t<uint32_t> out({static_cast<py::ssize_t>(faces.size()), columns});
            uint32_t* dst = out.mutable_data();
            for (std::size_t f = 0; f < faces.size(); ++f)
                for (py::ssize_t k = 0; k < columns; ++k)
                    dst[f * columns + k] = faces[f].GetIndex(static_cast<unsigned>(k));
            // The array is a copy, so a write into it would not reach the mesh; numpy refuses it
            // instead.
            out.attr("flags").attr("writeable") = false;
            return out;
        } else {
            std::vector<T>& values = m.Storage().*Member;
            // An empty vector has no buffer to view, so this array has no keeper and stays empty
            // when the channel is filled later.
            if (values.empty()) return py::array(ElementDtype<T>(), ElementShape<T>(0), ElementStrides<T>());
            // Arrays of the same row share one keeper. The slot's own pointer is weak, so the
            // keeper goes away with the last array.
            std::shared_ptr<ChannelKeeper> keeper = m.slot->views[Row].lock();
            if (!keeper) {
                keeper = std::make_shared<ChannelKeeper>(m.state);
                m.slot->views[Row] = keeper;
            }
            // The capsule owns a heap copy of the shared pointer and deletes it when the last
            // array based on it is released.
            py::capsule base(new std::shared_ptr<ChannelKeeper>(std::move(keeper)),
                             [](void* p) { delete static_cast<std::shared_ptr<ChannelKeeper>*>(p); });
            // Passing a base makes pybind11 refer to the given memory instead of copying it, so
            // writes through the array change the mesh.
            return py::array(ElementDtype<T>(), ElementShape<T>(values.size()), ElementStrides<T>(), values.data(),
                             base);
        }
    }

    static void Set(const MeshRef& m, py::handle value) {
        const ChannelContext where = ContextOf(m, Row);
        if (value.is_none()) {
            Replace(m, 0, [](T*) {});
            return;
        }
        // Lists and other sequences become arrays here, so the setters below deal with numpy types
        // only.
        py::array a = AsArray(value);
        if constexpr (std::is_same_v<T, Face>)
            SetFaces(m, where, a);
        else if constexpr (std::is_same_v<T, CageFace>)
            SetCage(m, where, a);
        else if constexpr (std::is_same_v<T, uint32>)
            SetColors(m, where, a);
        else
            SetFloats(m, where, a);
    }

    static void RequireShape(const ChannelContext& where, const py::array& a, py::ssize_t columns, const char* text) {
        // Zero columns stands for a one-dimensional array. An array without elements passes in any
        // shape, so the callers must not rely on its dimensions.
        const bool ok = columns == 0 ? a.ndim() == 1 : (a.ndim() == 2 && a.shape(1) == columns);
        if (!ok && a.size() != 0) where.Fail(std::string("expected an array of shape ") + text + ", got " + ShapeText(a));
    }

    static void SetFloats(const MeshRef& m, const ChannelContext& where, py::array& a) {
        const std::string shape = "(N, " + std::to_string(kFloats<T>) + ")";
        RequireShape(where, a, kFloats<T>, shape.c_str());
        // Must come before the conversion below: forcecast would also accept casts that same_kind
        // refuses, such as complex to float.
        RequireCast(where, a, py::dtype::of<float>(), "floating-point values");
        // The size decides first, because an array of shape (5, 0) has five rows but nothing to
        // copy.
        const uint32 n = a.size() == 0 ? 0 : RowCount(where, a);
        auto src = py::array_t<float, py::array::c_style | py::array::forcecast>::ensure(a);
        if (!src) throw py::error_already_set();
        const float* from = src.data();
        Replace(m, n, [&](T* data) {
            float* to = reinterpret_cast<float*>(data);
            const std::size_t total = std::size_t(n) * kFloats<T>;
            constexpr std::size_t block = kBlockBytes / sizeof(float);
            // A block is 4096 floats, so 10000 floats are taken as 4096, 4096 and 1808. With three
            // floats per element, a NaN at float 4100 is reported as element 1366, component 2.
            // The exception leaves through Replace, which restores the old values.
            for (std::size_t start = 0; start < total; start += block) {
                const std::size_t count = total - start < block ? total - start : block;
                std::memcpy(to + start, from + start, count * sizeof(float));
                const std::size_t bad = FirstNaN(to + start, count);
                if (bad != count)
                    where.Fail("NaN at element " + std::to_string((start + bad) / kFloats<T>) + ", component " +
                               std::to_string((start + bad) % kFloats<T>));
            }
        });
    }

    template <class S> static void CopyColors(const ChannelContext& where, const S* from, uint32 n, uint32* to) {
        for (uint32 i = 0; i < n; ++i) {
            const S v = from[i];
            if constexpr (std::is_signed_v<S>) {
                if (v < 0) where.Fail("colour " + std::to_string(v) + " at element " + std::to_string(i) + " is negative");
            }
            // The message can still show the full value, because the source was widened to 64 bits
            // before this test.
            if (static_cast<std::uint64_t>(v) > UINT32_MAX)
                where.Fail("colour " + std::to_string(v) + " at element " + std::to_string(i) + " does not fit 32 bits");
            to[i] = static_cast<uint32>(v);
        }
    }

    static void SetColors(const MeshRef& m, const ChannelContext& where, py::array& a) {
        RequireShape(where, a, 0, "(N,)");
        RequireKind(where, a, "iub", "integers");
        const uint32 n = a.size() == 0 ? 0 : RowCount(where, a);
        // Any uint32 is a valid colour, so an array already in this layout is copied without
        // looking at the values.
        if (IsExactly<uint32_t>(a) && (a.flags() & py::array::c_style)) {
            const void* from = a.data();
            Replace(m, n, [&](uint32* to) { std::memcpy(to, from, std::size_t(n) * sizeof(uint32)); });
        } else if (a.dtype().kind() == 'u') {
            // Unsigned input is read as 64-bit unsigned, so a value above the int64 range is
            // reported as too large and not as negative.
            auto src = py::array_t<std::uint64_t, py::array::c_style | py::array::forcecast>::ensure(a);
            Replace(m, n, [&](uint32* to) { CopyColors(where, src.data(), n, to); });
        } else {
            // Signed integers keep their sign here for the check in CopyColors; bools also come
            // this way, as 0 and 1.
            auto src = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(a);
            Replace(m, n, [&](uint32* to) { CopyColors(where, src.data(), n, to); });
        }
    }

    static void SetFaces(const MeshRef& m, const ChannelContext& where, py::array& a) {
        const bool shapeOk = a.ndim() == 2 && (a.shape(1) == 3 || a.shape(1) == 4);
        if (!shapeOk && a.size() != 0) where.Fail("expected an array of shape (F, 3) or (F, 4), got " + ShapeText(a));
        // Unlike colours, bools are refused here, so a mask is not mistaken for indices.
        RequireKind(where, a, "iu", "integer indices");
        const uint32 n = a.size() == 0 ? 0 : RowCount(where, a);
        // An empty array may lack a second axis, so its column count is not asked for.
        const unsigned columns = n == 0 ? 3u : static_cast<unsigned>(a.shape(1));
        const ChannelName& name = ChannelNames()[Row];
        const Channel& indexed = MeshChannels::kChannels[name.indexedRow];
        // The limit is the present size of the indexed channel, so that channel has to be filled
        // before the faces that refer to it. Shrinking it later is not checked here.
        std::uint64_t limit = indexed.count(m.Mesh());
        if (limit > 0x80000000ull) limit = 0x80000000ull; // 31 bits of a corner word
        const std::string indexedName = ChannelNames()[name.indexedRow].attribute;
        // The empty vector passed in is just a carrier for the element type S.
        auto fill = [&](auto typed) {
            using S = typename decltype(typed)::value_type;
            auto src = py::array_t<S, py::array::c_style | py::array::forcecast>::ensure(a);
            Replace(m, n, [&](Face* to) { FillFaces(where, src.data(), n, columns, limit, indexedName.c_str(), to); });
        };
        // Arrays of 32-bit integers are read in their own type. Other widths go through 64 bits of
        // the same signedness, which holds each value exactly until FillFaces has checked it.
        if (IsExactly<uint32_t>(a))
            fill(std::vector<uint32_t>());
        else if (IsExactly<std::int32_t>(a))
            fill(std::vector<std::int32_t>());
        else if (a.dtype().kind() == 'u')
            fill(std::vector<std::uint64_t>());
        else
            fill(std::vector<std::int64_t>());
    }

    static void SetCage(const MeshRef& m, const ChannelContext& where, py::array& a) {
        RequireShape(where, a, 0, "(N,)");
        const py::dtype cage = CageFaceDtype();
        py::array exact = a;
        // An array that already has the record layout is used as it is. Anything else is rebuilt
        // field by field, so the order of its fields does not matter and extra fields are ignored.
        if (!a.dtype().equal(cage) || !(a.flags() & py::array::c_style)) {
            const py::object fields = a.dtype().attr("fields");
            if (fields.is_none() && a.size() != 0)
                where.Fail("expected a structured array with the fields of quorvel.CAGE_FACE_DTYPE, got dtype " +
                           py::str(a.dtype()).cast<std::string>());
            py::module_ np = py::module_::import("numpy");
            // Starting from zeros also gives defined contents to any bytes that no field covers.
            exact = np.attr("zeros")(a.shape(0), cage);
            for (const char* field : {"directions", "extrusions", "cage_positions", "corners"}) {
                if (a.size() == 0) break;
                if (!fields.contains(field)) where.Fail(std::string("the structured array has no field ") + field);
                py::array part = a[py::str(field)];
                // Selecting a field by name yields a view, so copyto writes straight into the
                // records of exact.
                py::array target = exact[py::str(field)];
                RequireCast(where, part, target.dtype(), "numbers in every field");
                np.attr("copyto")(target, part, py::arg("casting") = "same_kind");
            }
        }
        const uint32 n = exact.size() == 0 ? 0 : RowCount(where, exact);
        const auto* from = static_cast<const CageFace*>(exact.data());
        // The records are copied first and the copies are checked. A bad one throws, and Replace
        // then drops the new storage.
        Replace(m, n, [&](CageFace* to) {
            std::memcpy(static_cast<void*>(to), from, std::size_t(n) * sizeof(CageFace));
            for (uint32 i = 0; i < n; ++i) {
                if (!GoodCorners(to[i]))
                    where.Fail("corners " + std::to_string(to[i].numCorners) + " at element " + std::to_string(i) +
                               " is neither 3 nor 4");
                // Reads the record as a run of floats up to the corner count, so the float fields
                // must all lie before numCorners. Packed without gaps they are 12 + 4 + 12 = 28
                // floats. The fourth corner is tested even when the face has three.
                const std::size_t floats = offsetof(CageFace, numCorners) / sizeof(float);
                const std::size_t bad = FirstNaN(reinterpret_cast<const float*>(&to[i]), floats);
                if (bad != floats) where.Fail("NaN at element " + std::to_string(i));
            }
        });
    }

    // Rows that are not face lists have no quad flags and give None.
    static py::object GetQuads(const MeshRef& m) {
        if constexpr (std::is_same_v<T, Face>) {
            const std::vector<Face>& faces = m.Storage().*Member;
            py::array_t<bool> out(static_cast<py::ssize_t>(faces.size()));
            bool* dst = out.mutable_data();
            for (std::size_t f = 0; f < faces.size(); ++f)
                dst[f] = faces[f].IsQuad();
            out.attr("flags").attr("writeable") = false;
            return out;
        } else {
            (void)m;
            return py::none();
        }
    }

    static void SetQuads(const MeshRef& m, py::handle value) {
        if constexpr (std::is_same_v<T, Face>) {
            const ChannelContext where = ContextOf(m, Row, true);
            std::vector<Face>& faces = m.Storage().*Member;
            py::array a = AsArray(value);
            // The flags must match the face count exactly; this call changes flags and cannot add
            // or remove faces.
            if (a.ndim() != 1 || a.shape(0) != static_cast<py::ssize_t>(faces.size()))
                where.Fail("expected an array of shape (" + std::to_string(faces.size()) + ",), got " + ShapeText(a));
            // Integers are refused, so a list of face numbers is not taken for a list of flags.
            if (a.dtype().kind() != 'b') where.Fail("expected bool values, got dtype " + py::str(a.dtype()).cast<std::string>());
            auto flags = py::array_t<bool, py::array::c_style | py::array::forcecast>::ensure(a);
            const bool* quad = flags.data();
            const ChannelName& name = ChannelNames()[Row];
            const std::uint64_t limit = MeshChannels::kChannels[name.indexedRow].count(m.Mesh());
            // Every face is checked before the first is changed, so a refused assignment leaves
            // the flags as they were. Turning a quad back into a triangle needs no check.
            for (std::size_t f = 0; f < faces.size(); ++f)
                if (quad[f] && faces[f].GetIndex(3) >= limit)
                    where.Fail("face " + std::to_string(f) + " cannot be a quad: its fourth index " +
                               std::to_string(faces[f].GetIndex(3)) + " is past the " + std::to_string(limit) + " " +
                               ChannelNames()[name.indexedRow].attribute);
            // Changed in place without Replace, which is possible because Get hands out copies of
            // face lists and no array views them.
            for (std::size_t f = 0; f < faces.size(); ++f)
                faces[f].SetQuad(quad[f]);
        } else {
            (void)m;
            (void)value;
        }
    }

    // Moves the viewed buffer into the keeper and leaves the mesh an equal copy to work on, so the
    // mesh may reallocate without disturbing the arrays. If the copy cannot be made, the original
    // goes back and the exception passes on.
    static void Save(MeshStorage& s, ChannelKeeper& k) {
        std::vector<T>& original = k.detached.*Member;
        original = std::move(s.*Member);
        try {
            s.*Member = original;
        } catch (...) {
            s.*Member = std::move(original);
            original.clear();
            throw;
        }
    }

    // Ends what Save began. With an unchanged size, the mesh's values are copied into the viewed
    // buffer and the mesh takes that buffer back, so existing arrays show the results; anything
    // written through those arrays in between is overwritten. With another size it returns false
    // and the keeper retains the old buffer for its arrays.
    static bool Restore(MeshStorage& s, ChannelKeeper& k) noexcept {
        std::vector<T>& original = k.detached.*Member;
        std::vector<T>& now = s.*Member;
        if (now.size() != original.size()) return false;
        if (!now.empty()) std::memcpy(static_cast<void*>(original.data()), now.data(), now.size() * sizeof(T));
        now.swap(original);
        // Swapping with a temporary frees the working copy at once, where clear would keep its
        // memory.
        std::vector<T>().swap(original);
        return true;
    }

    static ChannelArrays Entry() {
        return ChannelArrays{&Get, &Set, &GetQuads, &SetQuads, &Save, &Restore};
    }
};

std::vector<ChannelArrays> MakeTable() {
    std::vector<ChannelArrays> table;
#define QV_PY_ROW(Single, Plural, Type, member, ...)                                                                   \
    table.push_back(                                                                                                   \
        RowArrays<Type, &MeshStorage::member, static_cast<std::size_t>(MeshChannels::Id::member)>::Entry());
    // Entries are looked up by row number, so the list must name the channels in the order of
    // their Ids.
    QV_POLY_MESH_CHANNELS(QV_PY_ROW)
#undef QV_PY_ROW
    return table;
}

} // namespace

const std::vector<ChannelArrays>& ChannelArrayTable() {
    static const std::vector<ChannelArrays> table = MakeTable();
    return table;
}

py::dtype CageFaceDtype() {
    // Made once, under the GIL, and kept for the life of the process.
    static py::object* dtype = new py::object(MakeCageDtype());
    // Gives the caller a reference of its own, so releasing the result does not end the kept
    // dtype.
    return py::reinterpret_borrow<py::dtype>(*dtype);
}

// Used for error messages, so a name that cannot be converted becomes empty instead of raising an
// error that hides the real one.
std::string MeshName(const IPolyMesh& mesh) {
    try {
        return mesh.GetName() != nullptr ? Utils::toUTF8(mesh.GetName()) : std::string();
    } catch (...) {
        return std::string();
    }
}

ViewShelter::ViewShelter(MeshSlot& slot_) : slot(slot_) {
    MeshStorage& s = *StorageOf(*slot.mesh);
    const std::vector<ChannelArrays>& table = ChannelArrayTable();
    try {
        // Rows that no living array views are skipped, and the mesh works on their storage
        // directly.
        for (std::size_t r = 0; r < kRowCount; ++r)
            if (std::shared_ptr<ChannelKeeper> keeper = slot.views[r].lock()) {
                table[r].save(s, *keeper);
                // Holding the keeper here keeps the moved buffer alive even if Python drops its
                // last array before the shelter ends.
                saved.emplace_back(r, std::move(keeper));
            }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the rows recorded so far are
        // put back here.
        for (auto& [r, keeper] : saved)
            table[r].restore(s, *keeper);
        saved.clear();
        throw;
    }
}

ViewShelter::~ViewShelter() {
    MeshStorage& s = *StorageOf(*slot.mesh);
    const std::vector<ChannelArrays>& table = ChannelArrayTable();
    // A row whose size changed is cut loose from its keeper: the old arrays keep the old values,
    // and the next Get views the new storage.
    for (auto& [r, keeper] : saved)
        if (!table[r].restore(s, *keeper)) slot.views[r].reset();
}

} // namespace quorvel_python
