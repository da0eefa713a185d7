#pragma once
// Another writer of the suite at work on a file, and the wait for it.
#include "platform/files.h"
#include "test_support.h"
#include <QFile>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

// Another writer at work on a file: its temporary file, locked, as a save of another window or
// process of the suite holds it. finish() puts that writer's file in place, as its commit does.
class OtherWriter {
public:
    explicit OtherWriter(const QString& target)
        : target_(target), temporary_(platform::temporaryFileFor(target)) {
        writeAll(temporary_, "theirs\r\n");
        fd_ = ::open(QFile::encodeName(temporary_).constData(), O_RDONLY | O_CLOEXEC);
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherWriter() { release(); }
    bool locked() const { return locked_; }
    void finish() {
        ASSERT_EQ(
            std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()),
            0);
        release();
    }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    QString target_, temporary_;
    int fd_ = -1;
    bool locked_ = false;
};

// The wait for another writer, set for a test and put back after it.
class ScopedOtherWriterPatience {
public:
    explicit ScopedOtherWriterPatience(std::chrono::milliseconds patience)
        : before_(platform::setOtherWriterPatience(patience)) {}
    ~ScopedOtherWriterPatience() { platform::setOtherWriterPatience(before_); }

private:
    std::chrono::milliseconds before_;
};
