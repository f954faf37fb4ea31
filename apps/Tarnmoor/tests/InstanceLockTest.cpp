// The single-instance lock when starts and ends of instances cross each other.

#include <gtest/gtest.h>

#include "InstanceLock.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// What the racing processes tell each other, in memory they share.
struct Tally
{
    std::atomic<int> holding{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> held{0};
    std::atomic<int> refused{0};
};

// Processes take the lock, hold it a moment and give it up (an end removes the lock file) as fast
// as they can, so that a start often opens the file just before the holder removes it and locks
// it just after: such a start holds a file the path no longer names, and must try again rather
// than run beside the instance that made the next file.
TEST(InstanceLock, NeverHeldByTwoWhileStartsAndEndsCross)
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("instance-lock-" + std::to_string(getpid()))).string();
    std::filesystem::create_directory(folder);
    void* shared = mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Tally* tally = new (shared) Tally;

    constexpr int processes = 6;
    constexpr int startsEach = 3000;
    std::vector<pid_t> started;
    for (int p = 0; p < processes; ++p)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            for (int start = 0; start < startsEach; ++start)
            {
                InstanceLock lock;
                wxString reason;
                const InstanceLock::Outcome outcome = lock.Take("Tarnmoor", folder, reason);
                if (outcome == InstanceLock::NOT_HELD)
                    ++tally->refused;
                if (outcome != InstanceLock::HELD)
                    continue;
                if (++tally->holding != 1)
                    ++tally->overlaps;
                ++tally->held;
                usleep(static_cast<useconds_t>(start % 5) * 50);
                --tally->holding;
            }
            _exit(0);
        }
        ASSERT_GT(child, 0);
        started.push_back(child);
    }
    for (const pid_t child : started)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(tally->overlaps.load(), 0);
    EXPECT_EQ(tally->refused.load(), 0);
    EXPECT_GT(tally->held.load(), processes);
    EXPECT_FALSE(std::filesystem::exists(folder + "/Tarnmoor")) << "the last end left its lock file";
    munmap(shared, sizeof(Tally));
    std::filesystem::remove_all(folder);
}

}  // namespace
