include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
# Its log-on is driven through the tests' modal router.
target_link_libraries(bench_client_startup PRIVATE ovram_server_sim_lib ovram_testsupport)
# From exec: the client executable, watched on the X display with xcb.
find_library(OVRAM_XCB_LIBRARY xcb)
if(OVRAM_XCB_LIBRARY AND TARGET ovram)
  add_dependencies(bench_client_startup ovram)
  target_compile_definitions(bench_client_startup PRIVATE OVRAM_BENCH_XCB=1 OVRAM_CLIENT_EXE="$<TARGET_FILE:ovram>")
  target_link_libraries(bench_client_startup PRIVATE ${OVRAM_XCB_LIBRARY})
endif()
