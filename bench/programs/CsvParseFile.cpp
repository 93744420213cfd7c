// Reads a comma-separated file with CSVParser's file variant and prints the number of rows: the
// whole-program side of the CSV benchmark (bench/README.md), timed against Python's csv module.
// Usage: CsvParseFile FILE KEY
#include "framework/log/ConsoleLogger.h"
#include "framework/log/LogManager.h"
#include "framework/utilities/CSVParser.h"

#include <memory>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE KEY\n", argv[0]);
        return 2;
    }
    // Problems go to the console.
    Halcyra::Log::LogManager::ActiveLogs.push_back(std::make_shared<Halcyra::Log::ConsoleLogger>());
    Halcyra::Utilities::CSVParser parser;
    parser.Parse(argv[1], argv[2]);
    std::printf("%zu\n", parser.values().size());
    return parser.values().empty() ? 1 : 0;
}
