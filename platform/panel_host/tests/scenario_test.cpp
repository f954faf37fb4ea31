#include "scenario.h"

#include "panel_host/site.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#ifndef _WIN32
#include "kelm_flipping_link.h"

#include <sys/stat.h>
#include <unistd.h>
#endif
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace panel_host {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ScenarioTest : public ::testing::Test {
protected:
    // A scenario file beside the sample site's own, so "site .." finds the site.
    int play(const std::string& text) {
        path_ = std::filesystem::path(KELM_SOURCE_DIR "/sites/sample/scenarios") /
                ("test-" + std::to_string(::getpid()) + ".scenario");
        std::ofstream(path_) << text;
        out_.str("");
        err_.str("");
        RunOptions options;
        options.quiet = true;
        return runScenario(path_, options, out_, err_);
    }
    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ScenarioTest, TheSampleTakePasses) {
    RunOptions options;
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(KELM_SOURCE_DIR "/sites/sample/scenarios/take.scenario", options, out, err), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("take  < RC 5 3 12 ',' 0"));
    EXPECT_THAT(out.str(), HasSubstr("take/CHILD  < AS"));
}

TEST_F(ScenarioTest, TheFirstUnmetExpectationStopsTheRun) {
    const std::string head = "site ..\ncreate p kelmHostProbe components/hostProbe\nparent p instance=rtr\n";
    struct Case {
        std::string steps;
        int status;
        std::string message;
    } cases[] = {
        {"expect sent p RR 5 1 99\n", 1, ":4: expectation not met: expect sent p RR 5 1 99"},
        {"advance 10\nexpect sent p RR 5 1 16\n", 1, "p sent since the last step: nothing"},
        {"expect property p 1 TALLY text CAM\n", 1, "the property is '---'"},
        {"expect silent p\n", 1, "it sent 3 commands"},
        {"expect crosspoint 5 12 1\n", 1, "it is 4"},
        {"expect slot 28 1 Studio B\n", 1, "the slot holds 'Studio A'"},
        {"press nobody 1 TAKE\n", 2, "no component 'nobody'"},
        {"frobnicate p\n", 2, "step not understood"},
        {"instance late 1\n", 2, "must come before the first component"},
        {"'\n", 2, ":4: step not understood (a quote is not closed): '"},
        {"crosspoint 5 4294967301 1\n", 2, ":4: '4294967301' is not a whole number from -2147483648 to 2147483647"},
        {"gpi 7 3 1x\n", 2, "'1x' is not a whole number"},
        {"advance 86400001\n", 2, ":4: advance takes 0 to 86400000 milliseconds"},
        {"advance 9223372036854775807\n", 2, "advance takes 0 to 86400000 milliseconds"},
        {"advance -1\n", 2, "advance takes 0 to 86400000 milliseconds"},
        // Numbers are whole and nothing follows where nothing is taken.
        {"expect crosspoint 5x 12.9 3abc\n", 2, ":4: '5x' is not a whole number"},
        {"expect crosspoint 5 12.9 3\n", 2, "'12.9' is not a whole number"},
        {"expect slot 28 1x Studio A\n", 2, "'1x' is not a whole number"},
        {"expect gpi 7 1 0 more\n", 2, "expect gpi <device> <index> <value>"},
        {"expect driver-silent 5x\n", 2, "'5x' is not a whole number"},
        {"crosspoint 5 12 1 more\n", 2, "crosspoint <device> <dest> <source>"},
        {"create q kelmHostProbe components/hostProbe more\n", 2, "create <name> <plug-in> <folder>"},
        // A root component's name is a whole path of its own: a child's path or nothing would
        // make two live components share a path.
        {"create p/CHILD kelmHostProbe components/hostProbe\n", 2,
         ":4: the name 'p/CHILD' holds '/', which parts a child's path from its parent's"},
        {"create '' kelmHostProbe components/hostProbe\n", 2, ":4: create <name> <plug-in> <folder>: the name is empty"},
        {"root a/b screens/none.kelm_ui\n", 2, ":4: the name 'a/b' holds '/'"},
        {"root '' screens/none.kelm_ui\n", 2, ":4: root <name> <layout file>: the name is empty"},
        {"expect silent p more\n", 2, "expect silent <component>"},
        // Steps act on controls and components that are there.
        {"press p 1 TAKEE\n", 2, ":4: no control 'TAKEE' on panel 1 of 'p'"},
        {"click p 2 TAKE\n", 2, "no control 'TAKE' on panel 2 of 'p'"},
        {"select p 1 LIST CAM 99\n", 2, "the list 'LIST' of 'p' holds no entry 'CAM 99'"},
        {"destroy p\nclick p 1 TAKE\n", 2, ":5: the component 'p' is destroyed"},
        {"destroy p\nparent p dest=1\n", 2, ":5: the component 'p' is destroyed"},
        {"destroy p\ndestroy p\n", 2, ":5: the component 'p' is destroyed"},
        // A stub only where one is asked for.
        {"create q kelmHostProbx components/hostProbe\n", 2,
         ":4: plug-in not loaded (a stub must be asked for): q: no shared object for plug-in kelmHostProbx"},
        {"plugin x libnothing.so\n", 2, ":4: no shared object"},
        // A plug-in's name is what create names it by: one that create would take for a file
        // would load another file than the one registered.
        {"plugin a/b " KELM_HOST_PROBE_PATH "\n", 2,
         ":4: plugin <name> <shared object>: the name 'a/b' holds '/', which makes it a file's path"},
        {"plugin probe.so " KELM_HOST_PROBE_PATH "\n", 2, ":4: plugin <name> <shared object>: the name 'probe.so' ends as"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play(head + c.steps + "expect sent p never reached\n"), c.status) << c.steps;
        EXPECT_THAT(err_.str(), HasSubstr(c.message)) << c.steps;
    }
}

