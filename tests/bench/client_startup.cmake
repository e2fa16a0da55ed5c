include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
# Its log-on is driven through the tests' modal router.
target_link_libraries(bench_client_startup PRIVATE ovram_server_sim_lib ovram_testsupport)
# From exec: the client executable, watched on the X display with xcb.
find_library(OVRAM_XCB_LIBRARY xcb)
if(OVRAM_XCB_LIBRARY AND TARGET ovram)
  add_dependencies(bench_client_startup ovram)
  target_compile_definitions(bench_client_startup PRIVATE OVRAM_BENCH_XCB=1 OVRAM_CLIENT_EXE="$<TARGET_FILE:ovram>")
  target_link_libraries(bench_client_startup PRIVATE ${OVRAM_XCB_LIBRARY})
  # The anchor: the login dialog's controls on a bare dialog of the toolkit,
  # started and watched in turn with the client.
  add_executable(ovram_minimal_login ${CMAKE_SOURCE_DIR}/tests/platform/anchor/MinimalLoginDialog.cpp)
  target_link_libraries(ovram_minimal_login PRIVATE Qt6::Widgets Qt6::Gui Qt6::Core)
  add_dependencies(bench_client_startup ovram_minimal_login)
  target_compile_definitions(bench_client_startup PRIVATE OVRAM_ANCHOR_EXE="$<TARGET_FILE:ovram_minimal_login>")
endif()
