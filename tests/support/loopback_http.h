#pragma once
// A tiny HTTP server on 127.0.0.1 (a free port) for the version check's tests: it remembers
// every request it read and answers with what the test set, or never answers at all.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pellora::testing {

class LoopbackHttp {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string location;  // a redirect target when set
        bool silent = false;   // read the request, then never answer
    };

    LoopbackHttp();
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    void SetReply(Reply reply);
    int Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The raw requests (request line and headers) read so far.
    std::vector<std::string> Requests() const;

  private:
    void Serve();
    void Handle(int client);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Reply reply_;
    std::vector<std::string> requests_;
    std::vector<int> held_;  // connections of silent replies, closed at the end
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedLoopbackPort();

}  // namespace pellora::testing
