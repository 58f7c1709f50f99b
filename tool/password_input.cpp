// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/password_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace tool {

namespace {

// Room for any password that can be typed, so the buffer is not moved while it
// grows and leaves no copy of the text behind.
constexpr std::size_t room = 1024;

std::string readLine(int fd) {
    std::string line;
    line.reserve(room);
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        if (line.size() + 1 < room) line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The terminal's settings while the echo is off, put back also when the user
// breaks off with a signal.
int ttyFd = -1;
termios saved{};

void restoreAndDie(int sig) {
    ::tcsetattr(ttyFd, TCSAFLUSH, &saved);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

std::string passwordFromStdin() {
    return readLine(STDIN_FILENO);
}

std::optional<std::string> passwordFromTerminal(const char* prompt) {
    ttyFd = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (ttyFd < 0 || ::tcgetattr(ttyFd, &saved) != 0) {
        if (ttyFd >= 0) ::close(ttyFd);
        return std::nullopt;
    }
    (void)!::write(ttyFd, prompt, std::strlen(prompt));
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, restoreAndDie);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(ttyFd, TCSAFLUSH, &quiet);
    std::string line = readLine(ttyFd);
    ::tcsetattr(ttyFd, TCSAFLUSH, &saved);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, SIG_DFL);
    (void)!::write(ttyFd, "\n", 1);
    ::close(ttyFd);
    return line;
}

}  // namespace tool
