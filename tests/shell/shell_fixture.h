// A fresh scripted PC in a fresh, empty current folder (where the tutorial looks for
// vq.cfg), and the helpers the shell tests share.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_grid.h"
#include "prompt_texts.h"
#include "scripted_host.h"
#include "temp_folder.h"

namespace smith::testing {

inline constexpr std::string_view kMenuTitle = "        MENU -- Calvera, Smith Chart Tutorial";
inline constexpr std::string_view kMenuPrompt =
    "  Press a key to indicate desired action.................";

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tempFolder_.emplace("smith-shell");
        folder_ = tempFolder_->path();
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        restart();
    }
    void TearDown() override {
        std::filesystem::current_path(previousFolder_);
        tempFolder_.reset();
    }

    // A fresh PC (no keys, nothing recorded), with another graphics card if asked.
    void restart() { useAdapter(host_.adapter()); }
    void useAdapter(Adapter adapter) {
        host_ = ProbingHost(adapter);
        startFresh(host_);
        chartGrid = ChartGrid{};
    }

    // Removes everything an earlier case left in the folder.
    void emptyFolder() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (!entry.is_symlink()) {  // a link's target may not exist; its own mode is moot
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add);
            }
            std::filesystem::remove_all(entry.path());
        }
    }

    std::filesystem::path pathOf(std::string_view name) const { return folder_ / name; }

    void writeFile(std::string_view name, std::string_view bytes) const {
        std::ofstream(pathOf(name), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string readFile(std::string_view name) const {
        std::ifstream in(pathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The lines written after the last occurrence of `marker`.
    static std::vector<std::string> linesAfter(const std::vector<std::string>& lines,
                                               std::string_view marker) {
        const auto at = std::find(lines.rbegin(), lines.rend(), marker);
        return {at.base(), lines.end()};
    }

    static long countOf(const std::vector<std::string>& lines, std::string_view line) {
        return std::count(lines.begin(), lines.end(), line);
    }

    static bool runningAsRoot() { return geteuid() == 0; }

    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
    ProbingHost host_;

  private:
    std::optional<TempFolder> tempFolder_;
};

}  // namespace smith::testing
