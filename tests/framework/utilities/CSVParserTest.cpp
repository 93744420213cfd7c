/*
 * Checks a parser that turns a CSV table into two maps: from a row's key to its other values, and
 * from a column's name to its position among those values. The text variant takes a display name
 * and the table itself, and throws on a malformed row; the file variant takes a path, decodes it
 * and logs such a problem instead. Both maps keep growing over calls on one parser, so loops over
 * cases create a new parser for each case. Logged errors are read back from a recording logger
 * that the fixture registers.
 */
#include "framework/utilities/CSVParser.h"
#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Halcyra::Log::LogManager;
using Parser = Halcyra::Utilities::CSVParser;
using Values = std::vector<std::string>;

// The fixture takes the name CSVParser, so the class under test is reached through the alias
// Parser.
class CSVParser : public ::testing::Test {
protected:
    void SetUp() override {
        // Errors() sees only what reaches this logger, so it has to be registered before the first
        // Parse.
        LogManager::ActiveLogs.push_back(log);
        // The process id and the test name keep the folder apart from those of parallel runs and
        // other tests.
        dir = fs::temp_directory_path() / ("csvparser-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the bytes unchanged: binary mode leaves line ends alone, and the string's length sets
    // the size, so NUL bytes get through. The stream is a temporary that closes at the end of its
    // statement, so the file is complete when the path is returned.
    std::string Write(const std::string& name, const std::string& bytes) {
        fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& call : log->calls)
            if (call.level == Halcyra::Log::LogVerbosity::Error) out.push_back(call.formatted);
        return out;
    }

    std::shared_ptr<LogTest::RecordingLogger> log = std::make_shared<LogTest::RecordingLogger>();
    fs::path dir;
    Parser parser;
};

TEST_F(CSVParser, KeyColumnIsLeftOutOfValuesAndHeaderPositions) {
    parser.Parse("mem.csv", "Name,Key,Size\na,k1,3", "Key");
    EXPECT_EQ(parser.values().at("k1"), (Values{"a", "3"}));
    EXPECT_EQ(parser.header().size(), 2u);
    EXPECT_EQ(parser.header().at("Name"), 0);
    // Size is column 2 of the table but position 1 here, because the key column is not counted. A
    // header position therefore indexes straight into a row's values.
    EXPECT_EQ(parser.header().at("Size"), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CSVParser, QuotedValues) {
    struct Case {
        const char* row;
        Values values;
    };
    // A row is split at commas and pieces are joined again while a quote is open. In the last case
    // a"b opens a quote and c"d closes it, giving ab,cd for A; that used up both pieces, so B is
    // filled with an empty string.
    const Case cases[] = {
        {"k,\"x,y\",z", {"x,y", "z"}},           // the comma stays, the quotes go
        {"k,\"a,b,c\",z", {"a,b,c", "z"}},       // joined over several pieces
        {"k,say \"\"hi\"\",z", {"say hi", "z"}}, // doubled quotes both disappear
        {"k,\"\"\"q\"\"\",z", {"q", "z"}},       // no escape for a literal quote
        {"k,\"open,z", {"\"open,z", ""}},        // never closed: the rest of the line, quotes kept
        {"k,a\"b,c\"d", {"ab,cd", ""}},          // quotes pair anywhere in a piece
    };
    for (const Case& c : cases) {
        Parser p;
        p.Parse("mem.csv", std::string("Key,A,B\n") + c.row, "Key");
        ASSERT_EQ(p.values().count("k"), 1u) << c.row;
        EXPECT_EQ(p.values().at("k"), c.values) << c.row;
    }
}

TEST_F(CSVParser, LongRowsReadAsShortOnes) {
    // Values of every length up to 40, some quoted with commas inside, so commas and quotes fall at
    // every place of the reader's sixteen-byte blocks.
    std::string header = "Key", row = "k";
    Values expected;
    for (int i = 0; i < 40; ++i) {
        header += ",C" + std::to_string(i);
        // Value i is i copies of one letter. For i = 3, "ddd" becomes "d,d" and goes into the row
        // in quotes, which must be gone again in the result. The test i > 2 leaves out i = 0,
        // whose empty string has no character to replace.
        std::string value(static_cast<size_t>(i), static_cast<char>('a' + i % 26));
        if (i % 3 == 0 && i > 2) value[static_cast<size_t>(i / 2)] = ',';
        row += "," + (i % 3 == 0 ? "\"" + value + "\"" : value);
        expected.push_back(value);
    }
    parser.Parse("mem.csv", header + "\n" + row, "Key");
    EXPECT_EQ(parser.values().at("k"), expected);
    EXPECT_EQ(parser.header().at("C39"), 39);
}

TEST_F(CSVParser, KeyIsTheRawPieceAtTheKeyIndex) {
    // The quoted first value spans the key's piece; the key is still that raw piece.
    parser.Parse("mem.csv", "A,Key,B\n\"x,k\",y", "Key");
    // The raw pieces are "x and k" and y. Index 1 gives the key with its quote, while A joins the
    // first two pieces to x,k and B takes y.
    EXPECT_EQ(parser.values().at("k\""), (Values{"x,k", "y"}));
    parser.Parse("mem.csv", "Key,A\n\"q\",v", "Key");
    EXPECT_EQ(parser.values().at("\"q\""), (Values{"v"}));
}

TEST_F(CSVParser, FirstRowOfAKeyAndFirstPositionOfANameWin) {
    // The second A column gets no header entry but keeps its slot in the values, so B stays at 2
    // and not 1. The second k1 row changes nothing.
    parser.Parse("mem.csv", "Key,A,A,B\nk1,1,2,3\nk1,4,5,6", "Key");
    EXPECT_EQ(parser.values().at("k1"), (Values{"1", "2", "3"}));
    EXPECT_EQ(parser.header().at("A"), 0);
    EXPECT_EQ(parser.header().at("B"), 2);
}

TEST_F(CSVParser, ShortRowsEmptyLinesAndFinalNewline) {
    // There are three slots to fill. The k1 row ends after b, so C becomes empty; the k2 row has
    // one piece too many, and "extra" is dropped. An empty line has a single piece, so with the
    // key in column 1 it has no key and is skipped.
    parser.Parse("mem.csv", "A,Key,B,C\na,k1,b\n\nx,k2,y,z,extra\n", "Key");
    EXPECT_EQ(parser.values().at("k1"), (Values{"a", "b", ""}));
    EXPECT_EQ(parser.values().at("k2"), (Values{"x", "y", "z"}));
    EXPECT_EQ(parser.values().size(), 2u); // the empty line and the empty last line are ignored
    Parser keyFirst;
    keyFirst.Parse("mem.csv", "Key,A,B,C\nk1,a", "Key");
    EXPECT_EQ(keyFirst.values().at("k1"), (Values{"a", "", ""}));
}

TEST_F(CSVParser, TextVariantThrowsOnAMalformedRowKeepingEarlierRows) {
    // With the key first, an empty line has the key as its last piece and slots to fill.
    try {
        // Rows are counted from 1 with the header included, so the empty line is row 3. Parsing
        // ends there: k1 is already stored and k2 is never reached.
        parser.Parse("mem.csv", "Key,A\nk1,a\n\nk2,b", "Key");
        FAIL() << "no error";
    } catch (const Parser::MalformedRowError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_STREQ(e.what(), "Row 3 of mem.csv ends at its key column while values are missing.");
    }
    EXPECT_EQ(parser.values().at("k1"), (Values{"a"}));
    EXPECT_EQ(parser.values().count("k2"), 0u);
    // The final line end of a key-first table makes an empty last row, malformed too.
    Parser p;
    EXPECT_THROW(p.Parse("mem.csv", "Key,A\nk1,a\n", "Key"), Parser::MalformedRowError);
    // A key piece last with every slot filled is fine.
    Parser q;
    q.Parse("mem.csv", "A,Key\na,k", "Key");
    EXPECT_EQ(q.values().at("k"), (Values{"a"}));
}

TEST_F(CSVParser, TextVariantRemovesCarriageReturns) {
    // A lone carriage return is removed as well, turning a\rb into ab. The file variant treats it
    // as a line end instead.
    parser.Parse("mem.csv", "Key,A\r\nk1,a\rb\r\nk2,c", "Key");
    EXPECT_EQ(parser.values().at("k1"), (Values{"ab"}));
    EXPECT_EQ(parser.values().at("k2"), (Values{"c"}));
}

TEST_F(CSVParser, MissingKeyColumnIsLoggedAndReadsNoRows) {
    // Unlike a malformed row, a missing key column does not throw in the text variant.
    parser.Parse("mem.csv", "A,B\n1,2", "Key");
    EXPECT_TRUE(parser.values().empty());
    EXPECT_EQ(Errors(), (Values{"Halcyra: Unable to locate key column 'Key' of CSV file at mem.csv."}));
}

TEST_F(CSVParser, MapsAccumulateOverParses) {
    // A position belongs to the table that first named the column. A stays at 0 from the first
    // table, although in the k2 row, read from the second, the value y of A is at index 1.
    parser.Parse("one.csv", "Key,A\nk1,a", "Key");
    parser.Parse("two.csv", "B,Key,A\nb,k1,x\nb2,k2,y", "Key");
    EXPECT_EQ(parser.values().at("k1"), (Values{"a"}));
    EXPECT_EQ(parser.values().at("k2"), (Values{"b2", "y"}));
    EXPECT_EQ(parser.header().at("A"), 0); // kept from the first table
    EXPECT_EQ(parser.header().at("B"), 0);
}

TEST_F(CSVParser, FileVariantReadsTheThreeLineEndsAndByteOrderMarks) {
    const std::string body = "Key,A\r\nk1,a\rk2,b\nk3,c\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    auto utf16le = [](const std::string& ascii) {
        std::string out = "\xFF\xFE";
        for (char c : ascii)
            out += std::string{c, '\0'};
        return out;
    };
    auto utf32be = [](const std::string& ascii) {
        // The length is needed because the text starts with NUL bytes; without it the string would
        // end at the first one and be empty.
        std::string out("\0\0\xFE\xFF", 4);
        for (char c : ascii)
            out += std::string{'\0', '\0', '\0', c};
        return out;
    };
    // All four files hold the same table. A byte order mark left in the text would stick to the
    // first column's name, and the key column would not be found.
    const Case cases[] = {
        {"plain.csv", body},
        {"bom8.csv", "\xEF\xBB\xBF" + body},
        {"utf16.csv", utf16le(body)},
        {"utf32.csv", utf32be(body)},
    };
    for (const Case& c : cases) {
        Parser p;
        p.Parse(Write(c.name, c.bytes), "Key");
        EXPECT_EQ(p.values().size(), 3u) << c.name; // the final line end adds no empty row
        EXPECT_EQ(p.values().at("k1"), (Values{"a"})) << c.name;
        EXPECT_EQ(p.values().at("k3"), (Values{"c"})) << c.name;
        EXPECT_EQ(p.header().count("Key"), 0u) << c.name;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CSVParser, FileVariantSpansReadChunks) {
    // Lines longer than the reader's chunk, and a "\r\n" split across chunks, read as in memory.
    std::string longValue(1 << 20, 'v');
    std::string text = "Key,A\r\nk1," + longValue + "\r\nk2,b";
    parser.Parse(Write("long.csv", text), "Key");
    EXPECT_EQ(parser.values().at("k1"), (Values{longValue}));
    EXPECT_EQ(parser.values().at("k2"), (Values{"b"}));
    EXPECT_EQ(parser.values().size(), 2u);
    Parser split;
    // The text before the padding takes 6 + 2 = 8 bytes, so the padding ends after (1 << 20) - 1
    // bytes and the "\r" is the last byte of the first 1 << 20. Taking the "\n" that follows as a
    // line end of its own would make an empty row, which is malformed when the key comes first,
    // and k2 would be lost.
    std::string pad((1 << 20) - 9, 'p'); // puts the "\r" of the first row's end last in the first chunk
    split.Parse(Write("split.csv", "Key,A\nk," + pad + "\r\nk2,b"), "Key");
    EXPECT_EQ(split.values().at("k"), (Values{pad}));
    EXPECT_EQ(split.values().size(), 2u);
}

TEST_F(CSVParser, FileVariantLogsEachProblemOnceAndKeepsEarlierRows) {
    struct Case {
        std::string path;
        std::string error;
        size_t rows;
    };
    const std::string missing = (dir / "missing.csv").string();
    // The 17 bytes are 6 for the header line, 5 for the first row, and 3 + 3 for the last; without
    // the length the text would end at the NUL.
    const std::string binary = Write("binary.csv", std::string("Key,A\nk1,a\nk2,\0\x01\x02", 17));
    // The literal is split because a hex escape takes in all hex digits that follow, and the "e"
    // would count as one.
    const std::string badUtf8 = Write("latin1.csv", "Key,A\nk1,a\nk2,Gr\xF6\xDF"
                                                    "e\nk3,c");
    const std::string malformed = Write("malformed.csv", "Key,A\nk1,a\nk2\nk3,c");
    const Case cases[] = {
        {missing, "Error parsing CSV file: Could not find file '" + missing + "'.", 0},
        {dir.string(), "Error parsing CSV file: '" + dir.string() + "' is a directory, not a file.", 0},
        {binary, "Error parsing CSV file: '" + binary + "' line 3 holds a NUL byte: not a text file.", 1},
        {badUtf8, "Error parsing CSV file: '" + badUtf8 + "' line 3 is not valid UTF-8 text.", 1},
        {malformed,
         "Error parsing CSV file: Row 3 of " + malformed +
             " ends at its key column while values are missing.",
         1},
        {Write("empty.csv", ""), "Unable to read header of CSV file at " + (dir / "empty.csv").string() + ".",
         0},
        {Write("nokey.csv", "A,B\n"),
         "Unable to locate key column 'Key' of CSV file at " + (dir / "nokey.csv").string() + ".", 0},
    };
    for (const Case& c : cases) {
        // Emptied so that Errors() holds this case alone; comparing with a list of one also
        // catches a problem logged twice.
        log->calls.clear();
        Parser p;
        EXPECT_NO_THROW(p.Parse(c.path, "Key"));
        EXPECT_EQ(Errors(), (Values{"Halcyra: " + c.error})) << c.path;
        EXPECT_EQ(p.values().size(), c.rows) << c.path;
    }
}

TEST_F(CSVParser, FileVariantRejectsBrokenUtf16) {
    // The last two bytes form the unit 0xD800, a high surrogate with no low surrogate after it.
    parser.Parse(Write("broken16.csv", std::string("\xFF\xFEK\0e\0y\0\n\0\x00\xD8", 12)), "Key");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("is not valid UTF-16LE text."), std::string::npos) << Errors()[0];
}

} // namespace
