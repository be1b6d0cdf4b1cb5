// What the program asks of the system besides files: its command line, its own folder, the local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The command line as UTF-8 (Windows hands it over in UTF-16), the program's name first.
std::vector<std::string> CommandLine(int argc, char** argv);
// Lets a program without a console of its own (the Windows game) print into the console it was started
// from, so --help and --version answer there. Nothing to do elsewhere.
void AttachToConsole();
// The folder the running program lies in ('/' between folders); "" when it cannot be found.
std::string ExecutableDir();
// The local calendar time of `seconds` since 1970; false when the system cannot tell it.
bool LocalTime(int64_t seconds, std::tm& out);
// The processor time the calling thread has used, in microseconds; -1 when the system cannot tell it.
// The timedemo times frames by it too, so a busy machine's waits for the processor do not count.
double ThreadCpuMicros();

}  // namespace platform
