# The LLVM linker where the machine has it (scripts/deps.sh installs it):
# every test executable links nearly the whole tree, sanitized, and lld does
# that in about a third of the CPU time of the default linker, and far less
# waiting on the disk. Without it the build links as before.
# Not for the address-sanitizer build, for now: LeakSanitizer's walk of the
# threads' storage at exit crashed ("Tracer caught signal 11") there; the
# crash follows the program's layout, not the linker alone (the test
# environment now leaves that storage unread), and lld has not been tried
# with the sanitizer since.
find_program(OVRAM_LLD ld.lld)
if(OVRAM_LLD AND NOT OVRAM_SANITIZER STREQUAL "address")
  add_link_options(-fuse-ld=lld)
endif()
