// Paths as people's folders have them (accents, Japanese, a byte that is no UTF-8): they reach the
// file system byte for byte, whatever the locale, and a message names them readably.
#include "qvradiopel/file_path.h"
#include "qvradiopellib.h"

#include "foreign_names.h"
#include "kelm_temporary_site.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qvradiopel::PathBytes;
using qvradiopel::PathFromBytes;
using qvradiopel::ShownBytes;

TEST(FilePath, EveryPathComesBackByteForByteWhateverTheLocale)
{
    // A copy, since the shared list is const and this test adds paths of its own.
    std::vector<std::string> paths = qvradiopel_testing::ForeignFolderNames();
    // The additions aim at the edges of UTF-8: a lead byte without its continuation, a
    // continuation without a lead, a slash spelled in two bytes instead of one, an encoded
    // surrogate (U+D800) and the last code point, U+10FFFF. The two private use characters are
    // valid text, yet must not be taken for undecodable bytes on the way back.
    paths.insert(paths.end(), {
                                  "",
                                  "/srv/site/config",
                                  "cut short \xC3",
                                  "stray \x80 continuation",
                                  "overlong \xC0\xAF slash",
                                  "private use \xEF\x9E\x80 and \xF4\x80\x83\xBF",  // as the kept bytes are held
                                  "surrogate \xED\xA0\x80",
                                  "highest \xF4\x8F\xBF\xBF",
                              });
    for (const std::string& locale : qvradiopel_testing::StartLocales()) {
        const qvradiopel_testing::ScopedLocale set(locale);
        // Without this stop, a locale the machine lacks would leave the previous one in force and
        // the checks would pass without testing anything.
        ASSERT_TRUE(set.Set()) << locale;
        for (const std::string& path : paths) {
            SCOPED_TRACE(locale + ": " + path);
            EXPECT_EQ(PathBytes(PathFromBytes(path)), path);
        }
    }
}

TEST(FilePath, AMessageShowsEveryByteReadably)
{
    // Valid text stays as it is, while an undecodable byte or a control character becomes \x and
    // two hex digits. The literal with \xFF is split because a hex escape would otherwise take in
    // the d that follows.
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"/home/josé/données/seed.txt", "/home/josé/données/seed.txt"},
        {"/srv/スタジオ 7", "/srv/スタジオ 7"},
        {"/srv/r\xFF" "dio", "/srv/r\\xFFdio"},
        {"cut short \xC3", "cut short \\xC3"},
        {"new\nline\ttab", "new\\x0Aline\\x09tab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(qvradiopel::ShownPath(PathFromBytes(c.path)).utf8_string(), c.shown);
    }
    // The 3 counts characters, not bytes: a, the stray byte and é are three characters in four
    // bytes, and é comes out whole.
    EXPECT_EQ(ShownBytes("a\xFF" "é\0z", 3).utf8_string(), "a\\xFFé");
    // The length 6 is given so that the string keeps its zero byte and what follows. The count is
    // a, the stray byte, é, the zero byte and z.
    EXPECT_EQ(qvradiopel::CharacterCount(std::string("a\xFF" "é\0z", 6)), 5u);
}

TEST(FilePath, TheEnvironmentGivesEveryPathAndEmptyMeansUnset)
{
    // Outlives both loops, so the variable is simply overwritten for each name.
    kelm_temporary_site::ScopedEnvironment environment;
    for (const std::string& locale : qvradiopel_testing::StartLocales()) {
        const qvradiopel_testing::ScopedLocale set(locale);
        for (const std::string& name : qvradiopel_testing::ForeignFolderNames()) {
            SCOPED_TRACE(locale + ": " + name);
            environment.set("QVRADIOPEL_TEST_PATH", "/home/" + name);
            EXPECT_EQ(PathBytes(qvradiopel::EnvironmentValue("QVRADIOPEL_TEST_PATH")), "/home/" + name);
        }
    }
    // A variable set to nothing and one that is not set must look the same to the caller.
    environment.set("QVRADIOPEL_TEST_PATH", "");
    EXPECT_TRUE(qvradiopel::EnvironmentValue("QVRADIOPEL_TEST_PATH").empty());
    environment.unset("QVRADIOPEL_TEST_PATH");
    EXPECT_TRUE(qvradiopel::EnvironmentValue("QVRADIOPEL_TEST_PATH").empty());
}

// The model's folders from the environment, in a folder of each name and under each locale: the
// published files are downloaded into the local folder and loaded from there; a file missing
// there is named as it is.
TEST(ModelFolders, FoldersWithAnyNameAreDownloadedAndLoaded)
{
    for (const std::string& locale : qvradiopel_testing::StartLocales()) {
        const qvradiopel_testing::ScopedLocale set(locale);
        ASSERT_TRUE(set.Set()) << locale;
        for (const std::string& name : qvradiopel_testing::ForeignFolderNames()) {
            SCOPED_TRACE(locale + ": " + name);
            // Built inside the loops, so each pass starts with a folder of its own and no download
            // from an earlier pass can satisfy the load.
            const kelm_temporary_site::TemporaryFolder folder("qvradiopel_names");
            folder.write(name + "/published/radiopel_dev028.xml",
                         "<radiopel><networks><network id=\"1\" name=\"North\"/></networks></radiopel>");
            folder.write(name + "/published/txchain_dev028.xml",
                         "<txchain><network id=\"1\"><platform number=\"1\"/></network></txchain>");
            const std::filesystem::path local = folder.path() / name / "local";
            // Set before the models are constructed, because TxChainConfiguration picks its
            // default folders in its constructor; setting them later would not reach it.
            kelm_temporary_site::ScopedEnvironment environment;
            environment.set("QVRADIOPEL_PUBLISHED", (folder.path() / name / "published").string());
            environment.set("QVRADIOPEL_LOCAL", local.string());

            Configuration model;
            EXPECT_TRUE(model.DownloadConfiguration(28));
            EXPECT_TRUE(model.LoadConfiguration(28));
            EXPECT_NE(model.GetNetwork(1), nullptr);
            EXPECT_EQ(model.GetLoadMessages(), std::vector<wxString>());
            // A successful load does not show that the download wrote the local copy, so the file
            // itself is looked for.
            EXPECT_TRUE(std::filesystem::is_regular_file(local / "radiopel_dev028.xml"));

            TxChainConfiguration chains;
            EXPECT_TRUE(chains.DownloadConfiguration(28));
            EXPECT_TRUE(chains.LoadConfiguration(28));
            EXPECT_NE(chains.FindRadioNetwork(1), nullptr);

            // The published file still exists, yet the load must fail: once a local folder is set,
            // a file missing there is not quietly replaced by the published one.
            const std::string missing = (folder.path() / name / "missing").string();
            model.SetLocalFolder(PathFromBytes(missing));
            EXPECT_FALSE(model.LoadConfiguration(28));
            // Comparing the whole list also shows that there is just this one message. For the
            // folder with the undecodable byte the path appears in its escaped form, r\xFFdio.
            EXPECT_EQ(model.GetLoadMessages(),
                      std::vector<wxString>{"qvradiopellib:: cannot read model file " +
                                            ShownBytes(missing + "/radiopel_dev028.xml") +
                                            ": No such file or directory"});
        }
    }
}

}  // namespace
