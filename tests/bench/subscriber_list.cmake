# The running client against the server simulator, in-process, with the
# tests' scratch folders.
include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
target_link_libraries(bench_subscriber_list PRIVATE ovram_server_sim_lib ovram_testsupport)
