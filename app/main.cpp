// pelvar: the application on a device in the terminal.

#include <iostream>

#include "app/device_shell.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return pelvar::runDeviceShell(arguments, std::cin, std::cout, std::cerr);
}
