// A fake host for the library's own tests: records every command text, answers from tables,
// and checks that each reply buffer it hands out comes back exactly once.
#pragma once

#include "kelm_script_helper.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class RecordingHost final : public kelm_callback_object<RecordingHost> {
public:
    ~RecordingHost() {
        for (char* buffer : outstanding) std::free(buffer);
    }

    intptr_t callback(void* data, int type) override {
        if (type == kelmCommand) {
            const std::string text = static_cast<const char*>(data);
            commands.push_back(text);
            if (auto reply = textReplies.find(text); reply != textReplies.end()) {
                char* buffer = strdup(reply->second.c_str());
                outstanding.insert(buffer);
                ++handedOut;
                return reinterpret_cast<intptr_t>(buffer);
            }
            if (auto reply = numberReplies.find(text); reply != numberReplies.end()) return reply->second;
            return answersWithText(text) ? 0 : defaultReply;
        }
        if (type == kelmRelease) {
            char* buffer = static_cast<char*>(data);
            if (!buffer) {
                ++nullReleases;
            } else if (outstanding.erase(buffer) == 1) {
                std::free(buffer);
                ++released;
            } else {
                ++unknownReleases;  // never ours, or given back twice
            }
        }
        return 0;
    }

    // Commands whose reply is a host text: without a table entry they get a null reply.
    static bool answersWithText(const std::string& text) {
        for (const char* word : {"TG ", "RN ", "SD ", "SS ", "XI "}) {
            if (text.rfind(word, 0) == 0) return true;
        }
        return false;
    }

    std::vector<std::string> commands;
    std::map<std::string, std::string> textReplies;
    std::map<std::string, intptr_t> numberReplies;
    intptr_t defaultReply = 1;

    std::set<char*> outstanding;
    int handedOut = 0;
    int released = 0;
    int nullReleases = 0;
    int unknownReleases = 0;
};

// A component that records what its handlers receive.
class RecordingComponent : public kelm_script_helper {
public:
    RecordingComponent(kelm_client_callback* host, const char* path) : kelm_script_helper(host, path) {}

    void buttonCallback(buttonNotify* notify) override {
        calls.push_back("button " + std::string(notify->panel()) + " " + std::string(notify->id()) + " " +
                        std::string(notify->command()) + "=" + std::string(notify->value()));
    }
    void revertiveCallback(revertiveNotify* notify) override {
        calls.push_back("revertive " + std::to_string(notify->record->device) + " " + std::to_string(notify->index()) +
                        " " + std::string(notify->text()));
    }
    kelm_string parentCallback(parentNotify* notify) override {
        calls.push_back("parent " + std::string(notify->command()) + " parts=" + std::to_string(notify->partCount()) +
                        " value=" + std::string(notify->value()));
        if (throwOnParent) throw std::runtime_error("bad parent command");
        return answer;
    }
    void extraCallback(void** data) override { calls.push_back(std::string("extra ") + (*data ? "data" : "null")); }
    void timerCallback(int id) override { calls.push_back("timer " + std::to_string(id)); }
    void databaseCallback(revertiveNotify* notify) override {
        calls.push_back("database " + std::to_string(notify->database()) + " " + std::string(notify->text()));
    }

    std::vector<std::string> calls;
    kelm_string answer;
    bool throwOnParent = false;
};
