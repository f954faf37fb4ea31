// The program itself, started as the operator starts it: the error paths end with a clear
// message and no crash, and a normal start shows the window until asked to end.

#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include "InstanceLock.h"
#include "foreign_names.h"
#include "qvradiopel/file_path.h"
#include "special_files.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

struct ProgramRun
{
    int exitCode;
    std::string output;
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A word for the shell, whatever bytes it holds.
std::string quoted(const std::string& word)
{
    std::string result = "'";
    for (const char c : word)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// The start of a shell command that runs a program with the program's environment and the given
// extra settings (later settings win, HOME too). Nothing the window tests put into this process's
// environment reaches the program.
std::string tarnmoorEnvironment(const std::string& home, const std::string& environmentSettings)
{
    const std::string fixtures = environment("TARNMOOR_FIXTURES");
    return "env -u VANTRY_ROOT_PATH -u VANTRY_KELM_VERSION -u VANTRY_MANUAL_CLOCK -u VANTRY_SEED_FILE "
           "-u VANTRY_SCRIPT_FILE -u VANTRY_FAIL -u QVRADIOPEL_LOCAL HOME=" +
           quoted(home) + " TARNMOOR_MESSAGES=stderr VANTRY_WORKSTATION=7 VANTRY_CONFIG_PATH=" +
           quoted(fixtures + "/config") + " QVRADIOPEL_PUBLISHED=" + quoted(fixtures + "/config") + " " +
           environmentSettings;
}

// The shell command that runs the program (the build's, or the copy binary) with the given
// arguments (see tarnmoorEnvironment), at most 30 s (then it is killed).
std::string tarnmoorCommand(const std::string& home, const std::string& environmentSettings, const std::string& arguments,
                            const std::string& binary = environment("TARNMOOR_BINARY"))
{
    return tarnmoorEnvironment(home, environmentSettings) + " timeout -k 5 30 " + quoted(binary) + " " + arguments;
}

int exitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Who starts the program, and which copy of it: by default this process's user and the build's
// program.
struct ProgramUser
{
    uid_t uid = geteuid();
    gid_t gid = getegid();
    std::string runAs;     // the start of a command that runs the rest as this user
    std::string settings;  // environment settings the program needs for this user
    std::string binary = environment("TARNMOOR_BINARY");
};

// Runs the program (see tarnmoorCommand) as user, after the shell commands in shellFirst. Its
// output goes to a file in home, not a pipe: a helper process the toolkit may leave behind could
// hold a pipe open and keep the test reading for ever.
ProgramRun runTarnmoor(const std::string& home, const std::string& environmentSettings, const std::string& arguments,
                       const std::string& shellFirst = "", const ProgramUser& user = ProgramUser())
{
    const std::string output = home + "/output.txt";
    const std::string command = shellFirst + user.runAs +
                                tarnmoorCommand(home, user.settings + environmentSettings, arguments, user.binary) +
                                " </dev/null >" + quoted(output) + " 2>&1";
    ProgramRun run{-1, ""};
    const int status = std::system(command.c_str());
    if (status == -1)
        return run;
    run.exitCode = exitCodeOf(status);
    if (FILE* file = std::fopen(output.c_str(), "r"))
    {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, file))
            run.output += buffer;
        std::fclose(file);
    }
    return run;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::string freshHome()
{
    const wxString home = wxFileName::CreateTempFileName("tarnmoor-home");
    wxRemoveFile(home);
    wxFileName::Mkdir(home);
    return home.ToStdString();
}

std::string contentOf(const std::string& path)
{
    std::ostringstream content;
    content << std::ifstream(path).rdbuf();
    return content.str();
}

bool IsPng(const std::string& path)
{
    return contentOf(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

// No temporary file of a screenshot's is left anywhere below folder.
void ExpectNoTemporaryFile(const std::string& folder)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind(".tarnmoor-", 0), std::string::npos) << entry.path();
}

// A start-up that fails ends with the toolkit's failure code (255), not by a signal or the
// time limit (124).
void ExpectCleanFailure(const ProgramRun& run)
{
    EXPECT_EQ(run.exitCode, 255) << run.output;
}

// Another user than the test's, for the tests that need two (the test runs as root): nobody, who
// runs a copy of the program and its fixtures in a folder anyone may reach (the build's may lie in
// root's home), with a copy of the display's key it may read (the test's own is root's alone).
const ProgramUser& otherUser()
{
    namespace fs = std::filesystem;
    static const ProgramUser user = [] {
        ProgramUser made;
        const struct passwd* nobody = getpwnam("nobody");
        made.uid = nobody ? nobody->pw_uid : 65534;
        made.gid = nobody ? nobody->pw_gid : 65534;
        made.runAs = "setpriv --reuid=" + std::to_string(made.uid) + " --regid=" + std::to_string(made.gid) +
                     " --clear-groups ";
        const std::string folder = freshHome();
        made.binary = folder + "/Tarnmoor";
        fs::copy_file(environment("TARNMOOR_BINARY"), made.binary);
        fs::copy(environment("TARNMOOR_FIXTURES"), folder + "/fixtures", fs::copy_options::recursive);
        made.settings = "VANTRY_CONFIG_PATH=" + quoted(folder + "/fixtures/config") +
                        " QVRADIOPEL_PUBLISHED=" + quoted(folder + "/fixtures/config") + " ";
        const std::string key = environment("XAUTHORITY");
        if (!key.empty())
        {
            std::ofstream(folder + "/display-key") << std::ifstream(key).rdbuf();
            made.settings += "XAUTHORITY=" + quoted(folder + "/display-key") + " ";
        }
        if (std::system(("chmod -R a+rX " + quoted(folder)).c_str()) != 0)
            ADD_FAILURE() << "the copy for another user cannot be made readable";
        return made;
    }();
    return user;
}

// A shell command run in the background, this process its parent; killed and collected when it
// goes, whatever the test did with it.
struct BackgroundProgram
{
    explicit BackgroundProgram(const std::string& command)
    {
        char* const arguments[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                                   const_cast<char*>(command.c_str()), nullptr};
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, arguments, environ) != 0)
            pid = 0;
    }
    ~BackgroundProgram()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t pid = 0;
};

