#include <iostream>

#include "main/spotwise_find_command.h"
#include "platform/host_services.h"

int main(int argc, char** argv) {
    auto files = spotwise::makeHostFiles();
    auto codecs = spotwise::makeHostCodecs();
    auto random = spotwise::makeHostRandom();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return spotwise::runFindCommand(arguments, spotwise::ImageServices{*files, *codecs, *random},
                                    std::cout, std::cerr);
}
