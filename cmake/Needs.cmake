# quorvel_needs_met(<result> <name> <entry>...): whether every target that
# the entry for <name> lists is built. Entries read "name: target target...";
# a name without an entry needs nothing. Test areas and benchmarks, which
# depend on optional parts, are chosen by such tables.
function(quorvel_needs_met result name)
  set(met TRUE)
  foreach(entry IN LISTS ARGN)
    if(entry MATCHES "^${name}: (.*)$")
      string(REPLACE " " ";" needs "${CMAKE_MATCH_1}")
      foreach(target IN LISTS needs)
        if(NOT TARGET ${target})
          set(met FALSE)
        endif()
      endforeach()
    endif()
  endforeach()
  set(${result} ${met} PARENT_SCOPE)
endfunction()
