// One tangent basis call in this process, as `sbm process --tangents` makes
// it: the sphere of 2 x stacks x slices triangles is built, and the first
// call on it is timed. Prints the seconds on standard output; 0 on success.
#pragma once

namespace benchsupport {

int TangentOneCall(unsigned stacks, unsigned slices);

} // namespace benchsupport
