// The model and TX-chain files as the program is given them: a path that names no regular file,
// or one far larger than any model, is refused at once with a line naming it, and the model stays
// as it was; a pipe nobody writes is never waited on.
#include "qvradiopellib.h"

#include "kelm_temporary_site.h"
#include "special_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UnreadableFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(paths_.Made()); }

    const kelm_temporary_site::TemporaryFolder folder_{"qvradiopel_files"};
    const qvradiopel_testing::UnreadablePaths paths_{folder_.string()};
};

TEST_F(UnreadableFiles, ModelFileIsRefusedWithItsNameAndTheModelKept)
{
    Configuration config;
    ASSERT_TRUE(config.LoadFromText("<radiopel><networks><network id=\"1\" name=\"North\"/></networks></radiopel>"));
    for (const auto& c : paths_.Cases()) {
        SCOPED_TRACE(c.path);
        const qvradiopel_testing::FifoWatchdog watchdog(paths_.Fifo());
        EXPECT_FALSE(config.LoadFromFile(c.path));
        EXPECT_FALSE(watchdog.Fired()) << "the load waited for a writer";
        ASSERT_EQ(config.GetLoadMessages().size(), 1u);
        EXPECT_EQ(config.GetLoadMessages()[0].ToStdString(),
                  "qvradiopellib:: cannot read model file " + c.path + ": " + c.reason);
        EXPECT_NE(config.GetNetwork(1), nullptr);
    }
}

TEST_F(UnreadableFiles, TxChainFileIsRefusedWithItsNameAndTheStateKept)
{
    TxChainConfiguration txChain;
    ASSERT_TRUE(txChain.LoadFromText("<txchain><network id=\"1\"><platform number=\"1\"/></network></txchain>"));
    for (const auto& c : paths_.Cases()) {
        SCOPED_TRACE(c.path);
        const qvradiopel_testing::FifoWatchdog watchdog(paths_.Fifo());
        EXPECT_FALSE(txChain.LoadFromFile(c.path));
        EXPECT_FALSE(watchdog.Fired()) << "the load waited for a writer";
        ASSERT_EQ(txChain.GetLoadMessages().size(), 1u);
        EXPECT_EQ(txChain.GetLoadMessages()[0].ToStdString(),
                  "qvradiopellib:: cannot read TX-chain file " + c.path + ": " + c.reason);
        EXPECT_NE(txChain.FindRadioNetwork(1), nullptr);
    }
}

}  // namespace
