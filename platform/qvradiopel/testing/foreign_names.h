// Folder names from people's own machines and the locales a program may be started in, for the
// tests of every place where Tarnmoor or its layers take a path and hand it to the file system.
#pragma once

#include <clocale>
#include <string>
#include <vector>

namespace qvradiopel_testing {

// Accented, Japanese with a blank, and one holding a byte that is no UTF-8 (a name left by an
// older system).
inline const std::vector<std::string>& ForeignFolderNames()
{
    static const std::vector<std::string> names{"données", "sité", "スタジオ 7", "r\xFF" "dio"};
    return names;
}

// The locales a program is started in: LANG=C (every byte above 127 undecodable) and LANG=C.UTF-8.
inline const std::vector<std::string>& StartLocales()
{
    static const std::vector<std::string> locales{"C", "C.UTF-8"};
    return locales;
}

// The C library's locale set for a while, as a program started under LANG=<name> has it once it
// has called setlocale (a test program starts in "C" whatever LANG says).
class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& name)
        : previous_(std::setlocale(LC_ALL, nullptr)), set_(std::setlocale(LC_ALL, name.c_str()) != nullptr)
    {
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool Set() const { return set_; }

private:
    const std::string previous_;
    const bool set_;
};

}  // namespace qvradiopel_testing
