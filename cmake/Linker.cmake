# The LLVM linker where the machine has it (scripts/deps.sh installs it):
# every test executable links nearly the whole tree, sanitized, and lld does
# that in about a third of the CPU time of the default linker, and far less
# waiting on the disk. Without it the build links as before.
# LeakSanitizer's walk of the threads' storage at exit once crashed
# ("Tracer caught signal 11") in the address-sanitizer build linked so; the
# crash followed the program's layout, not the linker, and the test
# environment leaves that storage unread (use_tls=0).
find_program(OVRAM_LLD ld.lld)
if(OVRAM_LLD)
  add_link_options(-fuse-ld=lld)
endif()
