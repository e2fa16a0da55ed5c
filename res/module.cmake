# The resource texts (res/*.rsc) are compiled into the executable: a build
# step writes them into a generated source as string constants, which
# InstallResources() parses at start-up. Another step checks their names and
# writes the ids the C++ side uses: res/ids/<File>.h per file (what a source
# includes), and res/ResourceIds.h with them all.
file(GLOB _ovram_rsc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*.rsc)
list(SORT _ovram_rsc)
string(REPLACE ";" "|" _ovram_rsc_arg "${_ovram_rsc}")
set(_ovram_rsc_cpp ${CMAKE_BINARY_DIR}/generated/res/ResourceText.cpp)
add_custom_command(
  OUTPUT ${_ovram_rsc_cpp}
  COMMAND ${CMAKE_COMMAND} "-DOUT=${_ovram_rsc_cpp}" "-DINPUTS=${_ovram_rsc_arg}"
          -P ${CMAKE_SOURCE_DIR}/res/Embed.cmake
  DEPENDS ${_ovram_rsc} ${CMAKE_SOURCE_DIR}/res/Embed.cmake
  COMMENT "Embedding the resource texts"
  VERBATIM)
target_sources(${target} PRIVATE ${_ovram_rsc_cpp})

# The id generator runs on the build machine. It uses the window layer's own
# parser (Qt-free), compiled in, so that the build and the program read the
# files alike.
add_executable(ovram_rscids ${CMAKE_SOURCE_DIR}/res/main/RscIds.cpp ${CMAKE_SOURCE_DIR}/platform/Resources.cpp)
target_include_directories(ovram_rscids PRIVATE ${CMAKE_SOURCE_DIR})
ovram_resource_ids(${target} res/ResourceIds.h PER_FILE res/ids ${_ovram_rsc})
