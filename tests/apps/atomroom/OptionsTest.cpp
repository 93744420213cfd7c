/*
 * Feeds argument lists to ParseOptions and checks the action it returns, together with the parsed
 * options or the error text. The accepted languages are passed in by the caller, so parsing and
 * the usage text are both tested against the same short table.
 */
#include "Options.h"

#include <gtest/gtest.h>

namespace {

using AtomRoom::ParsedOptions;
using AtomRoom::ParseOptions;
using Action = ParsedOptions::Action;

// Japanese is left out on purpose of the checks below: "ja" has to be refused because it isn't in
// this table.
const std::vector<std::string> kLanguages = {"en", "de", "fr", "es", "ar"};

TEST(Options, ValuesAreTakenSeparateOrAfterAnEqualsSign) {
    ParsedOptions p = ParseOptions({"--headless", "--frames", "30", "--size=360x640", "--language", "de_AT",
                                    "--demo-atoms=4", "--screenshot-at", "10,20", "--verbose", "--model",
                                    "models/duck.dae"},
                                   kLanguages);
    // An assertion, since the option values only mean something when parsing ended in Run; the
    // parser's message is printed otherwise.
    ASSERT_EQ(p.action, Action::Run) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.verbose);
    EXPECT_EQ(p.options.frames, 30);
    EXPECT_EQ(p.options.width, 360);
    EXPECT_EQ(p.options.height, 640);
    EXPECT_EQ(p.options.language, "de-AT"); // a region of a table language, in canonical form
    EXPECT_EQ(p.options.demoAtoms, 4);
    EXPECT_EQ(p.options.screenshotAt, (std::vector<int>{10, 20}));
    EXPECT_EQ(p.options.model, "models/duck.dae");
}

TEST(Options, DefaultsFitTheWindowToTheScreen) {
    ParsedOptions p = ParseOptions({}, kLanguages);
    ASSERT_EQ(p.action, Action::Run);
    // Zero stands for no size given, which differs from any size a user can ask for with --size.
    EXPECT_EQ(p.options.width, 0);
    EXPECT_EQ(p.options.height, 0);
    EXPECT_FALSE(p.options.verbose);
}

// Help is requested last in the first case, after a valid option, and still decides the action.
TEST(Options, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(ParseOptions({"--frames", "3", "--help"}, kLanguages).action, Action::Help);
    EXPECT_EQ(ParseOptions({"-h"}, kLanguages).action, Action::Help);
    EXPECT_EQ(ParseOptions({"--version"}, kLanguages).action, Action::Version);
}

TEST(Options, BadValuesAreErrorsNamingTheOption) {
    struct Row {
        std::vector<std::string> args;
        const char* named;
    };
    // The rows cover different kinds of mistake: a value outside the table or range, a missing
    // value (--frames alone), half a size (720 without a height), a value given to a plain switch
    // (--headless=yes) and an unknown option.
    for (const Row& row :
         {Row{{"--language", "xx"}, "--language"}, Row{{"--language", "ja"}, "--language"},
          Row{{"--kernel", "foo"}, "--kernel"}, Row{{"--frames", "-1"}, "--frames"},
          Row{{"--frames"}, "--frames"}, Row{{"--size", "720"}, "--size"},
          Row{{"--demo-atoms", "9"}, "--demo-atoms"}, Row{{"--screenshot-at", "0"}, "--screenshot-at"},
          Row{{"--headless=yes"}, "--headless"}, Row{{"--colour"}, "--colour"}}) {
        ParsedOptions p = ParseOptions(row.args, kLanguages);
        SCOPED_TRACE(row.args[0]);
        EXPECT_EQ(p.action, Action::Error);
        // The message must contain the option without its value, so --headless=yes is reported as
        // --headless.
        EXPECT_NE(p.error.find(row.named), std::string::npos) << p.error;
    }
}

TEST(Options, UsageHasALinePerOptionAndTheLanguages) {
    std::string usage = AtomRoom::Usage(kLanguages);
    for (const char* option : {"--headless", "--frames N", "--size WxH", "--language CODE", "--script FILE",
                               "--demo-atoms N", "--kernel gl|cpu|auto", "--verbose", "--help", "--version"})
        EXPECT_NE(usage.find(std::string("  ") + option), std::string::npos) << option;
    // The match includes the column spacing and the line end, so changing the layout of the
    // language list breaks it.
    EXPECT_NE(usage.find("  de      German\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("  ar      Arabic\n"), std::string::npos);
    EXPECT_NE(AtomRoom::VersionText().find(AtomRoom::Version()), std::string::npos);
}

} // namespace
