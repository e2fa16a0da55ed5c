# The resource texts (res/*.rsc) are read by a build step, which checks their
# names and writes the ids the C++ side uses: res/ids/<File>.h per file (what
# a source includes), and res/ResourceIds.h with them all. The same step
# writes what it parsed into a generated source as the compiled image, which
# InstallResources() attaches at start-up: the program parses no text.
file(GLOB _ovram_rsc CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*.rsc)
list(SORT _ovram_rsc)

# The id generator runs on the build machine. It uses the window layer's own
# parser (Qt-free), compiled in, and writes the image with the window
# layer's own code, which the program reads it with.
add_executable(ovram_rscids ${CMAKE_SOURCE_DIR}/res/main/RscIds.cpp ${CMAKE_SOURCE_DIR}/platform/Resources.cpp)
target_include_directories(ovram_rscids PRIVATE ${CMAKE_SOURCE_DIR})
ovram_resource_ids(${target} res/ResourceIds.h PER_FILE res/ids IMAGE res/ResourceImage.cpp ${_ovram_rsc})
