/*
 * Answers --version itself, but only when that is the sole argument. Otherwise it builds the host
 * file, codec and random services and passes the remaining arguments to runFindCommand, whose
 * status becomes the exit code.
 */
#include <cstring>
#include <iostream>

#include "main/program_version.h"
#include "main/spotwise_find_command.h"
#include "platform/host_services.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "spotwise-find " << spotwise::kProgramVersion << "\n";
        return 0;
    }
    auto files = spotwise::makeHostFiles();
    auto codecs = spotwise::makeHostCodecs();
    auto random = spotwise::makeHostRandom();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return spotwise::runFindCommand(arguments, spotwise::ImageServices{*files, *codecs, *random},
                                    std::cout, std::cerr);
}
