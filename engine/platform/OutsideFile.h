#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// What reading a file that came from outside the game gave.
struct OutsideFileRead {
    // Refused: what is there may not be read (not a regular file, too large). Failed: the
    // system could not open or read it (no access, a symlink loop, an I/O error), which says
    // nothing about what the file holds.
    enum class Status { Read, Missing, Refused, Failed };
    Status status = Status::Missing;
    std::string text;
    // Plain English, naming the file, when the status is Refused or Failed.
    std::string error;
    // The system's error number when the status is Failed.
    int systemError = 0;

    bool ok() const { return status == Status::Read; }
};

// Reads a file a player, a tool or the network may have put anywhere: it is opened without
// blocking (a FIFO cannot hang the game), only a regular file is accepted (not a device, a
// folder or a socket) and no more than `maxBytes` are read. Any thread.
OutsideFileRead ReadOutsideFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
