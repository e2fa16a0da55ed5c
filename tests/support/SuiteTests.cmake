# One CTest test per GoogleTest suite: `<folder>.<Suite>` runs the binary with
# --gtest_filter=<Suite>.*. A process per test case cost more than most cases
# themselves (an instrumented binary with Qt takes about half a second to
# start), and a suite that shares a peer (snmpd, the server simulator) starts
# it once, in its SetUpTestSuite.
#
# The suites are listed when CTest runs, from the built binary, as
# gtest_discover_tests(... DISCOVERY_MODE PRE_TEST) does for single cases.

# ovram_add_suite_tests(TARGET PREFIX TIMEOUT SECONDS ENV VAR=VALUE...)
function(ovram_add_suite_tests target)
  cmake_parse_arguments(S "" "PREFIX;TIMEOUT" "ENV" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  # The include file is written with generator expressions resolved.
  string(JOIN "\n" content
    "set(_cmake [==[${CMAKE_COMMAND}]==])"
    "set(_exe [==[$<TARGET_FILE:${target}>]==])"
    "set(_env [==[${S_ENV}]==])"
    "set(_list [==[${list_file}]==])"
    "set(_prefix [==[${S_PREFIX}]==])"
    "set(_timeout [==[${S_TIMEOUT}]==])"
    "set(_workdir [==[${CMAKE_BINARY_DIR}]==])"
    "include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SuiteTestsList.cmake]==])"
    "")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
