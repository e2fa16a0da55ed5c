# The chart module (platform/module/): the chart control's plot and the print
# preview, with the toolkit's charting and printing libraries and the
# graphics libraries they bring. Loading those took a good part of every
# start of the client; the chart control opens the module beside the running
# program when it first makes a chart (platform/Chart.cpp), so a start that
# shows no chart never loads them.
add_library(ovram_charts MODULE ${dir}/module/ChartModule.cpp)
target_include_directories(ovram_charts PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ovram_charts PRIVATE Qt6::Charts Qt6::PrintSupport Qt6::Widgets Qt6::Gui Qt6::Core)
# Only its entry is exported; it uses nothing of the program (the program
# exports nothing), which the link checks where no sanitizer runtime, found
# in the program, is wanted.
set_target_properties(ovram_charts PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
if(OVRAM_SANITIZER STREQUAL "")
  target_link_options(ovram_charts PRIVATE -Wl,-z,defs)
endif()
# Beside every program that may draw a chart: the client, and the tests and
# benchmarks (all in tests/). The platform library depends on it, so
# building any of them builds the module.
set(_ovram_chart_folders)
if(OVRAM_CLIENT)
  list(APPEND _ovram_chart_folders ${CMAKE_BINARY_DIR}/app/main)
endif()
if(OVRAM_TESTS OR OVRAM_FUZZ OR OVRAM_BENCH)
  list(APPEND _ovram_chart_folders ${CMAKE_BINARY_DIR}/tests)
endif()
if(_ovram_chart_folders)
  list(POP_FRONT _ovram_chart_folders _ovram_chart_first)
  set_target_properties(ovram_charts PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${_ovram_chart_first})
  foreach(_folder IN LISTS _ovram_chart_folders)
    add_custom_command(TARGET ovram_charts POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${_folder}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:ovram_charts> ${_folder}/
                       VERBATIM)
  endforeach()
endif()
if(OVRAM_SANITIZER STREQUAL "thread")
  set_target_properties(ovram_charts PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
add_dependencies(${target} ovram_charts)
