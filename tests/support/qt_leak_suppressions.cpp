// Under the leak checker: the font and desktop bus libraries keep a few blocks until
// the process ends; they are not the program's. Added to any suppressions file given.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
