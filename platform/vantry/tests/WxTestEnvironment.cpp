// Posted events need an application object: the tests of the client layer run inside a console
// one, with no display.

#include <wx/init.h>

#include <gtest/gtest.h>

namespace
{

class WxConsoleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};

::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WxConsoleEnvironment);

}  // namespace
