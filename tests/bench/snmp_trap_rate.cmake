include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
target_link_libraries(bench_snmp_trap_rate PRIVATE ovram_server_sim_lib)
