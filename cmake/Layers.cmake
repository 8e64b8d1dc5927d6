# quorvel_layer(NAME SOURCES file... [USES layer...]): one layer of the SDK
# library, compiled once as an object library. USES names every layer below
# it whose code it calls. The build links each layer, with the layers it
# uses, into a scratch shared object that may leave nothing undefined, so a
# call against the direction of the layers fails the build.
function(quorvel_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;USES" ${ARGN})
  add_library(${name} OBJECT ${LAYER_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_features(${name} PUBLIC cxx_std_20)
  # Nothing in the library reads errno after a square root: let GCC use the
  # square root instruction alone in the inner loops. Results are unchanged.
  target_compile_options(${name} PRIVATE -fno-math-errno)

  set(objects $<TARGET_OBJECTS:${name}>)
  foreach(used IN LISTS LAYER_USES)
    list(APPEND objects $<TARGET_OBJECTS:${used}>)
  endforeach()
  add_library(${name}_alone SHARED ${objects})
  target_link_options(${name}_alone PRIVATE -Wl,--no-undefined)
endfunction()

# quorvel_sdk_library(layer...): the installed static library of every layer.
function(quorvel_sdk_library)
  add_library(sdk STATIC)
  add_library(Quorvel::sdk ALIAS sdk)
  foreach(layer IN LISTS ARGN)
    target_sources(sdk PRIVATE $<TARGET_OBJECTS:${layer}>)
  endforeach()
  set_target_properties(sdk PROPERTIES OUTPUT_NAME quorvel-sdk POSITION_INDEPENDENT_CODE ON EXPORT_NAME sdk
                                       LINKER_LANGUAGE CXX)
  target_include_directories(sdk
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(sdk PUBLIC cxx_std_20)
endfunction()
