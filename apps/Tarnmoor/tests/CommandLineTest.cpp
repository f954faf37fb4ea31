/*
 * Checks command lines in two stages: the toolkit's parser, set up by Describe, takes the
 * arguments first, then Read checks their values and fills the options. Each table row says at
 * which stage its arguments fail, if they do. Only a row that passes both has its options
 * compared.
 */
#include "TarnmoorCommandLine.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace
{

struct CommandLineCase
{
    const char* name;
    std::vector<const char*> arguments;
    bool parses;  // by the toolkit's parser
    bool accepted;
    // This field and the two below are compared only when accepted is true; in other rows they are
    // fillers.
    bool accessibility;
    bool resized;
    long device;
};

// Names the case in test output.
std::ostream& operator<<(std::ostream& os, const CommandLineCase& c)
{
    return os << c.name;
}

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTable, ParsesAndChecks)
{
    const CommandLineCase& c = GetParam();
    // The parser takes the first entry as the program's name, not as an argument.
    std::vector<const char*> argv{"Tarnmoor"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    wxCmdLineParser parser(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
    TarnmoorCommandLine::Describe(parser);
    // Passing false keeps the usage text from being shown; zero means the arguments parsed.
    ASSERT_EQ(parser.Parse(false) == 0, c.parses);
    if (!c.parses)
        return;
    TarnmoorOptions options;
    wxString error;
    ASSERT_EQ(TarnmoorCommandLine::Read(parser, options, error), c.accepted);
    if (!c.accepted)
    {
        EXPECT_TRUE(error.Contains("device")) << error;
        return;
    }
    EXPECT_EQ(options.accessibility, c.accessibility);
    EXPECT_EQ(options.resizedLayout, c.resized);
    EXPECT_EQ(options.device, c.device);
}

// Without -d the device is 28. "-d x" already fails in the parser, while 0 and -4 are numbers and
// fail only in Read; so does 99999999999, which needs a 64-bit long to parse.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTable,
    ::testing::Values(CommandLineCase{"Nothing", {}, true, true, false, false, 28},
                      CommandLineCase{"ShortDevice", {"-d", "5"}, true, true, false, false, 5},
                      CommandLineCase{"LongDevice", {"--device=5"}, true, true, false, false, 5},
                      CommandLineCase{"ShortSwitches", {"-a", "-b"}, true, true, true, true, 28},
                      CommandLineCase{"LongForms", {"--accessibility", "--eh", "-d", "30"}, true, true, true, true, 30},
                      CommandLineCase{"DeviceNotANumber", {"-d", "x"}, false, false, false, false, 0},
                      CommandLineCase{"NoHelpSwitch", {"-h"}, false, false, false, false, 0},
                      CommandLineCase{"NoParameters", {"extra"}, false, false, false, false, 0},
                      CommandLineCase{"DeviceZero", {"-d", "0"}, true, false, false, false, 0},
                      CommandLineCase{"DeviceNegative", {"-d", "-4"}, true, false, false, false, 0},
                      CommandLineCase{"DeviceTooLarge", {"-d", "99999999999"}, true, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
