/*
 * Runs a program's body between the process setup and the final flush, which is reached even when
 * the body throws.
 */
#include "common/RunProgram.h"

#include <exception>

#include "common/Messages.h"
#include "common/ProcessSetup.h"
#include "common/StandardOutput.h"

namespace toolsupport {

int RunProgram(const char* name, int argc, char** argv, int (*body)(int argc, char** argv)) noexcept {
    SetProgramName(name);
    PrepareProcess();
    // Stays a failure if the body throws before giving a status.
    int status = kFailure;
    try {
        try {
            status = body(argc, argv);
        } catch (const std::exception& e) {
            PrintError(e.what());
        } catch (...) {
            PrintError("unexpected failure");
        }
    } catch (...) { // the message itself failed
    }
    return FinishStandardOutput(status);
}

} // namespace toolsupport
