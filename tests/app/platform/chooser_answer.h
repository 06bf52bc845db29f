#pragma once
// Waits for the one answer a file chooser gives, which comes on another thread.

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "platform/file_chooser.h"
#include "support/wait.h"

namespace pellora::testing {

class ChooserAnswer {
  public:
    FileChooserDone Callback() {
        return [this](const FileChooserResult& result) {
            std::lock_guard lock(mutex_);
            ++calls_;
            result_ = result;
        };
    }
    // The answer; a chooser that answers twice, or never, fails the test.
    FileChooserResult Wait() {
        WaitFor([&] {
            std::lock_guard lock(mutex_);
            return calls_ > 0;
        });
        std::lock_guard lock(mutex_);
        EXPECT_EQ(calls_, 1);
        return result_.value_or(FileChooserResult{});
    }

  private:
    std::mutex mutex_;
    int calls_ = 0;
    std::optional<FileChooserResult> result_;
};

}  // namespace pellora::testing
