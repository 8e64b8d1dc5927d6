# Initial cache for a build under ThreadSanitizer (cmake -C this file): the
# export dialog and worker tests, with everything they link, instrumented.
# Build only those targets: the rest of the project gains nothing from it.
set(CMAKE_BUILD_TYPE Debug CACHE STRING "")
set(CMAKE_CXX_FLAGS "-fsanitize=thread -fno-omit-frame-pointer -O1" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-fsanitize=thread" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS "-fsanitize=thread" CACHE STRING "")
set(CMAKE_MODULE_LINKER_FLAGS "-fsanitize=thread" CACHE STRING "")
set(QUORVEL_BUILD_TESTS ON CACHE BOOL "")
set(QUORVEL_BUILD_TOOLS OFF CACHE BOOL "")
set(QUORVEL_BUILD_BENCH OFF CACHE BOOL "")
set(QUORVEL_SANITIZE OFF CACHE BOOL "")
