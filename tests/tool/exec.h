// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program run with arguments given as bytes, not as text: a file name that is not
// valid UTF-8 reaches it as it is. Without a controlling terminal, so that a password
// prompt cannot wait for a person.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tooltest {

struct Run {
    int exit;  // -1 when it did not end by itself
    std::string out, err;
};

inline Run runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, const std::string& folder) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {-1, {}, {}};
    // A program that ends before it reads its input must not end the test with it.
    ::signal(SIGPIPE, SIG_IGN);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        ::setsid();
        if (::chdir(folder.c_str()) != 0) ::_exit(98);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::unsetenv("QUILLORA_PASSWORD_MASK");
        ::execv(program.c_str(), argv.data());
        ::_exit(99);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // Small enough for the pipe; a tool that does not read its input is no fault here.
    (void)!::write(in[1], input.data(), input.size());
    ::close(in[1]);
    Run r{-1, {}, {}};
    pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* to[] = {&r.out, &r.err};
    int open = 2;
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                to[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exit = WEXITSTATUS(status);
    return r;
}

}  // namespace tooltest
