#pragma once

// The four library entry points every plug-in module defines, with C linkage.
// They are the only symbols a module exports (see quorvel_add_max_plugin).

#include "ClassDesc.h"

// Host versions, as LibVersion answers them: the SDK version a module was
// built for. This host emulates the 2019 release unless told otherwise.
constexpr ULONG kMaxVersion2018 = 0x4E203200;  // release 20000, API 50, revision 0
constexpr ULONG kMaxVersion2019 = 0x52083400;  // release 21000, API 52, revision 0

#define QUORVEL_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

// A short description of the module.
QUORVEL_PLUGIN_ENTRY const MCHAR* LibDescription();
// How many classes the module offers now.
QUORVEL_PLUGIN_ENTRY int LibNumberClasses();
// The descriptor of class i (0 .. LibNumberClasses() - 1), null otherwise.
QUORVEL_PLUGIN_ENTRY ClassDesc* LibClassDesc(int i);
// The host version the module was built for (kMaxVersion2018/2019).
QUORVEL_PLUGIN_ENTRY ULONG LibVersion();

using LibDescriptionFn = const MCHAR* (*)();
using LibNumberClassesFn = int (*)();
using LibClassDescFn = ClassDesc* (*)(int);
using LibVersionFn = ULONG (*)();