TEST_F(ScenarioTest, APollOutsideTheRegistrationsIsAnsweredWithNothingAndIsNoFault) {
    EXPECT_EQ(play("site ..\n"
                   "create p kelmHostProbe components/hostProbe\n"
                   "parent p peek=28,1\n"
                   "expect sent p IP 28 1 1\n"
                   "parent p return=slotRevertives\n"
                   "expect answer slotRevertives=0\n"
                   "parent p slots=28,1\n"
                   "parent p peek=28,1\n"
                   "parent p return=slotRevertives\n"
                   "expect answer slotRevertives=2\n"
                   "expect no-violations\n"),
              0)
        << err_.str();
    RunOptions options;
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(path_, options, out, err), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("poll outside its registrations, not answered there: IP 28 1 1"));
}

// A site of its own in a temporary folder, with the scenario inside it.
class ScenarioSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/panel_host_scenario_XXXXXX";
        folder_ = mkdtemp(pattern);
        std::filesystem::create_directories(folder_ / "panels" / "screens");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void write(const std::string& file, const std::string& text) {
        std::ofstream(folder_ / file, std::ios::binary) << text;
    }
    int play(const std::string& text) {
        write("test.scenario", text);
        out_.str("");
        err_.str("");
        RunOptions options;
        return runScenario(folder_ / "test.scenario", options, out_, err_);
    }

    std::filesystem::path folder_;
    std::ostringstream out_;  // the transcript
    std::ostringstream err_;
};

