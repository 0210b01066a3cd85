#pragma once
// Writes a file so that no reader ever finds it half-written: the bytes go to a
// temporary file beside it, which is renamed into place only once all of them are
// written, and removed on any failure. A file that was there before stays as it was
// until the rename, and keeps its permissions; a new one gets 0666 less the umask.
// A path that leads through symbolic links replaces the file they lead to, and the
// links stay. A path naming a device or a pipe is written to directly, as it is.

#include <optional>
#include <span>
#include <string>

// On failure returns "cannot write 'PATH': REASON" and nothing at the path changed.
std::optional<std::string> ReplaceFile(const std::string& path,
                                       std::span<const unsigned char> bytes);

// Whether ReplaceFile could write the path now: a temporary file is created beside
// it and removed again. Returns the reason as ReplaceFile would.
std::optional<std::string> CheckReplaceable(const std::string& path);
