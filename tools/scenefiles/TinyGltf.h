#pragma once

// The glTF library as this folder uses it: no image codecs (scene files here
// carry meshes only) and no file access of its own (we write the bytes).
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
