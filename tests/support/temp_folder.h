// A fresh folder under the system's temporary directory for one test, removed with
// everything in it when the test is done (kept, and named on stderr, when SMITH_E2E_KEEP
// is set, to look at what a failing test left).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace smith::testing {

class TempFolder {
  public:
    explicit TempFolder(std::string_view prefix = "smith-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        path_ = pattern;
    }
    ~TempFolder() {
        if (std::getenv("SMITH_E2E_KEEP") != nullptr) {
            std::fprintf(stderr, "kept %s\n", path_.c_str());
            return;
        }
        giveBackPermissions();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    // A test may have taken permissions away from a folder inside; give them back so
    // everything can go. A folder's own are given back before it is entered.
    void giveBackPermissions() const {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        std::error_code walking;
        for (fs::recursive_directory_iterator entry(path_, walking), end; !walking && entry != end;
             entry.increment(walking)) {
            if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add,
                                ignored);
            }
        }
    }

    std::filesystem::path path_;
};

// A test with a fresh folder of its own in folder_.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tempFolder_.emplace("smith-hosts");
        folder_ = tempFolder_->path();
    }
    void TearDown() override { tempFolder_.reset(); }

    std::filesystem::path folder_;

  private:
    std::optional<TempFolder> tempFolder_;
};

}  // namespace smith::testing
