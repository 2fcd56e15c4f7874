// The pipwick command's entry point: the arguments handed to the command table.
#include "hosts/headless/Commands.h"

int main(int argc, char** argv) {
    return pipwick::runPipwick(std::vector<std::string>(argv + 1, argv + argc));
}
