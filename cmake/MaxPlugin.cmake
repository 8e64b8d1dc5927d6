# quorvel_add_max_plugin(name SOURCES src... LIB_VERSION value
#                        [SUFFIX .dle] [OUTPUT_DIRECTORY dir] [NO_INSTALL]
#                        [LIBRARIES lib...])
#
# Builds a plug-in module of the modelling host: a shared library that
# exports only the four library entry points (everything else, its copy of
# the SDK included, is hidden), links the host library, gets the module
# attach object (which calls the module's DllMain, when it has one) and is
# installed into the host's plug-in folder. LIB_VERSION is what the module's
# LibVersion answers, passed to the sources as QUORVEL_MAX_LIB_VERSION.
# LIBRARIES are linked privately (the SDK, OpenMP, Qt...): whatever static
# code they bring stays hidden in the module. SUFFIX defaults to .dlu; the
# loader takes .dli, .dle and .dlu files.
set(QUORVEL_MAX_PLUGIN_DIR ${CMAKE_INSTALL_LIBDIR}/quorvel/max-plugins CACHE INTERNAL "Plug-in folder of the host, under the prefix")
# The same folder in the build tree, where the system's own plug-ins are built
# so that the host can load them all from one place before installing.
set(QUORVEL_MAX_BUILD_PLUGIN_DIR ${PROJECT_BINARY_DIR}/${QUORVEL_MAX_PLUGIN_DIR} CACHE INTERNAL "Plug-in folder of the build tree")

function(quorvel_add_max_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "NO_INSTALL" "LIB_VERSION;SUFFIX;OUTPUT_DIRECTORY" "SOURCES;LIBRARIES")
  if(NOT ARG_SOURCES OR NOT ARG_LIB_VERSION)
    message(FATAL_ERROR "quorvel_add_max_plugin(${name}): SOURCES and LIB_VERSION are required")
  endif()
  set(support ${PROJECT_SOURCE_DIR}/platform/winapi)
  if(NOT ARG_SUFFIX)
    set(ARG_SUFFIX .dlu)
  endif()
  add_library(${name} MODULE ${ARG_SOURCES} ${support}/ModuleAttach.cpp)
  target_link_libraries(${name} PRIVATE Quorvel::max ${ARG_LIBRARIES})
  target_compile_definitions(${name} PRIVATE QUORVEL_MAX_LIB_VERSION=${ARG_LIB_VERSION})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ${ARG_SUFFIX}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    INSTALL_RPATH "$ORIGIN/../..")
  if(ARG_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  endif()
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${support}/plugin-exports.map
    -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${support}/plugin-exports.map)
  if(NOT ARG_NO_INSTALL)
    install(TARGETS ${name} LIBRARY DESTINATION ${QUORVEL_MAX_PLUGIN_DIR})
  endif()
endfunction()
