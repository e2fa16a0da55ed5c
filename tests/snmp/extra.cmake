# The parity tests query the server simulator, started as a child process,
# where the tool is built (not in the thread-sanitizer build).
if(TARGET ovram-server-sim)
  add_dependencies(${t} ovram-server-sim)
  target_compile_definitions(${t} PRIVATE OVRAM_SERVER_SIM="$<TARGET_FILE:ovram-server-sim>")
endif()
