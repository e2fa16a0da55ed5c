# The layers of the tree come from one list, cmake/layers.txt: each line names
# a folder and the folders it may use. A folder's library links the libraries
# of the folders it names, so no library can link upward; the same list drives
# the layering test (scripts/check-layering.sh).
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt _ovram_layer_lines)
foreach(_line IN LISTS _ovram_layer_lines)
  string(REGEX REPLACE "#.*" "" _line "${_line}")
  if(_line MATCHES "^[ \t]*([A-Za-z0-9_/]+)[ \t]*:(.*)$")
    set(_folder "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" _uses)
    string(REGEX REPLACE "[ \t]+" ";" _uses "${_uses}")
    set(OVRAM_LAYER_${_folder} "${_uses}")
    set(OVRAM_LAYER_${_folder}_DECLARED ON)
  endif()
endforeach()

# One static library per source folder, named ovram_<folder>, built from the
# folder's *.cpp files (sub-folders included). A folder with a CMakeLists.txt of
# its own in cmake/ form (<folder>/module.cmake) may add generated sources.
# DEPS adds what is not a folder of the tree (Threads, say).
function(ovram_module name)
  cmake_parse_arguments(M "QT" "" "DEPS" ${ARGN})
  if(NOT OVRAM_LAYER_${name}_DECLARED)
    message(FATAL_ERROR "${name}/ is not declared in cmake/layers.txt")
  endif()
  foreach(used IN LISTS OVRAM_LAYER_${name})
    # A sub-folder (core/wire) is part of its folder's library.
    string(REGEX REPLACE "/.*" "" used_top "${used}")
    if(NOT used_top STREQUAL name)
      list(APPEND M_DEPS ovram_${used_top})
    endif()
  endforeach()
  set(dir ${CMAKE_SOURCE_DIR}/${name})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  # A folder's main/ sub-folder holds an executable, and its module/ a shared
  # module the program opens at run time (its module.cmake builds it), not
  # library code. Matched below the folder itself, since the checkout may lie
  # under any path.
  list(FILTER srcs EXCLUDE REGEX "^${dir}/(main|module)/")
  set(target ovram_${name})
  if(srcs OR EXISTS ${dir}/module.cmake)
    # The thread-sanitizer build runs only the threaded tests: it builds just
    # the libraries those tests link, not every dialog folder.
    if(OVRAM_SANITIZER STREQUAL "thread")
      add_library(${target} STATIC EXCLUDE_FROM_ALL ${srcs})
    else()
      add_library(${target} STATIC ${srcs})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    ovram_precompile(${target} ${name})
    ovram_lib_unity(${target} ${name})
    # The coverage hooks the instrumented code calls come with a sanitizer's
    # runtime: a build without one (scripts/check-build.sh's clang builds)
    # leaves the libraries plain, so that the programs that are no fuzzers
    # link too.
    if(OVRAM_FUZZ AND NOT OVRAM_SANITIZER STREQUAL "" AND name IN_LIST OVRAM_FUZZ_COVERED_FOLDERS)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    if(M_QT)
      # PRIVATE: the link reaches users of the library, Qt's headers do not.
      # The charting and printing libraries are the chart module's alone
      # (platform/module.cmake), loaded when a chart is first made.
      target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Gui Qt6::Core ${CMAKE_DL_LIBS})
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
    if(EXISTS ${dir}/module.cmake)
      include(${dir}/module.cmake)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()
