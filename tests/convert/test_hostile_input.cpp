// Broken and hostile input, bad usage.
#include <gtest/gtest.h>
