# ovram_resource_ids(<target> <header> <file.rsc>...)
#
# The ids of resource files are declared once, in the files themselves
# ("IDC_NAME = 1001", see platform/Resources.h). This build step checks the
# files together and writes the C++ header of their names as
# build/generated/<header>, which the target and (for a library) its users
# include as "<header>". A duplicate or undeclared name fails the build.
function(ovram_resource_ids target header)
  set(out ${CMAKE_BINARY_DIR}/generated/${header})
  get_filename_component(out_dir ${out} DIRECTORY)
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ovram_rscids ${out} ${ARGN}
    DEPENDS ovram_rscids ${ARGN}
    COMMENT "Generating ${header} from the resource names"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  else()
    target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
  endif()
endfunction()
