# Blender as the reference for the scene files sbm convert reads and writes:
# each tests/blender/formats_*.py script (but the shared formats_common.py)
# makes its scenes in Blender, runs the tool on them and imports the results
# back, headless. Without Blender the tests skip, or fail when CI is set.
if(TARGET sbm)
  file(GLOB QUORVEL_BLENDER_FORMAT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/formats_*.py)
  list(REMOVE_ITEM QUORVEL_BLENDER_FORMAT_TESTS ${CMAKE_CURRENT_LIST_DIR}/formats_common.py)
  # Shell text without semicolons, which CMake would take for list separators.
  set(QUORVEL_BLENDER_RUN [=[
if ! command -v blender >/dev/null 2>&1
then
  test -z "$CI" || { echo 'blender is missing (run scripts/setup.sh)' >&2
    exit 1
  }
  echo 'blender is missing: skipped'
  exit 77
fi
exec blender -b --factory-startup --python-exit-code 1 --python "$0" -- --sbm "$1"]=])
  foreach(script IN LISTS QUORVEL_BLENDER_FORMAT_TESTS)
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME blender.${name} COMMAND /bin/sh -c "${QUORVEL_BLENDER_RUN}" ${script} $<TARGET_FILE:sbm>)
    set_tests_properties(blender.${name} PROPERTIES LABELS blender TIMEOUT 300 SKIP_RETURN_CODE 77)
  endforeach()
endif()
