// orvane-trace under Node asks the Node process what the native program asks its
// system. The runtime alone would answer for itself: its umask starts at 0777, so
// the pictures written would get mode 000, and its isatty says yes for every
// descriptor, so every piped scenario would be refused as typed at a terminal.

#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

EM_JS(int, NodeIsTerminal, (int fd), { return require('tty').isatty(fd) ? 1 : 0; });

[[gnu::constructor]] void TakeProcessUmask() {
  umask(static_cast<mode_t>(EM_ASM_INT({ return process.umask(); })));
}

}  // namespace

// Takes the place of the runtime's own.
extern "C" int isatty(int fd) { return NodeIsTerminal(fd); }
