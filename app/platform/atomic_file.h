#pragma once
// Replacing a small file so that a crash or a full disk never leaves it half written: the bytes
// go to "<file>.tmp" beside it, are flushed to the disk, and the temporary file is then renamed
// over the old one.

#include <filesystem>
#include <string_view>

namespace pellora {

// False when nothing was replaced; the old file is then untouched and no temporary file stays.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         int mode = 0600);

}  // namespace pellora
