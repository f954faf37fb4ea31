#include "watched_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <streambuf>

namespace panel_host {

// Hands every write on to the output's own buffer at once and keeps why the first one failed:
// the reason is known only right after the write (errno), and a stream says no more than
// that it failed.
class WatchedOutput::Watch : public std::streambuf {
public:
    explicit Watch(std::streambuf* target) : target_(target) {}

    // The errno of the first write that failed, 0 while none has.
    int failure() const { return failure_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        errno = 0;
        if (!traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)), traits_type::eof())) return c;
        fail();
        return traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        errno = 0;
        const std::streamsize written = target_->sputn(text, size);
        if (written < size) fail();
        return written;
    }
    int sync() override {
        errno = 0;
        if (target_->pubsync() == 0) return 0;
        fail();
        return -1;
    }

private:
    void fail() {
        if (failure_ == 0) failure_ = errno != 0 ? errno : EIO;
    }

    std::streambuf* target_;
    int failure_ = 0;
};

WatchedOutput::WatchedOutput(std::ostream& out)
    : out_(out), watch_(std::make_unique<Watch>(out.rdbuf())), watched_(out.rdbuf()) {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // A write past the file size limit (ulimit -f) fails as on a full disk, with EFBIG, instead
    // of ending the process (and, in a child, being taken for the component's crash).
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    out_.rdbuf(watch_.get());
}

WatchedOutput::~WatchedOutput() {
    out_.flush();
    out_.rdbuf(watched_);
}

int WatchedOutput::verdict(int status, const std::string& subject, const std::string& report, std::ostream& err) {
    out_.flush();
    const int failure = watch_->failure();
    if (failure == 0) return status;
    if (failure == EPIPE) {
        err << subject << ": the output closed before the end: the " << report << " stops there\n";
        return status;
    }
    err << subject << ": the output could not be written (" << std::strerror(failure) << "): the " << report
        << " is lost from there\n";
    return status == 0 ? 1 : status;
}

}  // namespace panel_host
