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
# The release build (g++) refuses designated initialisers out of declaration
# order, which clang, building the tests, only warns of: clang refuses them
# too, so the test command catches what would break the release build.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Werror=reorder-init-list>)
endif()
