/*
 * Computes vector lengths and unit vectors, answering the default Point3 for zero length instead
 * of dividing by zero.
 */
#include "max/Point3.h"

#include <cmath>

float Point3::Length() const {
    return std::sqrt(LengthSquared());
}

Point3 Point3::Normalize() const {
    const float length = Length();
    if (length == 0.0f) return Point3();
    return Point3(x / length, y / length, z / length);
}
