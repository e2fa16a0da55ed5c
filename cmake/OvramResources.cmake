# ovram_resource_ids(<target> <header> [PER_FILE <folder>] [IMAGE <file.cpp>] <file.rsc>...)
#
# The ids of resource files are declared once, in the files themselves
# ("IDC_NAME = 1001", see platform/Resources.h). This build step checks the
# files together and writes the C++ header of their names as
# build/generated/<header>, which the target and (for a library) its users
# include as "<header>". A duplicate or undeclared name fails the build.
#
# With PER_FILE, each file's names go into build/generated/<folder>/<File>.h
# (included as "<folder>/<File>.h") and <header> only includes them all. A
# source that includes the files whose names it uses is rebuilt only when one
# of those files gains or changes an id: the step rewrites a header only when
# its text changes, and Ninja then rebuilds only that header's users.
#
# With IMAGE, the step also writes build/generated/<file.cpp>, the parsed
# resources as the compiled image the program attaches at start-up
# (res/ResourceImage.h), and adds it to the target.
function(ovram_resource_ids target header)
  cmake_parse_arguments(R "" "PER_FILE;IMAGE" "" ${ARGN})
  set(inputs ${R_UNPARSED_ARGUMENTS})
  set(out ${CMAKE_BINARY_DIR}/generated/${header})
  get_filename_component(out_dir ${out} DIRECTORY)
  file(MAKE_DIRECTORY ${out_dir})
  set(outputs ${out})
  set(per_file "")
  if(R_PER_FILE)
    set(per_dir ${CMAKE_BINARY_DIR}/generated/${R_PER_FILE})
    file(MAKE_DIRECTORY ${per_dir})
    set(per_file --per-file ${per_dir} ${R_PER_FILE})
    foreach(rsc IN LISTS inputs)
      get_filename_component(stem ${rsc} NAME_WE)
      list(APPEND outputs ${per_dir}/${stem}.h)
    endforeach()
  endif()
  set(image "")
  if(R_IMAGE)
    set(image_out ${CMAKE_BINARY_DIR}/generated/${R_IMAGE})
    get_filename_component(image_dir ${image_out} DIRECTORY)
    file(MAKE_DIRECTORY ${image_dir})
    set(image --image ${image_out})
    list(APPEND outputs ${image_out})
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ovram_rscids ${out} ${per_file} ${image} ${inputs}
    DEPENDS ovram_rscids ${inputs}
    COMMENT "Generating ${header} from the resource names"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  else()
    target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
  endif()
endfunction()
