#pragma once

#include <string>

namespace platform {

// The value (GBK) of the environment variable "temp", its name compared without regard to
// ASCII letter case as on Windows (TEMP, Temp, temp all match; TMP and Tmp are other names);
// the first such variable in the environment counts. Trailing '/' are removed ("/" stays).
// When none is set or its value is empty, a directory private to this user, created with mode
// 0700 when missing: "tarnbay" in the session's runtime directory (XDG_RUNTIME_DIR, when it is
// a private directory of ours), else "tarnbay-<uid>" in the system temporary directory
// (honouring TMPDIR, never the file-system root). A name there that another user or a link
// holds is never used: a fresh private directory is made beside it instead. Never empty.
std::string TempDirectory();

}  // namespace platform
