# Runs inside CTest (see SuiteTests.cmake): lists the suites of ${_exe} once per
# build of it into ${_list} and adds one test per suite.
if(NOT EXISTS "${_exe}")
  get_filename_component(_name "${_exe}" NAME)
  add_test(${_prefix}NOT_BUILT ${_name}_NOT_BUILT)
  return()
endif()

if(NOT EXISTS "${_list}" OR NOT "${_list}" IS_NEWER_THAN "${_exe}"
   OR NOT "${_list}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(
    COMMAND "${_cmake}" -E env ${_env} "${_exe}" --gtest_list_tests
    WORKING_DIRECTORY "${_workdir}"
    TIMEOUT 60
    OUTPUT_VARIABLE _out
    ERROR_VARIABLE _err
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_exe} --gtest_list_tests failed (${_rc}):\n${_out}\n${_err}")
  endif()
  set(_script "")
  set(_quoted_env "")
  foreach(_e IN LISTS _env)
    string(APPEND _quoted_env " [==[${_e}]==]")
  endforeach()
  string(REPLACE "\n" ";" _lines "${_out}")
  foreach(_line IN LISTS _lines)
    # Suite lines start in the first column and end with a dot; a typed or
    # parameterised suite may carry a "  # TypeParam = ..." comment.
    string(REGEX REPLACE "  #.*" "" _line "${_line}")
    if(_line MATCHES "^([^ ].*)\\.$")
      set(_suite "${CMAKE_MATCH_1}")
      string(APPEND _script
        "add_test([==[${_prefix}${_suite}]==] [==[${_cmake}]==] -E env${_quoted_env} [==[${_exe}]==] "
        "[==[--gtest_filter=${_suite}.*]==])\n"
        "set_tests_properties([==[${_prefix}${_suite}]==] PROPERTIES "
        "WORKING_DIRECTORY [==[${_workdir}]==] TIMEOUT ${_timeout})\n")
    endif()
  endforeach()
  file(WRITE "${_list}" "${_script}")
endif()
include("${_list}")
