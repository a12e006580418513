// A stand-in for the program being updated: "--version" prints the version it was built
// with; started without arguments (as the updater starts it) it writes that version to the
// file named by NOCTAVO_PROBE_MARKER and exits.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << NOCTAVO_PROBE_VERSION << '\n';
        return 0;
    }
    if (const char* marker = std::getenv("NOCTAVO_PROBE_MARKER")) {
        std::ofstream(marker) << NOCTAVO_PROBE_VERSION;
    }
    return 0;
}
