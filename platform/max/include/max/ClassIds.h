/*
 * Builds compile-time identifiers from pairs of numbers and defines the constants that host
 * classes are recognised by. Class_ID and Interface_ID have the same layout but are unrelated
 * types, so passing one where the other is expected does not compile.
 */
#pragma once

// Class and interface identifiers: two 32-bit parts each.

#include "MaxTypes.h"

class Class_ID {
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(ULONG a, ULONG b) : a_(a), b_(b) {}
    constexpr ULONG PartA() const { return a_; }
    constexpr ULONG PartB() const { return b_; }
    friend constexpr bool operator==(const Class_ID&, const Class_ID&) = default;
    friend constexpr bool operator<(const Class_ID& l, const Class_ID& r) {
        // Part B decides only when the A parts tie: kTriObjectClassID sorts before
        // kPolyObjectClassID because 9 < 0x5B3A61C2, while poly sorts before light on 0x2E0F7A14 <
        // 0x2E0F7A15.
        return l.a_ != r.a_ ? l.a_ < r.a_ : l.b_ < r.b_;
    }

private:
    // A default-constructed identifier is (0, 0), which equals none of the constants below.
    ULONG a_ = 0;
    ULONG b_ = 0;
};

class Interface_ID {
public:
    constexpr Interface_ID() = default;
    constexpr Interface_ID(ULONG a, ULONG b) : a_(a), b_(b) {}
    constexpr ULONG PartA() const { return a_; }
    constexpr ULONG PartB() const { return b_; }
    // Equality only: with no ordering, this type cannot key a std::map through the default
    // comparator as Class_ID can.
    friend constexpr bool operator==(const Interface_ID&, const Interface_ID&) = default;

private:
    ULONG a_ = 0;
    ULONG b_ = 0;
};

// Object classes.
constexpr ULONG TRIOBJ_CLASS_ID = 9;
inline constexpr Class_ID kTriObjectClassID(TRIOBJ_CLASS_ID, 0);
inline constexpr Class_ID kDerivedObjectClassID(0x00000002, 0);
inline constexpr Class_ID kPolyObjectClassID(0x5B3A61C2, 0x2E0F7A14);
// Shares part A with the poly, camera and helper identifiers, so testing PartA alone cannot tell
// them apart.
inline constexpr Class_ID kLightObjectClassID(0x5B3A61C2, 0x2E0F7A15);
inline constexpr Class_ID kCameraObjectClassID(0x5B3A61C2, 0x2E0F7A16);
inline constexpr Class_ID kHelperObjectClassID(0x5B3A61C2, 0x2E0F7A17);

// The projection modifier and its interface.
inline constexpr Class_ID kProjectionModClassID(0x166C301C, 0x19F90C49);
inline constexpr Interface_ID kProjectionModInterfaceID(0x6B231B96, 0x00B26A72);

// Transform controllers: position/rotation/scale (every node's default) and
// two kinds whose nodes the exporter leaves out (look-at and IK-driven).
inline constexpr Class_ID kPRSControlClassID(0x2005, 0);
inline constexpr Class_ID kLookAtControlClassID(0x3011, 0);
inline constexpr Class_ID kIKControlClassID(0x9156, 0);
