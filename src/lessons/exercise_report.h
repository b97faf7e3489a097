// The results of a run's exercises (--report FILE): one JSON line for each exercise as
// it ends, so that a run cut short keeps every result before it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "tutorial/exercise.h"

namespace smith {

// {"example": 301, "met": true, "gave_up": false, "checks": 2, "values": {"a": 4.5},
//  "vswr": 1.13, "gamma": 0.061, "return_loss_db": -24.3, "seconds": 48.2}, without the
// line end. Values and readouts as the screen shows them; one without a value is null.
std::string reportLine(const ExerciseResult& result);

class ExerciseReport final : public ExerciseListener {
  public:
    // Creates the file new (output/new_file.h): throws FileNotCreated when it cannot.
    explicit ExerciseReport(std::filesystem::path path);
    ~ExerciseReport();
    ExerciseReport(const ExerciseReport&) = delete;
    ExerciseReport& operator=(const ExerciseReport&) = delete;

    // Writes the line and hands it to the system at once; a failure ends the run with
    // the output failure's message.
    void exerciseEnded(const ExerciseResult& result) override;

  private:
    std::filesystem::path path_;
    std::FILE* file_;
};

}  // namespace smith
