// The baselines of bench/bench_python.py, timed in C++ in the same process as
// the quorvel module's own calls: a module of the benchmarks alone.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <pybind11/numpy.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"
#include "sdk/FreshMemory.h"

namespace py = pybind11;
using namespace QuorvelC_SDK_106;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ReadSbmFile into a geometry of its own; seconds, the geometry's end included.
double ReadBaseline(py::handle path) {
    const std::string bytes = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
    py::gil_scoped_release released;
    const Clock::time_point start = Clock::now();
    {
        HostGeometry geometry(nullptr, L"");
        const std::string error = ReadSbmFile(bytes, geometry);
        if (!error.empty()) throw std::runtime_error(error);
    }
    return Seconds(start);
}

// One memcpy of each array's bytes: into new buffers asked for as the SDK
// asks for a channel's new storage (huge pages advised; their page faults
// included), or into buffers written once before the clock starts.
double CopyBaseline(const py::list& arrays, bool warm) {
    std::vector<const void*> sources;
    std::vector<std::size_t> sizes;
    for (py::handle item : arrays) {
        py::array a = py::reinterpret_borrow<py::array>(item);
        if (!(a.flags() & py::array::c_style)) throw py::value_error("the baseline copies C-contiguous arrays");
        sources.push_back(a.data());
        sizes.push_back(static_cast<std::size_t>(a.nbytes()));
    }
    py::gil_scoped_release released;
    std::vector<std::unique_ptr<char[]>> targets;
    if (warm)
        for (std::size_t size : sizes) {
            targets.emplace_back(new char[size]);
            std::memset(targets.back().get(), 1, size);
        }
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!warm) {
            targets.emplace_back(new char[sizes[i]]);
            FreshMemory::AdviseHugePages(targets.back().get(), sizes[i]);
        }
        std::memcpy(targets[i].get(), sources[i], sizes[i]);
    }
    const double seconds = Seconds(start);
    return seconds;
}

} // namespace

PYBIND11_MODULE(quorvel_bench_baselines, m) {
    m.def("read_sbm_file", &ReadBaseline, py::arg("path"),
          "Seconds of the SDK's ReadSbmFile of path into a geometry of its own, its end included.");
    m.def("memcpy", &CopyBaseline, py::arg("arrays"), py::arg("warm") = false,
          "Seconds of one memcpy of each array's bytes, into fresh or warm buffers.");
}
