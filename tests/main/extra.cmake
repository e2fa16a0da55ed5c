# The command table's test drives the frame with every folder's dialogs and
# commands registered, as the client does, against the server simulator's
# code in-process.
if(TARGET ovram_folders)
  target_link_libraries(${t} PRIVATE ovram_folders)
endif()
include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
target_link_libraries(${t} PRIVATE ovram_server_sim_lib)
