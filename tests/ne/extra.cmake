# The NE dialogs' tests log on to the server simulator (its code in-process) or to
# the simulated NE.
include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
target_link_libraries(${t} PRIVATE ovram_server_sim_lib)
