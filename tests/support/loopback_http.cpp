/*
 * A loopback HTTP server for tests. One thread accepts connections on a system-chosen port and
 * answers each with the reply most recently set. SetReply and Requests share the reply and the
 * recorded requests with that thread under one mutex. A pipe wakes the poll so the destructor can
 * stop the thread, and connections kept open by a silent reply are closed only then.
 * ClosedLoopbackPort gives a port with nothing listening.
 */
#include "support/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pellora::testing {

namespace {

// Binding port 0 lets the system pick a free port, which getsockname then reads back.
int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return -1;
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

int ClosedLoopbackPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    // Bound but never listening: a connection is refused.
    close(fd);
    return port;
}

LoopbackHttp::LoopbackHttp() {
    listener_ = BindLoopback(port_);
    listen(listener_, 8);
    if (pipe(wake_) != 0) {
        wake_[0] = wake_[1] = -1;
    }
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttp::~LoopbackHttp() {
    // stop_ is set before the wake byte is written, so the loop that poll releases sees it and
    // exits.
    stop_ = true;
    const char byte = 0;
    (void)!write(wake_[1], &byte, 1);
    thread_.join();
    for (int fd : held_) {
        close(fd);
    }
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

void LoopbackHttp::SetReply(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

std::vector<std::string> LoopbackHttp::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttp::Serve() {
    while (!stop_) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A poll error or the wake byte only sends the loop back to check stop_. Only a ready
        // listener with no wake byte leads to accept.
        if (poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN) != 0) {
            continue;
        }
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            Handle(client);
        }
    }
}

void LoopbackHttp::Handle(int client) {
    std::string request;
    char buffer[1024];
    // Reading stops at the blank line that ends the headers, or when the peer closes or errors. A
    // body is never waited for.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        request.append(buffer, static_cast<size_t>(n));
    }
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        reply = reply_;
    }
    // A silent reply keeps the socket open with no answer, until the destructor closes it.
    if (reply.silent) {
        std::lock_guard lock(mutex_);
        held_.push_back(client);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
    if (!reply.location.empty()) {
        head += "Location: " + reply.location + "\r\n";
    }
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    const std::string all = head + reply.body;
    size_t sent = 0;
    // send may write less than asked, so it loops. MSG_NOSIGNAL turns a closed peer into an error
    // return instead of SIGPIPE.
    while (sent < all.size()) {
        const ssize_t n = send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    close(client);
}

}  // namespace pellora::testing
