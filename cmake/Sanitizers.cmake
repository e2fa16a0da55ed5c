if(OVRAM_SANITIZER STREQUAL "address")
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(OVRAM_SANITIZER STREQUAL "thread")
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT OVRAM_SANITIZER STREQUAL "")
  message(FATAL_ERROR "OVRAM_SANITIZER must be address, thread or empty")
endif()
if(DEFINED _san)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
# With OVRAM_FUZZ the libraries the fuzzers link are instrumented for coverage
# (cmake/OvramModules.cmake), so the fuzzers see into them; the windows and
# the tests are not fuzzed and go without.
set(OVRAM_FUZZ_COVERED_FOLDERS platform core comm snmp res)
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The tree builds without a warning, with g++ and clang, its files grouped or
# alone. The test command and scripts/check-build.sh turn every warning into
# an error, so that a new one fails there; a developer's own build only shows
# it (a newer compiler may warn of more).
option(OVRAM_WERROR "Turn every compiler warning into an error" OFF)
if(OVRAM_WERROR)
  add_compile_options(-Werror)
endif()
# g++ before 13 (Debian 12's is 12.2), optimising as a release build does
# (-O3), takes the copies that std::string and std::vector inline from the
# standard library's own headers (bits/char_traits.h, bits/stl_algobase.h:
# a literal joined to a string, an append, an insert) for writes out of
# bounds, oversized or overlapping: false alarms of that compiler in a system
# header (GCC bug 105329 is one of them), raised wherever a file joins two
# strings. Those three warnings are left to clang and to later g++.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds> $<$<COMPILE_LANGUAGE:CXX>:-Wno-stringop-overflow>
                      $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
# The release build (g++) refuses designated initialisers out of declaration
# order, which clang, building the tests, only warns of: clang refuses them
# too, so the test command catches what would break the release build.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Werror=reorder-init-list>)
endif()
