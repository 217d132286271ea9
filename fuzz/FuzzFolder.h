#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

// A folder of the process's own for targets whose parser reads a file, emptied for every
// input. In memory when the machine has /dev/shm, so inputs run at the parser's speed.
class FuzzFolder {
public:
    explicit FuzzFolder(std::string_view name) {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
        path_ = base / ("siptoss-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
        Empty();
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    void Empty() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_, ignored);
    }
    // Writes BYTES to NAME inside the emptied folder and returns its path.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) {
        Empty();
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fuzz
