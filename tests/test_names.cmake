# Fails when a test name is longer than LIMIT characters: ctest pads every
# line of its log to the longest name, so one long name widens the whole log
# past a terminal's width.
#   cmake -DTEST_DIR=<build folder> -DLIMIT=<characters> -P tests/test_names.cmake
# It reads the build folder's test list the way ctest does, with add_test
# recording each name instead of adding a test.

function(add_test name)
  set_property(GLOBAL APPEND PROPERTY pelvar_test_names "${name}")
endfunction()
function(set_tests_properties)
endfunction()
function(subdirs)
  foreach(dir ${ARGN})
    include("${dir}/CTestTestfile.cmake")
  endforeach()
endfunction()

include("${TEST_DIR}/CTestTestfile.cmake")
get_property(names GLOBAL PROPERTY pelvar_test_names)
set(too_long "")
foreach(name IN LISTS names)
  string(LENGTH "${name}" length)
  if(length GREATER LIMIT)
    string(APPEND too_long "\n  ${length} ${name}")
  endif()
endforeach()
if(too_long)
  message(FATAL_ERROR "Test names longer than ${LIMIT} characters:${too_long}")
endif()
list(LENGTH names count)
message(STATUS "All ${count} test names have at most ${LIMIT} characters.")
