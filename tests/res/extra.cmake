# The id generator is run by its tests as the build runs it.
add_dependencies(${t} ovram_rscids)
target_compile_definitions(${t} PRIVATE OVRAM_RSCIDS="$<TARGET_FILE:ovram_rscids>")
