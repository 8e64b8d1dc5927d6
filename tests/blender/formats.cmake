# Blender as the reference for the scene files sbm convert reads and writes:
# each tests/blender/formats_*.py script (but the shared formats_common.py)
# makes its scenes in Blender, runs the tool on them and imports the results
# back, headless.
if(TARGET sbm)
  file(GLOB QUORVEL_BLENDER_FORMAT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/formats_*.py)
  list(REMOVE_ITEM QUORVEL_BLENDER_FORMAT_TESTS ${CMAKE_CURRENT_LIST_DIR}/formats_common.py)
  foreach(script IN LISTS QUORVEL_BLENDER_FORMAT_TESTS)
    get_filename_component(name ${script} NAME_WE)
    string(REPLACE "formats_" "" format ${name})
    quorvel_add_blender_test(NAME Blender.Formats.${format} SCRIPT ${script} ARGS --sbm $<TARGET_FILE:sbm>)
  endforeach()
endif()
