// The suppressions of tests/support/lsan.supp, built in: the test environment
// does not reach this executable, and the caches Qt and fontconfig keep for the
// life of the process (text drawing of the skin tests) would be reported as
// leaks. Weak, so another file of this test program may carry the same list.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:libQt6\nleak:libfontconfig\nleak:libfreetype\nleak:libglib\nleak:libgobject\nleak:libdbus\n";
}
