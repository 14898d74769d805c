// kelvo-sim's standard output: a trace or a report that does not reach its
// file (a full disk, /dev/full) is an error of the run, told with the
// system's reason for the first write that failed.
#pragma once

#include <string>

namespace runner {

// The bytes to standard output; once one write has failed the rest are
// not tried.
void writeOutput(const std::string& bytes);
// The line and a newline.
void writeLine(const std::string& line);

// Standard output flushed and closed. Returns status, or 1 in place of 0
// when anything written was lost, which it then says on standard error.
int finishOutput(int status);

}  // namespace runner
