# One static library per source folder, named ovram_<folder>, built from the
# folder's *.cpp files (sub-folders included). A folder with a CMakeLists.txt of
# its own in cmake/ form (<folder>/module.cmake) may add generated sources.
function(ovram_module name)
  cmake_parse_arguments(M "QT" "" "DEPS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/${name})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  # A folder's main/ sub-folder holds an executable, not library code. Matched
  # below the folder itself, since the checkout may lie under any path.
  list(FILTER srcs EXCLUDE REGEX "^${dir}/main/")
  set(target ovram_${name})
  if(srcs OR EXISTS ${dir}/module.cmake)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    if(M_QT)
      # PRIVATE: the link reaches users of the library, Qt's headers do not.
      target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Gui Qt6::Core Qt6::Charts)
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
