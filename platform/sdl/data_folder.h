// Where the game's data (its sound effects) is found at run time: next to the binary in the
// build tree, or in the data folder of the installation the binary belongs to, so that an
// installed game never depends on the folder it is started from.
#pragma once

#include <filesystem>
#include <string>

namespace quorila::sdl {

// The data folder for a binary in `binaryFolder`, with a trailing separator. "" when it has no
// data, with a one-line reason in `error` that names the installed folder it looked in.
std::string DataFolderFor(const std::filesystem::path& binaryFolder, std::string* error);

// The same for the running binary.
std::string FindDataFolder(std::string* error);

}  // namespace quorila::sdl
