// The suppressions of tests/support/lsan.supp, built in: CTest hands this
// executable only the first entry of the test environment, so LSAN_OPTIONS
// never arrives, and the caches Qt and fontconfig keep for the life of the
// process would be reported as leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6\nleak:libfontconfig\nleak:libfreetype\nleak:libglib\nleak:libgobject\nleak:libdbus\n";
}
