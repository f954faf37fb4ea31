/*
 * Turns what a host recorded during a test into test failures, and gives tests two ways to look
 * through lists of sent texts. The failures are raised in the host's destructor, so a test need
 * not ask for them. The list helpers take plain strings and leave their input unchanged.
 */
#include "panel_host/testing.h"

#include <iostream>

namespace panel_host::testing {

TestHost::TestHost(Site site, HostOptions options) : Host(std::move(site), std::move(options)) {
    // The parameter was moved from above, so the roots are read through the accessor.
    if (!this->site().panelRoots.empty()) workingDirectory_.emplace(this->site().panelRoots.back());
}

TestHost::~TestHost() {
    // Destroy the components now, so their closing is checked while the test still runs.
    for (Component* component : components())
        if (component->alive()) destroy(*component);
    for (const std::string& violation : violations()) ADD_FAILURE() << "host contract broken: " << violation;
    for (const std::string& error : layoutErrors()) ADD_FAILURE() << "layout error: " << error;
    for (const std::string& error : pluginErrors()) ADD_FAILURE() << "plug-in not loaded (a stub must be asked for): " << error;
    if (::testing::Test::HasFailure()) std::cerr << "---- transcript ----\n" << transcript().text() << "----\n";
}

::testing::AssertionResult InOrder(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    // next counts the expected texts matched so far; others may stand between them. A, X, B
    // satisfies A, B, but B, A stops with one matched.
    size_t next = 0;
    for (const std::string& text : actual)
        if (next < expected.size() && text == expected[next]) ++next;
    if (next == expected.size()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "missing in order: \"" << expected[next] << "\" (after " << next << " matched); sent:";
    for (const std::string& text : actual) failure << "\n    " << text;
    return failure;
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& actual, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& text : actual)
        if (text.compare(0, prefix.size(), prefix) == 0) out.push_back(text);
    return out;
}

}  // namespace panel_host::testing
