# The resource texts (res/*.rsc) are compiled into the executable: a build
# step writes them into a generated source as string constants, which
# InstallResources() parses at start-up.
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
