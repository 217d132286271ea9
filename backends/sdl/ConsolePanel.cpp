#include "backends/sdl/ConsolePanel.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <string_view>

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

// Where each line's text starts, after its level.
constexpr float kTextColumn = 70;
// Small enough to sit in a corner, big enough to keep its controls.
const ImVec2 kLeastSize{220, 90};
constexpr float kLeastWrap = 40;
// Heights of lines let go are forgotten once this many have piled up.
constexpr std::size_t kSpareHeights = 512;

}  // namespace

void ConsolePanel::Draw(LogHistory& history, ImVec2 place, ImVec2 size) {
    ImGui::SetNextWindowPos(place, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(kLeastSize, {FLT_MAX, FLT_MAX});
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
        ImGui::BeginChild("lines", ImVec2(0, 0), false);
        DrawLines(lines);
        if (heights_.size() > lines.size() + kSpareHeights && lines.size() > 0)
            std::erase_if(heights_,
                          [first = lines[0].number](const auto& kept) { return kept.first < first; });
    }
    // At the bottom the view follows new lines; scrolled up, it stays where it was put.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

float ConsolePanel::Height(const LogHistory::Line& line, float wrapWidth) {
    if (wrapWidth != heightsWidth_) {
        heights_.clear();
        heightsWidth_ = wrapWidth;
    }
    auto [kept, fresh] = heights_.try_emplace(line.number, 0.0f);
    if (fresh) {
        const float text =
            ImGui::CalcTextSize(line.text.data(), line.text.data() + line.text.size(), false, wrapWidth).y;
        kept->second = std::max(text, ImGui::GetTextLineHeight()) + ImGui::GetStyle().ItemSpacing.y;
    }
    return kept->second;
}

// Wrapped lines differ in height, so the rows in view are found by their heights (kept from
// frame to frame) rather than by a list clipper, and only those are drawn.
void ConsolePanel::DrawLines(const LogHistory::View& lines) {
    const float wrapWidth = std::max(ImGui::GetContentRegionMax().x - kTextColumn, kLeastWrap);
    const float top = ImGui::GetScrollY();
    const float bottom = top + ImGui::GetWindowHeight();
    float y = ImGui::GetCursorPosY();
    for (const int row : shown_) {
        const LogHistory::Line& line = lines[static_cast<std::size_t>(row)];
        const float height = Height(line, wrapWidth);
        if (y + height >= top && y <= bottom) {
            ImGui::SetCursorPosY(y);
            const std::string_view level = LogLevelName(line.level);
            ImGui::PushStyleColor(ImGuiCol_Text, LevelColour(line.level));
            ImGui::TextUnformatted(level.data(), level.data() + level.size());
            ImGui::SameLine(kTextColumn);
            ImGui::PushTextWrapPos(kTextColumn + wrapWidth);
            ImGui::TextUnformatted(line.text.data(), line.text.data() + line.text.size());
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
        y += height;
    }
    // The whole list's height, so that the scroll bar spans it.
    ImGui::SetCursorPosY(y);
    ImGui::Dummy({0, 0});
}

}  // namespace engine
