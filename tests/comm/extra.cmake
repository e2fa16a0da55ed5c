# The comm tests drive the server driver against the server simulator: the
# simulator's code in-process (also in the thread-sanitizer build, where the
# tools are not built) and, where the tool exists, as a child process.
include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
target_link_libraries(${t} PRIVATE ovram_server_sim_lib)
if(TARGET ovram-server-sim)
  add_dependencies(${t} ovram-server-sim)
  target_compile_definitions(${t} PRIVATE OVRAM_SERVER_SIM="$<TARGET_FILE:ovram-server-sim>")
endif()
