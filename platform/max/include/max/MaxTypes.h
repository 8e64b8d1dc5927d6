#pragma once

// Basic types and identifiers of the modelling host.

#include <cstdint>

#include "WinApi.h"

// Host text: wide characters (UTF-32 on this platform).
using MCHAR = wchar_t;

// Scene time in ticks.
using TimeValue = int;

// Super class identifier: the kind of a class (object, modifier, importer...).
using SClass_ID = ULONG;

constexpr SClass_ID GEN_DERIVOB_CLASS_ID = 0x0002;   // derived object (IDerivedObject)
constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x0010;    // geometric objects (TriObject, PolyObject)
constexpr SClass_ID CAMERA_CLASS_ID = 0x0020;
constexpr SClass_ID LIGHT_CLASS_ID = 0x0030;
constexpr SClass_ID HELPER_CLASS_ID = 0x0040;
constexpr SClass_ID OSM_CLASS_ID = 0x0810;           // object-space modifiers
constexpr SClass_ID CTRL_MATRIX3_CLASS_ID = 0x9008;  // transform controllers
constexpr SClass_ID SCENE_IMPORT_CLASS_ID = 0x0A10;
constexpr SClass_ID SCENE_EXPORT_CLASS_ID = 0x0A20;

// Bit of DoExport's options: export only the selected nodes.
constexpr DWORD SCENE_EXPORT_SELECTED = 0x1;

// Viewport redraw flag value for a full redraw.
constexpr DWORD REDRAW_NORMAL = 8;
