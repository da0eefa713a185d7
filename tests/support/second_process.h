#pragma once
// What a user's second process does to the disk while a tool deletes: a second thread that makes
// its change when the deletion check reaches a given moment (after the folder was checked, before
// an entry is removed). The check waits until the change is made, so the race comes out the same
// on every run.
#include "common/deletion_guard.h"
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class SecondProcess {
public:
    // `change` runs on the second thread at the first `times` times the check reaches `moment`.
    SecondProcess(deletion::testing::Moment moment, std::function<void()> change, int times = 1)
        : moment_(moment), change_(std::move(change)), left_(times), thread_([this] { serve(); }) {
        deletion::testing::setHook([this](deletion::testing::Moment m, const QString&) {
            if (m != moment_) return;
            std::unique_lock<std::mutex> lock(mutex_);
            if (left_ == 0) return;
            --left_;
            asked_ = true;
            wake_.notify_all();
            wake_.wait(lock, [this] { return !asked_; });
        });
    }
    ~SecondProcess() {
        deletion::testing::setHook({});
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    SecondProcess(const SecondProcess&) = delete;
    SecondProcess& operator=(const SecondProcess&) = delete;

    // How many times the change was made.
    int changes() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return made_;
    }

private:
    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return asked_ || ending_; });
            if (!asked_) return;
            change_();
            ++made_;
            asked_ = false;
            wake_.notify_all();
        }
    }

    const deletion::testing::Moment moment_;
    const std::function<void()> change_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    int left_;
    int made_ = 0;
    bool asked_ = false;
    bool ending_ = false;
    std::thread thread_;
};
