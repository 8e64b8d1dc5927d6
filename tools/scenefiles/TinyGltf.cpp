// The glTF library's implementation, compiled once.
#define TINYGLTF_IMPLEMENTATION
#include "TinyGltf.h"
