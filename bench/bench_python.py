"""Speed of the quorvel Python module against C++ baselines timed in the same
run, on a 2-million-triangle plane with every channel (`sbm generate plane
--size 1000 --tangents --colors`):

- read: quorvel.read of the file against the SDK's ReadSbmFile of it;
- assign: assigning every float32 vertex channel of that mesh from numpy
  arrays against one memcpy of their bytes into new memory.

Each figure is the median of the iterations (alternating ours and the
baseline); ratio = ours / baseline. Run as build/<type>/bench/bench_python
[--iterations N] [--keep FOLDER]."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

import quorvel
import quorvel_bench_baselines as baselines

FLOAT_CHANNELS = ["positions", "normals", "tangents", "binormals", "uvs"]


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def report(name, ours, baseline, extra=""):
    mine, theirs = statistics.median(ours), statistics.median(baseline)
    print(f"{name:<8} ours {mine * 1e3:9.2f} ms   baseline {theirs * 1e3:9.2f} ms   ratio {mine / theirs:6.3f}{extra}")
    return mine / theirs


def bench_read(path, iterations):
    def ours():
        geometry = quorvel.read(path)
        del geometry

    mine, theirs = [], []
    for _ in range(iterations):
        mine.append(timed(ours))
        theirs.append(baselines.read_sbm_file(path))
    return report("read", mine, theirs, f"   ({os.path.getsize(path) / 2**20:.0f} MiB file)")


def bench_assign(path, iterations):
    (mesh,) = quorvel.read(path).meshes
    arrays = {name: np.array(getattr(mesh, name), dtype=np.float32) for name in FLOAT_CHANNELS}
    target = quorvel.Mesh("assigned")

    def ours():
        for name, values in arrays.items():
            setattr(target, name, values)

    mine, fresh, warm = [], [], []
    for _ in range(iterations):
        for name in FLOAT_CHANNELS:  # the old storage goes before the clock starts
            setattr(target, name, None)
        mine.append(timed(ours))
        fresh.append(baselines.memcpy(list(arrays.values())))
        warm.append(baselines.memcpy(list(arrays.values()), warm=True))
    size = sum(a.nbytes for a in arrays.values())
    note = f"   ({size / 2**20:.0f} MiB in {len(arrays)} channels)"
    # Against a copy into new memory (what an assignment gets) and into memory
    # already written (no page faults: the stricter of the two).
    return (report("assign", mine, fresh, note + ", memcpy into new memory"),
            report("assign", mine, warm, note + ", memcpy into written memory"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--iterations", type=int, default=9)
    parser.add_argument("--keep", help="folder for the sample file, kept between runs")
    parser.add_argument("--sbm", default=os.environ.get("QUORVEL_SBM_TOOL", "sbm"), help="the sbm tool")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        folder = args.keep or scratch
        path = os.path.join(folder, "plane1000.sbm")
        if not os.path.exists(path):
            subprocess.run([args.sbm, "-q", "generate", "plane", path, "--size", "1000", "--tangents", "--colors"],
                           check=True)
        (mesh,) = quorvel.read(path).meshes
        print(f"{len(mesh.position_faces)} triangles, {len(mesh.positions)} positions; "
              f"median of {args.iterations} iterations each")
        bench_read(path, args.iterations)
        bench_assign(path, args.iterations)
    return 0


if __name__ == "__main__":
    sys.exit(main())
