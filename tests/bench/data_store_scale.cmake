include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
target_link_libraries(bench_data_store_scale PRIVATE ovram_server_sim_lib)
