#include "runner/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace runner {

namespace {

// The first error writing the output; 0 while every byte went out.
int outputError = 0;

void noteError() {
    if (outputError == 0) outputError = errno != 0 ? errno : EIO;
}

}  // namespace

// std::cout is synchronised with stdio, so its bytes and these keep their
// order without a flush.
void writeOutput(const std::string& bytes) {
    if (outputError != 0) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) noteError();
}

void writeLine(const std::string& line) {
    writeOutput(line);
    if (outputError == 0 && std::fputc('\n', stdout) == EOF) noteError();
}

int finishOutput(int status) {
    errno = 0;
    if (std::fflush(stdout) != 0) noteError();
    if (std::ferror(stdout) && outputError == 0) outputError = EIO;
    errno = 0;
    if (std::fclose(stdout) != 0) noteError();
    if (outputError == 0) return status;
    std::cerr << "kelvo-sim: cannot write the output: " << std::strerror(outputError) << "\n";
    return status == 0 ? 1 : status;
}

}  // namespace runner
