# The simulator's code as an object library (every table file is linked, so
# each registers its handlers). Included by the tool and, where the tools are
# not built (the thread-sanitizer build), by the comm tests.
if(NOT TARGET ovram_server_sim_lib)
  file(GLOB sim_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/server_sim/*.cpp)
  list(FILTER sim_srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(ovram_server_sim_lib OBJECT ${sim_srcs})
  target_include_directories(ovram_server_sim_lib PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(ovram_server_sim_lib PUBLIC ovram_comm ovram_core Threads::Threads)
endif()
