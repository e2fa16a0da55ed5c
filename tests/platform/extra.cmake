# Run the tests (and their discovery) with the whole test environment: handed
# to gtest_discover_tests as a list, only its first entry reaches the tests,
# and the leak suppressions for Qt's caches would be lost.
set_property(TARGET ${t} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${OVRAM_TEST_ENV})
