# The tests take the profiles, templates and requests from the server
# simulator, its code in-process.
include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
target_link_libraries(${t} PRIVATE ovram_server_sim_lib)
# The read-then-write table names two VLAN dialogs that live in xdsl/.
target_link_libraries(${t} PRIVATE ovram_xdsl)
