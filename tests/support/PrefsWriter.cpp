// Saves the prefs over and over until it is killed, each save one generation further: the other half of
// the prefs kill test. Usage: prefs_writer FILE. Prints "ready" once the file is read, then one "." after
// each whole save, so the test can aim kills after a known number of saves.
#include "host/Prefs.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Host::Prefs::SetPath(argv[1]);
    int generation = Host::Prefs::GetInt("generation");
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        ++generation;
        Host::Prefs::SetInt("generation", generation);
        Host::Prefs::SetInt("check", generation * 3);
        // A long text makes each write take a while, so kills land inside it.
        Host::Prefs::SetString("text", std::string(20000, static_cast<char>('a' + generation % 26)) +
                                           std::to_string(generation));
        if (!Host::Prefs::Save()) return 1;
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}