TEST_F(ScenarioSiteTest, BadSiteDataAndLayoutsStopTheRunNamingFileAndLine) {
    write("site.txt", "instance rtr 5\ninstance big 4294967301\ncrosspoint 5\n");
    EXPECT_EQ(play("site .\nroot r screens/none.kelm_ui\n"), 2);
    // The file and line named; the folder as the platform writes it (Windows: drive and backslashes).
    const std::string site = folder_.filename().string() + (folder_.preferred_separator == '/' ? "/" : "\\") + "site.txt";
    EXPECT_THAT(err_.str(), HasSubstr(site + ":2: '4294967301' is not a whole number"));
    EXPECT_THAT(err_.str(), HasSubstr(site + ":3: crosspoint <device> <dest> <source>"));
    EXPECT_THAT(err_.str(), ::testing::ContainsRegex("test\\.scenario:1: the site .*" + folder_.filename().string() +
                                                     ".*has errors"));

    // "site" with no folder names no folder, not the scenario's own.
    write("site.txt", "");
    EXPECT_EQ(play("site\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("test.scenario:1: site <folder>: no folder given"));

    write("panels/screens/odd.kelm_ui", "label TALLY\nlabel L shiny\n");
    EXPECT_EQ(play("site .\nroot r screens/odd.kelm_ui\nexpect silent r\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("test.scenario:2: layout error: screens/odd.kelm_ui:2: unknown flag 'shiny'"));

    std::ostringstream out;
    EXPECT_EQ(runScenario(folder_, RunOptions(), out, err_), 2) << "a folder is no scenario of no steps";

    write("panels/screens/kinds.kelm_ui", "label TALLY\nbuton TAKE\n");
    EXPECT_EQ(play("site .\nroot r screens/kinds.kelm_ui\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("test.scenario:2: layout error: screens/kinds.kelm_ui:2: unknown control kind 'buton'"));
}

TEST_F(ScenarioSiteTest, SiteFilesSayEachThingOnceAndNameFoldersThatAreThere) {
    write("site.txt", "crosspoint 5 1 1\ninstance rtr 5\ncrosspoint 5 1 2\n# comment\ninstance rtr 5 0\n"
                      "name 5 0 1 A\nname 5 0 2 A\nname 5 0 1 A\ngpi 7 1 0\ngpi 7 1 0\ninstance gpi 7 0 9\n");
    write("site.ini", "; the site\n[site]\npanels = nowhere\nworkstation = 3x\nplugin = x\nworkstation = 4\n"
                      "system = absent\nnot a setting\n[sight]\nkey = value\n[environment]\nA = 1\n");
    EXPECT_EQ(play("site .\ncreate p kelmHostProbe components/hostProbe\n"), 2);
    // The folder as the platform writes it (Windows: drive and backslashes).
    const std::string folder = folder_.filename().string() + (folder_.preferred_separator == '/' ? "/" : "\\");
    const std::string ini = folder + "site.ini", txt = folder + "site.txt";
    for (const std::string& error : {
             txt + ":3: set already on line 1: crosspoint 5 1 2",
             txt + ":5: set already on line 2: instance rtr 5 0",
             txt + ":8: set already on line 6: name 5 0 1 A",
             txt + ":10: set already on line 9: gpi 7 1 0",
             txt + ":11: instance <name> <device> [<offset>]: instance gpi 7 0 9",
             ini + ":3: panels: no folder ",
             folder + "nowhere",
             ini + ":4: workstation: '3x' is not a whole number from 0 to 2147483647",
             ini + ":5: the keys of [site]: panels, plugins, system, workstation: plugin = x",
             ini + ":6: 'workstation' is set already on line 4: workstation = 4",
             ini + ":7: system: no folder ",
             folder + "absent",
             ini + ":8: not a section nor a key=value line: not a setting",
             ini + ":9: sections: [site], [environment]: [sight]",
         })
        EXPECT_THAT(err_.str(), HasSubstr(error));
    EXPECT_THAT(err_.str(), Not(HasSubstr(":7: set already"))) << "a name of another entry is no repeat";
    EXPECT_THAT(err_.str(), Not(HasSubstr(":10: key = value"))) << "a key of an unknown section is not reported again";
}

// Every file the simulator reads is split into lines the same way, whichever line end it was written with.
TEST_F(ScenarioSiteTest, LinesEndInLineFeedCarriageReturnOrBoth) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        write("site.txt", "instance rtr 5" + end + "crosspoint 5 1 1" + end + "crosspoint 5 1 2" + end);
        write("site.ini", "[site]" + end + "workstation = 3x" + end);
        EXPECT_EQ(play("site ." + end + "advance 0" + end), 2);
        EXPECT_THAT(err_.str(), HasSubstr("site.txt:3: set already on line 2: crosspoint 5 1 2"));
        EXPECT_THAT(err_.str(), HasSubstr("site.ini:2: workstation: '3x' is not a whole number"));

        write("site.txt", "crosspoint 5 1 1" + end);
        write("site.ini", "");
        write("panels/screens/odd.kelm_ui", "label TALLY" + end + "label L shiny" + end);
        EXPECT_EQ(play("site ." + end + "root r screens/odd.kelm_ui" + end), 2);
        EXPECT_THAT(err_.str(), HasSubstr("test.scenario:2: layout error: screens/odd.kelm_ui:2: unknown flag 'shiny'"));
        EXPECT_EQ(play("site ." + end + "advance 0" + end + "expect crosspoint 5 1 9" + end), 1);
        EXPECT_THAT(err_.str(), HasSubstr("test.scenario:3: expectation not met: expect crosspoint 5 1 9"));
    }
}

// A site names what it is in site.ini or site.txt, and the plug-in folders a run is given are there:
// an empty or misspelt one would quietly test nothing.
TEST_F(ScenarioSiteTest, AnEmptySiteAndAMissingPluginFolderAreRefused) {
    EXPECT_EQ(play("site .\nadvance 0\n"), 2);
    // The folder as the platform writes it (Windows: drive and backslashes).
    EXPECT_THAT(err_.str(), HasSubstr(folder_.filename().string() + ": neither site.ini nor site.txt"));

    write("site.txt", "");
    for (const std::string plugins : {"nowhere", "site.txt"}) {
        RunOptions options;
        options.quiet = true;
        options.pluginDirs.push_back(folder_ / plugins);
        std::ostringstream out;
        err_.str("");
        EXPECT_EQ(runScenario(folder_ / "test.scenario", options, out, err_), 2) << plugins;
        EXPECT_THAT(err_.str(), HasSubstr("--plugins ")) << plugins;
        EXPECT_THAT(err_.str(), HasSubstr((folder_.filename() / plugins).string() + ": no folder")) << plugins;
    }
}

#ifndef _WIN32
// A link that leads nowhere or round in a loop cannot be read: it is no file that is not there.
TEST_F(ScenarioSiteTest, ALinkThatCannotBeResolvedIsRefusedNotReadAsAbsent) {
    const auto loop = [this](const std::string& name) {
        std::filesystem::create_symlink(name, folder_ / name);
        return (folder_ / name).string();
    };
    write("site.txt", "instance rtr 5\n");
    const std::string ini = loop("site.ini");
    EXPECT_EQ(play("site .\nadvance 0\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr(ini + ": cannot be resolved ("));
    std::filesystem::remove(folder_ / "site.ini");
    std::filesystem::remove(folder_ / "site.txt");
    const std::string txt = loop("site.txt");
    EXPECT_EQ(play("site .\nadvance 0\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr(txt + ": cannot be resolved ("));

    const std::string site = loop("looped");
    EXPECT_EQ(play("site looped\nadvance 0\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("no site folder " + site + " (cannot be resolved: "));
}
#endif

#ifndef _WIN32
// A relative folder of site.ini is resolved against the site; where that fails on the way the
// run stops naming the line, as for a folder that is not there.
TEST_F(ScenarioSiteTest, ASiteIniFolderThatCannotBeResolvedIsRefusedNamingItsLine) {
    write("site.txt", "");
    std::filesystem::create_symlink("looped", folder_ / "looped");
    std::vector<std::string> unresolvable{std::string(300, 'n') + "/plugins", "looped/plugins"};
    // Permissions do not stop root: a folder it may not enter is tried only where they do.
    const bool permissionsHold = geteuid() != 0;
    if (permissionsHold) {
        std::filesystem::create_directories(folder_ / "locked" / "plugins");
        std::filesystem::permissions(folder_ / "locked", std::filesystem::perms::none);
        unresolvable.push_back("locked/plugins");
    }
    for (const std::string& named : unresolvable)
        for (const std::string key : {"panels", "plugins"}) {
            write("site.ini", "[site]\n" + key + " = " + named + "\n");
            EXPECT_EQ(play("site .\nadvance 0\n"), 2) << key << " = " << named;
            EXPECT_THAT(err_.str(), HasSubstr("site.ini:2: " + key + ": " + folder_.string() + "/" + named.substr(0, 8)))
                << key << " = " << named;
            EXPECT_THAT(err_.str(), HasSubstr(" cannot be resolved (")) << key << " = " << named;
        }
    if (permissionsHold) std::filesystem::permissions(folder_ / "locked", std::filesystem::perms::owner_all);
}
#endif

// A component receives its texts as C strings: a line holding a NUL byte would be cut there, so
// every reader refuses it, naming the file and line.
TEST_F(ScenarioSiteTest, ALineHoldingANulByteIsRefusedNamingFileAndLine) {
    const std::string nul(1, '\0');
    struct Case {
        const char* file;
        std::string text;
        std::string scenario;
        std::string error;
    } cases[] = {
        {"test.scenario", "", "site .\ncreate t" + nul + "x kelmHostProbe components/hostProbe\n",
         "test.scenario:2: a NUL byte at character 9, where a component's text would end: create t\\0x kelmHostProbe"},
        {"test.scenario", "", "site .\ncreate p kelmHostProbe components/hostProbe\nparent p instance=rtr" + nul + "x\n",
         "test.scenario:3: a NUL byte at character 22"},
        {"site.ini", "[site]\npanels = panels" + nul + "junk\n", "site .\nadvance 0\n",
         "site.ini:2: a NUL byte at character 16, where a component's text would end: panels = panels\\0junk"},
        {"site.txt", "instance rt" + nul + "r 5 0\n", "site .\nadvance 0\n", "site.txt:1: a NUL byte at character 12"},
        // Not "nul.kelm_ui": Windows takes any name "nul.<extension>" for its null device.
        {"panels/screens/nulbyte.kelm_ui", "label TALLY\nlabel A" + nul + "B\n", "site .\nroot r screens/nulbyte.kelm_ui\n",
         "test.scenario:2: layout error: screens/nulbyte.kelm_ui:2: a NUL byte at character 8"},
    };
    for (const Case& c : cases) {
        write("site.ini", "");
        write("site.txt", "");
        if (!c.text.empty()) write(c.file, c.text);
        EXPECT_EQ(play(c.scenario), 2) << c.file;
        EXPECT_THAT(err_.str(), HasSubstr(c.error)) << c.file;
    }
}

// A step or line refused is quoted, but a line of junk of any length is not poured onto the terminal.
TEST_F(ScenarioSiteTest, ARefusedLineIsEchoedShortenedWithItsLength) {
    const std::string junk(1 << 20, 'z');
    write("site.txt", "instance rtr 5\n" + junk + "\n");
    EXPECT_EQ(play("site .\nadvance 0\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("site.txt:2: unknown site data: " + junk.substr(0, 200) + "... (1048576 characters in all)"));
    EXPECT_LT(err_.str().size(), 1000u);
    write("site.txt", "");
    EXPECT_EQ(play("site .\n" + junk + "\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("test.scenario:2: step not understood: " + junk.substr(0, 200) +
                                      "... (1048576 characters in all)"));
    EXPECT_LT(err_.str().size(), 1000u);
}

// Editors that write a UTF-8 byte order mark put it before the first line of every file.
TEST_F(ScenarioSiteTest, AByteOrderMarkAtTheStartOfAnyFileIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    write("site.ini", mark + "; the site\n[site]\nworkstation = 3\n");
    write("site.txt", mark + "crosspoint 5 12 1\n");
    write("panels/screens/marked.kelm_ui", mark + "label TALLY\n");
    EXPECT_EQ(play(mark + "site .\nroot r screens/marked.kelm_ui\nexpect visible r 1 TALLY\nexpect crosspoint 5 12 1\n"), 0)
        << err_.str();
    // Only at the start: inside a file it is text like any other.
    write("site.txt", "crosspoint 5 12 1\n" + mark + "crosspoint 5 12 2\n");
    EXPECT_EQ(play("site .\nadvance 0\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("site.txt:2: unknown site data"));
}

#ifndef _WIN32
// What stands in a layout's place and cannot be read is said as what it is; the panel stays
// empty, as it does for a layout that is not there.
TEST_F(ScenarioSiteTest, ALayoutThatIsNoRegularFileOrCannotBeResolvedIsNamed) {
    write("site.txt", "");
    const std::filesystem::path screens = folder_ / "panels" / "screens";
    ASSERT_EQ(mkfifo((screens / "fifo.kelm_ui").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", screens / "device.kelm_ui");
    std::filesystem::create_symlink("loop.kelm_ui", screens / "loop.kelm_ui");
    std::filesystem::create_symlink("nowhere.kelm_ui", screens / "dangling.kelm_ui");
    const struct {
        const char* name;
        const char* what;
    } cases[] = {
        {"fifo", "could not be read (not a regular file)"},
        {"device", "could not be read (not a regular file)"},
        {"loop", "cannot be resolved ("},
        {"dangling", "cannot be resolved ("},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("screens/") + c.name + ".kelm_ui";
        EXPECT_EQ(play("site .\nroot r " + file + "\nexpect panel r 1 " + file + "\n"), 0) << c.name << err_.str();
        EXPECT_THAT(out_.str(), HasSubstr("layout not read: " + (screens / c.name).string() + ".kelm_ui: " + c.what))
            << c.name;
        EXPECT_THAT(out_.str(), HasSubstr("(panel 1 stays empty)")) << c.name;
    }
    EXPECT_EQ(play("site .\nroot r screens/absent.kelm_ui\n"), 0);
    EXPECT_THAT(out_.str(), HasSubstr("layout not found: 'screens/absent.kelm_ui' (panel 1 stays empty)"));
}
#endif

#ifndef _WIN32
// A regular file whose read fails (a failing disk or share; here files of the kernel's that
// refuse the read) is said with the system's reason, and none of it is taken: the run stops for
// a site file or the scenario, the panel stays empty for a layout.
TEST_F(ScenarioSiteTest, AFileWhoseReadFailsIsNamedWithItsReasonAndNoneOfItIsTaken) {
    if (!std::filesystem::is_regular_file("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
    const struct {
        const char* target;
        const char* reason;
    } failing[] = {
        {"/proc/self/mem", "Input/output error"},    // nothing is mapped at its start
        {"/proc/self/pagemap", "Invalid argument"},  // read only in whole entries
    };
    // Each link goes before the next write: a write would go through it.
    const auto failingFile = [this](const std::filesystem::path& relative, const char* target) {
        std::filesystem::remove(folder_ / relative);
        std::filesystem::create_symlink(target, folder_ / relative);
        return (folder_ / relative).string();
    };
    for (const auto& f : failing) {
        const std::string why = std::string(": could not be read (") + f.reason + ")";
        for (const char* siteFile : {"site.ini", "site.txt"}) {
            write("site.ini", "[site]\n");
            write("site.txt", "instance rtr 5\n");
            const std::string file = failingFile(siteFile, f.target);
            EXPECT_EQ(play("site .\nadvance 0\n"), 2) << file << " -> " << f.target;
            EXPECT_THAT(err_.str(), HasSubstr(file + why)) << f.target;
            std::filesystem::remove(file);
        }
        write("site.ini", "");
        write("site.txt", "");
        const std::string layout = failingFile("panels/screens/failing.kelm_ui", f.target);
        EXPECT_EQ(play("site .\nroot r screens/failing.kelm_ui\nexpect panel r 1 screens/failing.kelm_ui\n"), 0)
            << f.target << err_.str();
        EXPECT_THAT(out_.str(), HasSubstr("layout not read: " + layout + why)) << f.target;
        EXPECT_THAT(out_.str(), HasSubstr("(panel 1 stays empty)")) << f.target;

        const std::string scenario = failingFile("failing.scenario", f.target);
        std::ostringstream out;
        err_.str("");
        EXPECT_EQ(runScenario(scenario, RunOptions(), out, err_), 2) << f.target;
        EXPECT_THAT(err_.str(), HasSubstr(scenario + why)) << f.target;
    }
}
#endif

TEST_F(ScenarioSiteTest, PluginFoldersAreAListAsThePlatformWritesOne) {
    std::filesystem::create_directories(folder_ / "a");
    std::filesystem::create_directories(folder_ / "b");
    const char separator = folder_.preferred_separator == '/' ? ':' : ';';  // a drive letter has a ':'
    write("site.txt", "");
    write("site.ini", "[site]\nplugins = " + (folder_ / "a").string() + separator + "b\n");
    EXPECT_EQ(play("site .\ncreate p kelmHostProbe components/hostProbe\n"), 0) << err_.str();
}

#ifndef _WIN32
// A pipe where a file is read would make the run wait for a writer for ever.
TEST_F(ScenarioSiteTest, APipeWhereAFileIsExpectedIsRefusedNotWaitedOn) {
    const auto pipe = [this](const std::string& name) {
        std::filesystem::remove(folder_ / name);
        ASSERT_EQ(mkfifo((folder_ / name).c_str(), 0600), 0);
    };
    write("site.txt", "");
    pipe("pipe.scenario");
    std::ostringstream out;
    EXPECT_EQ(runScenario(folder_ / "pipe.scenario", RunOptions(), out, err_), 2);
    EXPECT_THAT(err_.str(), HasSubstr("pipe.scenario: could not be read (not a regular file)"));

    pipe("libpiped.so");
    EXPECT_EQ(play("site .\ncreate p " + (folder_ / "libpiped.so").string() + " components/hostProbe\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("libpiped.so: not a regular file"));
    EXPECT_EQ(play("site .\nplugin piped libpiped.so\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("test.scenario:2: no shared object"));

    pipe("site.txt");
    pipe("site.ini");
    EXPECT_EQ(play("site .\ncreate p kelmHostProbe components/hostProbe\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("site.txt: could not be read (not a regular file)"));
    EXPECT_THAT(err_.str(), HasSubstr("site.ini: could not be read (not a regular file)"));
}

// What was opened is read, not what the path named a moment before: a file turned into a pipe
// and back (a link swapped while runs start) is read whole or refused as the pipe is, at once,
// by every reader; a read that waits on the pipe for a writer would hang the run.
TEST_F(ScenarioSiteTest, AFileTurnedIntoAPipeWhileReadIsReadOrRefusedNeverWaitedOn) {
    const std::string read = "read", refused = "refused";
    const auto siteRead = [&](const std::string& file, const std::function<bool(Site&)>& taken) {
        std::vector<std::string> errors;
        Site site = Site::load(folder_, &errors);
        if (errors.empty()) return taken(site) ? read : "read, but not taken";
        const std::string refusal = (folder_ / file).string() + ": could not be read (not a regular file)";
        return errors == std::vector<std::string>{refusal} ? refused : errors.front();
    };
    // Each read says what it met: read or refused, else what went wrong. A reader that waits on
    // the pipe meets it within a few hundred reads as a rule, a few thousand at worst.
    const struct {
        std::string file;
        std::string text;
        int reads;
        std::function<std::string()> read;
    } cases[] = {
        {"flip.scenario", "frobnicate\n", 20000,
         [&] {
             std::ostringstream out, err;
             runScenario(folder_ / "flip.scenario", RunOptions(), out, err);
             const std::string file = (folder_ / "flip.scenario").string();
             if (err.str().find(file + ":1: step not understood") != std::string::npos) return read;
             if (err.str() == file + ": could not be read (not a regular file)\n") return refused;
             return err.str();
         }},
        {"site.txt", "instance rtr 5\n", 10000,
         [&] { return siteRead("site.txt", [](Site& site) { return site.instances.count("rtr") == 1; }); }},
        {"site.ini", "[site]\nworkstation = 3\n", 10000,
         [&] { return siteRead("site.ini", [](Site& site) { return site.environment["ZD_WORKSTATION"] == "3"; }); }},
        {"panels/screens/flip.kelm_ui", "label TALLY\n", 1000,
         [&] {
             if (play("site .\nroot r screens/flip.kelm_ui\nexpect visible r 1 TALLY\n") == 0) return read;
             const std::string file = (folder_ / "panels" / "screens" / "flip.kelm_ui").string();
             const std::string refusal = "layout not read: " + file + ": could not be read (not a regular file)";
             if (out_.str().find(refusal) != std::string::npos) return refused;
             return out_.str() + err_.str();
         }},
    };
    for (const auto& c : cases) {
        write("site.ini", "[site]\n");
        write("site.txt", "");
        kelm_temporary_site::FlippingLink link(folder_ / c.file, c.text);
        std::map<std::string, int> met;
        const kelm_temporary_site::FlipRace race = link.race(c.reads, [&] { ++met[c.read()]; });
        EXPECT_FALSE(race.blocked) << c.file << ": a read waited on the pipe, after " << race.reads << " reads";
        met.erase(read);
        met.erase(refused);
        EXPECT_TRUE(met.empty()) << c.file << ": " << met.begin()->first;
    }
}
#endif

TEST_F(ScenarioTest, AScenarioOfNoStepIsRefused) {
    EXPECT_EQ(play("# only a comment\n\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr(":1: the scenario has no step"));
    EXPECT_EQ(play(""), 2);
    EXPECT_THAT(err_.str(), HasSubstr(":1: the scenario has no step"));
}

TEST_F(ScenarioTest, MatchesPatternsStubsAndDeliveryOptions) {
    EXPECT_EQ(play("site ..\n"
                   "option nested\n"
                   "stub vesklabel\n"
                   "create p kelmHostProbe components/hostProbe\n"
                   "expect sent-like p PS '1' '*default.kelm_ui'\n"
                   "parent p return=all\n"
                   "expect answer instance=\\ndest=0\\nsource=0\n"
                   "type p 1 KBD CAM 9\n"
                   "expect sent p TP 'add=CAM 9' '1' 'LIST'\n"
                   "name 5 0 1 CAMERA 1\n"
                   "expect silent p\n"
                   "press p 1 TAKE\n"
                   "expect notify p take=0\n"
                   "destroy p\n"
                   "expect no-violations\n"),
              0)
        << err_.str();
}

}  // namespace
}  // namespace panel_host