// The process that holds a lock on the file at the lock's place in home, as the system lists its
// locks, or 0 when none does. Looking takes nothing: a test that took the lock to see whether it
// is free could keep the program it waits for off.
pid_t lockHolder(const std::string& home)
{
    struct stat file;
    if (stat((home + "/Tarnmoor").c_str(), &file) != 0)
        return 0;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line))
    {
        // "1: FLOCK  ADVISORY  WRITE 4711 08:01:123456 0 EOF"; a waiting lock has "->" second.
        std::istringstream words(line);
        std::string number, kind, advisory, access, holder, where;
        words >> number >> kind >> advisory >> access >> holder >> where;
        const std::string::size_type colon = where.rfind(':');
        if (kind != "->" && colon != std::string::npos && where.substr(colon + 1) == std::to_string(file.st_ino))
            return static_cast<pid_t>(std::stol(holder));
    }
    return 0;
}

// An instance started in the background with home (directly: the program takes the shell's
// process, so that the test decides when its end is collected), after the shell commands in
// shellFirst, as user, with its output in home/first.txt. It ends by itself after 60 s at the
// latest. Once it holds the lock its process is lockHolder(home).
std::unique_ptr<BackgroundProgram> startInBackground(const std::string& home, const std::string& shellFirst = "",
                                                     const ProgramUser& user = ProgramUser())
{
    auto running = std::make_unique<BackgroundProgram>(
        shellFirst + "exec " + user.runAs + tarnmoorEnvironment(home, user.settings + " TARNMOOR_RUN_SECONDS=60") +
        " " + quoted(user.binary) + " </dev/null >" + quoted(home + "/first.txt") + " 2>&1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (running->pid > 0 && lockHolder(home) != running->pid && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return running;
}

// A second start beside a running instance ends at once with the line that says so.
void ExpectASecondInstanceEnds(const ProgramRun& second)
{
    ExpectCleanFailure(second);
    EXPECT_NE(second.output.find("TarnmoorApp >>>>>> another instance is already running; this one ends\n"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("Tarnmoor - Error"), std::string::npos) << second.output;
}

struct ErrorCase
{
    const char* name;
    const char* environment;
    const char* arguments;
    const char* message;
};

class StartupErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(StartupErrors, EndWithAClearMessageAndNoCrash)
{
    const ProgramRun run = runTarnmoor(freshHome(), GetParam().environment, GetParam().arguments);
    ExpectCleanFailure(run);
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupErrors,
    ::testing::Values(
        ErrorCase{"NoClient", "VANTRY_FAIL=init", "",
                  "Tarnmoor - Error: Failed to initialise Vantry client library."},
        ErrorCase{"ConnectRefused", "VANTRY_FAIL=connect", "",
                  "Tarnmoor - Error: Failed to connect to Vantry as client. Check Vantry is running with client "
                  "mode enabled"},
        ErrorCase{"DeviceZero", "", "-d 0", "Invalid qvRadioPEL device Id 0"},
        ErrorCase{"DeviceNegative", "", "--device=-3", "Invalid qvRadioPEL device Id -3"},
        ErrorCase{"DeviceNotANumber", "", "-d x", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

// A seed or script file that names no readable file: the program says so on stderr, naming it,
// and runs on as usual; nothing waits on a pipe nobody writes, reads a device for ever or shows a
// box that keeps a timed run from ending.
TEST(Startup, SimulationFilesThatCannotBeReadAreNamedAndTheRunGoesOn)
{
    const std::string home = freshHome();
    const std::string fifo = home + "/seed-fifo.txt";
    ASSERT_TRUE(qvradiopel_testing::MakeFifo(fifo));
    const struct
    {
        std::string variable;
        std::string path;
        const char* reason;
    } cases[] = {
        {"VANTRY_SEED_FILE", fifo, "not a regular file"},
        {"VANTRY_SEED_FILE", home + "/missing.txt", "No such file or directory"},
        {"VANTRY_SCRIPT_FILE", home, "not a regular file"},
        {"VANTRY_SCRIPT_FILE", "/dev/zero", "not a regular file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.variable + "=" + c.path);
        const ProgramRun run = runTarnmoor(freshHome(), "TARNMOOR_RUN_SECONDS=1 " + c.variable + "=" + c.path, "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("VantryClient >>>>>> cannot read \"" + c.path + "\": " + c.reason + "\n"),
                  std::string::npos)
            << run.output;
    }
}

// A person's folders with accents, Japanese or a byte that is no UTF-8, under LANG=C as under
// LANG=C.UTF-8: the home folder (the single-instance lock), the model and configuration folders,
// the seed file and the screenshot are all found where they were named, and a message names a
// file readably.
TEST(Startup, FoldersOfAnyNameAreFoundInEveryLocale)
{
    namespace fs = std::filesystem;
    const fs::path fixtures = environment("TARNMOOR_FIXTURES");
    for (const std::string& locale : qvradiopel_testing::StartLocales())
    {
        for (const std::string& name : qvradiopel_testing::ForeignFolderNames())
        {
            SCOPED_TRACE(locale + ": " + name);
            const fs::path home = fs::path(freshHome()) / name;
            fs::create_directories(home / "site");
            fs::copy(fixtures, home / "site", fs::copy_options::recursive);
            const fs::path seed = home / "seed.txt";
            std::FILE* file = std::fopen(seed.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fputs("bogus\n", file);
            std::fclose(file);
            const fs::path screenshot = home / "started.png";
            const std::string settings = "LC_ALL=" + locale +
                                         " VANTRY_CONFIG_PATH=" + quoted((home / "site/config").string()) +
                                         " QVRADIOPEL_PUBLISHED=" + quoted((home / "site/config").string()) +
                                         " VANTRY_SEED_FILE=" + quoted(seed.string()) +
                                         " TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(screenshot.string());

            const ProgramRun run = runTarnmoor(home.string(), settings, "");
            EXPECT_EQ(run.exitCode, 0) << run.output;
            const auto shown = [](const fs::path& path) { return qvradiopel::ShownBytes(path.string()).utf8_string(); };
            for (const std::string& line :
                 {"VantryClient >>>>>> " + shown(seed) + ":1: line not understood and ignored: bogus\n",
                  "TarnmoorApp >>>>>> screenshot saved to " + shown(screenshot) + "\n"})
                EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
            EXPECT_EQ(run.output.find("cannot read"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("no workstation name"), std::string::npos) << run.output;
            EXPECT_TRUE(fs::is_regular_file(screenshot));

            InstanceLock first;
            wxString reason;
            ASSERT_EQ(first.Take("Tarnmoor", qvradiopel::PathFromBytes(home.string()), reason), InstanceLock::HELD)
                << reason;
            const ProgramRun second = runTarnmoor(home.string(), settings, "");
            ExpectCleanFailure(second);
            EXPECT_NE(second.output.find("another instance is already running"), std::string::npos) << second.output;
        }
    }
}

// The workstation-name line carries the window's name once.
TEST(Startup, AMissingWorkstationFileIsNamedOnce)
{
    const std::string home = freshHome();
    const ProgramRun run =
        runTarnmoor(home, "TARNMOOR_RUN_SECONDS=1 VANTRY_CONFIG_PATH=" + quoted(home + "/config"), "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("TarnmoorFrame >>>>>> no workstation name: cannot read " + home +
                              "/config/../workstations.xml: No such file or directory\n"),
              std::string::npos)
        << run.output;
}

// A home folder that cannot hold the single-instance lock is said once, naming it, and the
// program runs without the lock and ends by itself; the toolkit's own box about it never opens.
TEST(Startup, AHomeThatCannotHoldTheLockIsNamedOnceAndTheRunGoesOn)
{
    const std::string scratch = freshHome();
    const std::string file = scratch + "/a-file";
    std::ofstream(file) << "not a folder\n";
    const struct
    {
        std::string home;
        std::string reason;
    } cases[] = {
        {scratch + "/missing", "No such file or directory"},
        {file, "not a folder"},
        {"/" + std::string(5000, 'h'), "File name too long"},
        {"/proc", "No such file or directory"},
        {"", "no folder given"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("HOME=" + c.home.substr(0, 80));
        const std::string output = freshHome();
        const std::string screenshot = output + "/started.png";
        const ProgramRun run = runTarnmoor(
            output, "HOME=" + quoted(c.home) + " TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(screenshot), "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string said =
            "TarnmoorApp >>>>>> no single-instance lock in the home folder \"" + c.home + "\" (" + c.reason + ")";
        EXPECT_EQ(occurrences(run.output, said), 1u) << run.output;
        EXPECT_EQ(occurrences(run.output, "this instance runs without it\n"), 1u) << run.output;
        EXPECT_EQ(run.output.find("Tarnmoor - Error"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("TarnmoorApp >>>>>> screenshot saved to " + screenshot + "\n"), std::string::npos)
            << run.output;
    }
}

// A screenshot path that takes no file, or a write that fails on the way, is one line naming the
// path and the reason; the timed run ends as usual, and a file that was there keeps its content.
TEST(Startup, AScreenshotThatCannotBeWrittenIsNamedWithItsReasonAndTheRunEnds)
{
    const std::string folder = freshHome();
    const std::string fifo = folder + "/fifo.png";
    ASSERT_TRUE(qvradiopel_testing::MakeFifo(fifo));
    const std::string kept = folder + "/kept.png";
    std::ofstream(kept) << "old picture\n";
    const struct
    {
        std::string path;
        std::string reason;
        std::string shellFirst;
    } cases[] = {
        {folder + "/missing/started.png", "No such file or directory", ""},
        {folder, "a folder, not a regular file", ""},
        {fifo, "a pipe, not a regular file", ""},
        {"/dev/full", "a device, not a regular file", ""},
        {"/proc/started.png", "", ""},
        // Far below the picture's size, far above the program's own lines.
        {kept, "File too large", "ulimit -f 20; "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shellFirst + c.path);
        const ProgramRun run = runTarnmoor(freshHome(), "TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(c.path),
                                           "", c.shellFirst);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(occurrences(run.output, "TarnmoorApp >>>>>> cannot save " + c.path + ": " + c.reason), 1u)
            << run.output;
        EXPECT_EQ(run.output.find("screenshot saved"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Tarnmoor - Error"), std::string::npos) << run.output;
    }
    EXPECT_EQ(contentOf(kept), "old picture\n");
    ExpectNoTemporaryFile(folder);
}

// A screenshot path that is a link is written through it: the file at the end of the chain, or
// the path a link to nothing names, gets the picture, and every link stays a link naming what it
// named.
TEST(Startup, AScreenshotThroughALinkLandsInTheFileItNames)
{
    namespace fs = std::filesystem;
    const fs::path folder = freshHome();
    fs::create_directory(folder / "pictures");
    const fs::path old = folder / "pictures/old.png";
    std::ofstream(old) << "old picture\n";
    fs::create_symlink("pictures/old.png", folder / "hop.png");
    fs::create_symlink(folder / "hop.png", folder / "chain.png");
    fs::create_symlink("../new.png", folder / "pictures/nothing.png");
    const struct
    {
        fs::path link;
        fs::path named;
    } cases[] = {
        {folder / "chain.png", old},
        {folder / "pictures/nothing.png", folder / "new.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.link.string());
        const fs::path linked = fs::read_symlink(c.link);
        const ProgramRun run =
            runTarnmoor(freshHome(), "TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(c.link.string()), "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("TarnmoorApp >>>>>> screenshot saved to " + c.link.string() + "\n"),
                  std::string::npos)
            << run.output;
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), linked);
        EXPECT_TRUE(IsPng(c.named.string()));
        EXPECT_GT(fs::file_size(c.named), std::string("old picture\n").size());
    }
    EXPECT_EQ(fs::read_symlink(folder / "hop.png"), "pictures/old.png");
    ExpectNoTemporaryFile(folder);
}

// A file that the program's user may not write is not replaced, though the folder would let the
// rename through: it is refused with the system's reason and keeps its content, mode and owner.
// Root may write any file, so as root the program runs as another user (otherUser), in a folder
// anyone may write. Root's own run then writes a read-only file, as the system lets it, and a file
// of another user's in that user's folder, and each keeps its mode, owner and group.
TEST(Startup, AScreenshotOverAFileItsUserMayNotWriteIsRefusedAndKept)
{
    const bool root = geteuid() == 0;
    const std::string folder = freshHome();
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const ProgramUser user = root ? otherUser() : ProgramUser();
    std::vector<mode_t> modes = {0444, 0000};
    if (root)
        modes.push_back(0644);
    for (const mode_t mode : modes)
    {
        const std::string target = folder + "/kept-" + std::to_string(mode) + ".png";
        SCOPED_TRACE(target);
        std::ofstream(target) << "old picture\n";
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        struct stat before;
        ASSERT_EQ(stat(target.c_str(), &before), 0);

        const ProgramRun run =
            runTarnmoor(folder, "TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(target), "", "", user);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(occurrences(run.output, "TarnmoorApp >>>>>> cannot save " + target + ": Permission denied\n"), 1u)
            << run.output;
        EXPECT_EQ(run.output.find("screenshot saved"), std::string::npos) << run.output;
        struct stat after;
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        EXPECT_TRUE(contentOf(target) == "old picture\n") << "the old content is gone";
    }
    ExpectNoTemporaryFile(folder);

    if (!root)
        return;
    const std::string usersFolder = freshHome();
    ASSERT_EQ(chown(usersFolder.c_str(), otherUser().uid, otherUser().gid), 0);
    const struct
    {
        std::string target;
        mode_t mode;
        uid_t owner;
        gid_t group;
    } written[] = {
        {folder + "/read-only.png", 0444, 0, 0},
        {usersFolder + "/users.png", 0644, otherUser().uid, otherUser().gid},
    };
    for (const auto& w : written)
    {
        SCOPED_TRACE(w.target);
        std::ofstream(w.target) << "old picture\n";
        ASSERT_EQ(chmod(w.target.c_str(), w.mode), 0);
        ASSERT_EQ(chown(w.target.c_str(), w.owner, w.group), 0);
        const ProgramRun run =
            runTarnmoor(freshHome(), "TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(w.target), "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("TarnmoorApp >>>>>> screenshot saved to " + w.target + "\n"), std::string::npos)
            << run.output;
        EXPECT_TRUE(IsPng(w.target));
        struct stat after;
        ASSERT_EQ(stat(w.target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, w.mode);
        EXPECT_EQ(after.st_uid, w.owner);
        EXPECT_EQ(after.st_gid, w.group);
    }
    ExpectNoTemporaryFile(usersFolder);
}

// Only a running instance keeps the program off: a lock file left behind that names a live process
// of another program, as the older build wrote it (the number and a zero byte, for its user only),
// counts for nothing.
TEST(Startup, ALeftOverLockFileNamingAnotherLiveProcessDoesNotKeepTheProgramOff)
{
    for (const pid_t alive : {getpid(), pid_t(1)})
    {
        SCOPED_TRACE(alive);
        const std::string home = freshHome();
        const std::string lockFile = home + "/Tarnmoor";
        std::ofstream(lockFile) << std::to_string(alive) << '\0';
        ASSERT_EQ(chmod(lockFile.c_str(), 0600), 0);
        const std::string screenshot = home + "/started.png";
        const ProgramRun run =
            runTarnmoor(home, "TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(screenshot), "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("TarnmoorApp >>>>>> screenshot saved to " + screenshot + "\n"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("another instance"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("no single-instance lock"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(lockFile)) << "a lock file is left after a normal end";
    }
}

// A second instance started beside a running one ends at once, without a window, and the first
// runs on. Killed outright, the first holds nothing any more, even while its process is not yet
// collected (its number still alive to the system): the next start goes through.
TEST(Startup, ASecondInstanceEndsWhileTheFirstRunsAndNotAfterTheFirstIsKilled)
{
    const std::string home = freshHome();
    const std::unique_ptr<BackgroundProgram> running = startInBackground(home);
    const pid_t first = running->pid;
    ASSERT_GT(first, 0);
    ASSERT_EQ(lockHolder(home), first) << contentOf(home + "/first.txt");
    EXPECT_EQ(contentOf(home + "/Tarnmoor"), std::to_string(first) + "\n");

    ExpectASecondInstanceEnds(runTarnmoor(home, "", ""));
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << contentOf(home + "/first.txt");

    ASSERT_EQ(kill(first, SIGKILL), 0);
    siginfo_t ended = {};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(first), &ended, WEXITED | WNOWAIT), 0);
    const std::string screenshot = home + "/started.png";
    const ProgramRun next = runTarnmoor(home, "TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(screenshot), "");
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("TarnmoorApp >>>>>> screenshot saved to " + screenshot + "\n"), std::string::npos)
        << next.output;
}

// Whatever lies at the lock's place that is not a lock file of the program's (a note of the user's
// with a second name elsewhere, a copy of the program itself) is locked as it is and never
// changed, cut or removed: the program starts beside it, and a second instance still ends beside
// a running one, also when the running one was started from that very copy.
TEST(Startup, AFileAtTheLocksPlaceIsKeptAndASecondInstanceStillEnds)
{
    namespace fs = std::filesystem;
    const struct
    {
        const char* name;
        fs::perms mode;
        bool startedFromIt;  // the first instance is the file at the lock's place
    } cases[] = {
        {"a note", fs::perms(0640), false},
        {"a copy of the program", fs::perms(0755), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string home = freshHome();
        const std::string file = home + "/Tarnmoor";
        ProgramUser fromTheFile;
        fromTheFile.binary = file;
        if (c.startedFromIt)
            fs::copy_file(environment("TARNMOOR_BINARY"), file);
        else
        {
            std::ofstream(file) << "my notes, not a lock\n";
            fs::create_hard_link(file, home + "/notes.txt");
        }
        fs::permissions(file, c.mode);
        const std::string content = contentOf(file);
        struct stat before;
        ASSERT_EQ(stat(file.c_str(), &before), 0);
        const auto expectKept = [&] {
            struct stat after;
            ASSERT_EQ(stat(file.c_str(), &after), 0) << "the file is gone";
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            EXPECT_TRUE(contentOf(file) == content) << "the file was changed";
        };

        const std::string screenshot = home + "/started.png";
        const ProgramRun alone = runTarnmoor(home, "TARNMOOR_RUN_SECONDS=1 TARNMOOR_SCREENSHOT=" + quoted(screenshot), "");
        EXPECT_EQ(alone.exitCode, 0) << alone.output;
        EXPECT_NE(alone.output.find("TarnmoorApp >>>>>> screenshot saved to " + screenshot + "\n"), std::string::npos)
            << alone.output;
        EXPECT_EQ(alone.output.find("single-instance lock"), std::string::npos) << alone.output;
        expectKept();

        const std::unique_ptr<BackgroundProgram> running =
            startInBackground(home, "", c.startedFromIt ? fromTheFile : ProgramUser());
        ASSERT_GT(running->pid, 0);
        ASSERT_EQ(lockHolder(home), running->pid) << contentOf(home + "/first.txt");
        ExpectASecondInstanceEnds(runTarnmoor(home, "", ""));
        EXPECT_EQ(waitpid(running->pid, nullptr, WNOHANG), 0) << contentOf(home + "/first.txt");
        expectKept();
    }
}

// A run of another user with this user's home folder (a root shell that keeps the user's
// environment), whether it ends normally or is killed, and whatever its file mask, leaves nothing
// that turns this user's check off: afterwards a second instance of the user's still ends beside
// the first. Needs root, to be two users.
TEST(Startup, AnotherUsersRunWithThisHomeLeavesTheCheckWorking)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "two users take root";
    const ProgramUser& user = otherUser();
    for (const bool killed : {false, true})
    {
        SCOPED_TRACE(killed ? "root's run killed" : "root's run ended normally");
        const std::string home = freshHome();
        ASSERT_EQ(chown(home.c_str(), user.uid, user.gid), 0);
        if (killed)
        {
            const std::unique_ptr<BackgroundProgram> roots = startInBackground(home, "umask 077; ");
            ASSERT_EQ(lockHolder(home), roots->pid) << contentOf(home + "/first.txt");
        }
        else
        {
            const ProgramRun roots = runTarnmoor(home, "TARNMOOR_RUN_SECONDS=1", "", "umask 077; ");
            EXPECT_EQ(roots.exitCode, 0) << roots.output;
            EXPECT_FALSE(std::filesystem::exists(home + "/Tarnmoor")) << "a lock file is left after a normal end";
        }

        const std::unique_ptr<BackgroundProgram> first =
            startInBackground(home, "", user);
        ASSERT_GT(first->pid, 0);
        ASSERT_EQ(lockHolder(home), first->pid) << contentOf(home + "/first.txt");
        ExpectASecondInstanceEnds(
            runTarnmoor(home, "TARNMOOR_RUN_SECONDS=5", "", "", user));
        EXPECT_EQ(waitpid(first->pid, nullptr, WNOHANG), 0) << contentOf(home + "/first.txt");
    }
}

TEST(Startup, NormalStartRunsUntilAskedToEnd)
{
    const std::string screenshot = environment("TARNMOOR_ARTEFACTS") + "/tarnmoor-started.png";
    if (wxFileName::FileExists(screenshot))
    {
        ASSERT_TRUE(wxRemoveFile(screenshot));
    }
    const ProgramRun run = runTarnmoor(freshHome(), "TARNMOOR_RUN_SECONDS=2 TARNMOOR_SCREENSHOT=" + screenshot, "-a -d 28");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(wxFileName::FileExists(screenshot)) << run.output;
}

}  // namespace
