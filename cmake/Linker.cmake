# The LLVM linker where the machine has it (scripts/deps.sh installs it):
# every test executable links nearly the whole tree, sanitized, and lld does
# that in about a third of the CPU time of the default linker, and far less
# waiting on the disk. Without it the build links as before.
# Not for the address-sanitizer build: LeakSanitizer's thread walk at exit
# crashes ("Tracer caught signal 11") in lld-linked programs that load
# plug-ins with thread-local storage (the chart dialogs' suite, every run).
find_program(OVRAM_LLD ld.lld)
if(OVRAM_LLD AND NOT OVRAM_SANITIZER STREQUAL "address")
  add_link_options(-fuse-ld=lld)
endif()
