/*
 * Carries out a RunPlan in two steps: prepareRun does the work that can be refused, returning
 * early with an exit code at the first refusal, and runOn then starts the workbench or the
 * tutorial on a host.
 */
#include "cli/run_plan.h"

#include "cli/exit_codes.h"
#include "lessons/lesson_commands.h"
#include "shell/startup.h"
#include "workbench/workbench.h"
#include "workbench/workbench_file.h"

namespace smith {

int PreparedRun::runOn(Host& host) const {
    return workbench_ ? runProgramOnHost(host, runWorkbench) : runTutorialOnHost(host);
}

PreparedRun prepareRun(const RunPlan& plan, std::ostream& errors) {
    PreparedRun run;
    if (plan.lessons) {
        if (const LessonCommandResult loaded = loadLessonsForRun(*plan.lessons, errors);
            loaded != LessonCommandResult::done) {
            run.exitCode_ = exitCodeOf(loaded);
            return run;
        }
    }
    if (plan.report) {
        run.report_ = openExerciseReport({*plan.report, plan.student}, errors);
        if (!run.report_) {
            run.exitCode_ = exitCodeOf(LessonCommandResult::refused);
            return run;
        }
    }
    // A shared link wins when both are set. Its preparation returns nothing to test, so it cannot
    // refuse the run here. An empty explore string still counts as set.
    if (plan.sharedLink) {
        prepareWorkbenchFromSharedLink(*plan.sharedLink, errors);
        run.workbench_ = true;
    } else if (plan.explore) {
        if (!prepareWorkbenchFromFile(*plan.explore, errors)) {
            run.exitCode_ = kUsageExitCode;
            return run;
        }
        run.workbench_ = true;
    }
    return run;
}

}  // namespace smith
