// CSVParser throughput on a 5 MB table of the CSV benchmark's shape (20 columns, key first, quoted texts
// with commas), from text in memory and from a file. The 50 MB whole-program comparison with Python's
// csv module is bench/programs/ (bench/README.md).
#include "framework/utilities/CSVParser.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Generates one CSV text and times a fresh parser over it in each iteration, either from the
// string or from a file written out of it. The fixed seed gives the same table on every run, and
// FiveMegabytes caches it for both benchmarks. Each of them asks for the table before its timed
// loop, so generating it is not counted.
std::string Table(size_t bytes) {
    static const char* words[] = {"atom", "shell", "orbit", "proton", "neutron", "electron", "cloud", "ring"};
    std::mt19937 random(118);
    std::string text = "Key";
    for (int c = 1; c < 20; ++c)
        text += ",Column" + std::to_string(c);
    text += '\n';
    // The size is tested between rows, so the last row is complete and the text ends slightly past
    // the requested size.
    for (int row = 0; text.size() < bytes; ++row) {
        text += "k" + std::to_string(row);
        for (int c = 1; c < 20; ++c) {
            text += ',';
            // Columns 1, 5, 9, 13 and 17 hold two to four words in quotes, such as "atom, ring",
            // whose commas must not split the field.
            if (c % 4 == 1) {
                text += '"';
                for (int w = 0, n = 2 + static_cast<int>(random() % 3); w < n; ++w)
                    text += std::string(w ? ", " : "") + words[random() % 8];
                text += '"';
            } else {
                text += std::to_string(random() % 1000000);
            }
        }
        text += '\n';
    }
    return text;
}

const std::string& FiveMegabytes() {
    static const std::string table = Table(5'000'000);
    return table;
}

} // namespace

static void CSVParser_Text5MB(benchmark::State& state) {
    const std::string& table = FiveMegabytes();
    for (auto _ : state) {
        Halcyra::Utilities::CSVParser parser;
        try {
            parser.Parse("bench.csv", table, "Key");
        } catch (const Halcyra::Utilities::CSVParser::MalformedRowError&) {
            // the final line end's empty row
        }
        benchmark::DoNotOptimize(parser.values().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(CSVParser_Text5MB)->Unit(benchmark::kMillisecond);

static void CSVParser_File5MB(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() / "csvparser-bench.csv";
    // The temporary stream closes at the end of this statement, before the first parse. Binary
    // mode keeps line ends at one byte, so the file is as long as the count reported below.
    std::ofstream(path, std::ios::binary) << FiveMegabytes();
    for (auto _ : state) {
        Halcyra::Utilities::CSVParser parser;
        parser.Parse(path.string(), "Key");
        benchmark::DoNotOptimize(parser.values().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FiveMegabytes().size()));
    std::filesystem::remove(path);
}
BENCHMARK(CSVParser_File5MB)->Unit(benchmark::kMillisecond);
