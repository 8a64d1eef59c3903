/*
 * One background thread runs a poll loop over the listening socket and the accepted connections,
 * gathers bytes per connection and cuts them into lines, each of which is recorded and then
 * handled by the current mode. The test's thread steers it through atomics for mode, frequency and
 * stop flag, and reads the command list under a mutex. The constructor returns with the port
 * already bound and listening, so a client may connect at once. The destructor ends the loop
 * before it closes any socket.
 */
#pragma once
// A receiver's control server for the tests, on 127.0.0.1 and a free port,
// on a thread of its own: it answers "f" with its frequency and "F <Hz>" by
// taking it, or refuses, keeps silent or drops the connection, as told.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace corvex::testing {

class FakeReceiver {
public:
    enum class Mode {
        Answer,  // as a radio does
        Refuse,  // every command: "RPRT -9"
        Silent,  // no answer at all
        Drop,    // closes the connection on the next command, without an answer
    };

    explicit FakeReceiver(int64_t hz = 1000000) : hz_(hz) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in the address is still zero, so bind picks a free one and getsockname reads
        // back which.
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            close(listener_);
            throw std::runtime_error("the fake receiver cannot listen");
        }
        port_ = ntohs(address.sin_port);
        // Started last, because Serve uses the listener at once.
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeReceiver() {
        stop_ = true;
        // The loop sees the flag after at most one poll timeout, about 20 ms when idle; joining
        // first keeps the thread from using descriptors closed below.
        thread_.join();
        for (const int client : clients_) close(client);
        close(listener_);
    }
    FakeReceiver(const FakeReceiver&) = delete;
    FakeReceiver& operator=(const FakeReceiver&) = delete;

    std::string Place() const { return "127.0.0.1:" + std::to_string(port_); }
    uint16_t Port() const { return port_; }
    void SetMode(Mode mode) { mode_ = mode; }
    void SetHz(int64_t hz) { hz_ = hz; }
    int64_t Hz() const { return hz_; }
    // The command lines received, in order.
    std::vector<std::string> Commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }
    // Connections accepted so far.
    int Connections() const { return connections_; }

private:
    void Serve() {
        while (!stop_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (const int client : clients_) fds.push_back({client, POLLIN, 0});
            // A timeout or an error leads back to the check of stop_.
            if (poll(fds.data(), fds.size(), 20) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                clients_.push_back(accept(listener_, nullptr, nullptr));
                ++connections_;
            }
            // Index 0 is the listener. The list is a copy, so Receive may remove a client from
            // clients_ during the walk; a client accepted just now is first read in the next
            // round.
            for (size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Receive(fds[i].fd);
            }
        }
    }

    void Receive(int client) {
        char buffer[512];
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) {
            Close(client);
            return;
        }
        // TCP may split or join commands: after "f\nF 71" the "f" is handled and "F 71" waits here
        // for its rest.
        std::string& pending = pending_[client];
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            {
                // Recorded before the mode is looked at, so refused, unanswered and dropped
                // commands are listed too.
                std::lock_guard lock(mutex_);
                commands_.push_back(line);
            }
            const Mode mode = mode_;
            if (mode == Mode::Drop) {
                Close(client);
                return;
            }
            if (mode == Mode::Silent) continue;
            std::string answer = "RPRT -9\n";
            if (mode == Mode::Answer && line == "f") {
                answer = std::to_string(hz_.load()) + "\n";
            } else if (mode == Mode::Answer && line.rfind("F ", 0) == 0) {
                int64_t hz = 0;
                // The whole rest must be a number: "F 7100000" sets 7100000, while "F 71x" stops
                // at the x and is refused with the frequency unchanged.
                const auto [end, error] = std::from_chars(line.data() + 2, line.data() + line.size(), hz);
                if (error == std::errc() && end == line.data() + line.size()) {
                    hz_ = hz;
                    answer = "RPRT 0\n";
                }
            }
            if (write(client, answer.data(), answer.size()) < 0) Close(client);
        }
    }

    void Close(int client) {
        close(client);
        // The system reuses descriptor numbers, so a half line left here would be joined to a
        // later connection's first command.
        pending_.erase(client);
        std::erase(clients_, client);
    }

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<int64_t> hz_;
    std::atomic<Mode> mode_ = Mode::Answer;
    std::atomic<bool> stop_ = false;
    std::atomic<int> connections_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    // Only the server's thread touches these.
    std::vector<int> clients_;
    std::unordered_map<int, std::string> pending_;
    std::thread thread_;
};

}  // namespace corvex::testing
