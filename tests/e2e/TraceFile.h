#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The JSON lines of a trace file, optionally only those of one kind.
inline std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file, std::string_view kind = {}) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        if (kind.empty() || j["kind"] == kind) events.push_back(std::move(j));
    }
    return events;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace e2e
