#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// What reading a file that came from outside the game gave.
struct OutsideFileRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string text;
    // Plain English, naming the file, when the status is Refused.
    std::string error;

    bool ok() const { return status == Status::Read; }
};

// Reads a file a player, a tool or the network may have put anywhere: it is opened without
// blocking (a FIFO cannot hang the game), only a regular file is accepted (not a device, a
// folder or a socket) and no more than `maxBytes` are read. Any thread.
OutsideFileRead ReadOutsideFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
