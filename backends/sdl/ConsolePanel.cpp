#include "backends/sdl/ConsolePanel.h"

#include <cstddef>
#include <string_view>

#include "engine/debug/LogHistory.h"

namespace engine {
namespace {

ImVec4 LevelColour(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return {0.82f, 0.84f, 0.88f, 1};
        case LogLevel::Warning:
            return {1.0f, 0.82f, 0.35f, 1};
        case LogLevel::Error:
            return {1.0f, 0.42f, 0.40f, 1};
    }
    return {1, 1, 1, 1};
}

std::size_t LevelIndex(LogLevel level) {
    return static_cast<std::size_t>(level);
}

}  // namespace

void ConsolePanel::Draw(LogHistory& history, ImVec2 place, ImVec2 size) {
    ImGui::SetNextWindowPos(place, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Log console")) {
        ImGui::End();
        return;
    }
    ImGui::Checkbox("debug", &levels_[LevelIndex(LogLevel::Debug)]);
    ImGui::SameLine();
    ImGui::Checkbox("warning", &levels_[LevelIndex(LogLevel::Warning)]);
    ImGui::SameLine();
    ImGui::Checkbox("error", &levels_[LevelIndex(LogLevel::Error)]);
    ImGui::SameLine();
    const bool clear = ImGui::Button("Clear");
    filter_.Draw("text", ImGui::GetContentRegionAvail().x * 0.6f);
    if (clear) history.Clear();

    {
        const LogHistory::View lines = history.Read();
        shown_.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const LogHistory::Line& line = lines[i];
            if (!levels_[LevelIndex(line.level)]) continue;
            if (!filter_.PassFilter(line.text.data(), line.text.data() + line.text.size())) continue;
            shown_.push_back(static_cast<int>(i));
        }
        ImGui::SameLine();
        ImGui::TextDisabled("%d of %zu", static_cast<int>(shown_.size()), lines.size());
        ImGui::Separator();

        ImGui::BeginChild("lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(shown_.size()));
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                const LogHistory::Line& line =
                    lines[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
                const std::string_view level = LogLevelName(line.level);
                ImGui::PushStyleColor(ImGuiCol_Text, LevelColour(line.level));
                ImGui::TextUnformatted(level.data(), level.data() + level.size());
                ImGui::SameLine(70);
                ImGui::TextUnformatted(line.text.data(), line.text.data() + line.text.size());
                ImGui::PopStyleColor();
            }
        }
    }
    // At the bottom the view follows new lines; scrolled up, it stays where it was put.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace engine
