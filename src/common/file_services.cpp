#include "common/file_services.h"
#include "common/central_calculation.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include <QFile>
#include <ctime>
#include <sys/stat.h>

namespace {
// The coarsest modification-time resolution among the file systems the data may live on (FAT).
constexpr int64_t kFileClockTickNs = 2'000'000'000;
} // namespace

FileStamp fileStamp(const QString& path) {
    FileStamp s;
    if (path.isEmpty()) return s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.isFile = true;
    s.size = static_cast<int64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    s.settled = s.modifiedNs <= nowNs - kFileClockTickNs;
    return s;
}

bool fileUnchanged(const QString& path, const FileStamp& then, const QByteArray& bytes,
                   const FileStamp& now) {
    if (!now.isFile || now != then) return false;
    if (then.settled) return true;
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll() == bytes && f.error() == QFileDevice::NoError;
}

bool CentralCalculation::fileExists(const QString& path, int16_t& flag, FileStamp* stamp) {
    logLine(QStringLiteral("File Exister calculation ..."));
    flag = 0;
    const FileStamp s = fileStamp(path);
    if (stamp) *stamp = s;
    if (s.isFile) {
        flag = -1;
    } else {
        flag = 0;
        logWithBeep("Error. File does not exist. File name : " + path);
    }
    logLine(QStringLiteral("File Exister calculation, completed"));
    return flag != 0;
}

void CentralCalculation::FileExister(const QString& RefDoesThisPathFileNameExist, int16_t& GetFileExistFlag) {
    fileExists(RefDoesThisPathFileNameExist, GetFileExistFlag, nullptr);
}

void CentralCalculation::FileCreater(const QString& FileCreaterDrivePathFilename) {
    logLine("Creating file : " + FileCreaterDrivePathFilename + " ...");
    if (FileCreaterDrivePathFilename.isEmpty()) {
        logWithBeep(QStringLiteral("File creating error. Empty file name."));
        return;
    }
    QFile f(FileCreaterDrivePathFilename);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        dialogs().messageBox(
            QStringLiteral(
                "Error in FileCreator. Could not write. Check for open file or other and try again."),
            MsgButtons::OkOnly);
        return;
    }
    f.close();
    logLine("Creating file : " + FileCreaterDrivePathFilename + " ..., completed");
}

void appendLineOrReport(const QString& path, const QString& text) {
    if (!path.isEmpty() && platform::appendLine(path, text)) return;
    platform::beep();
    dialogs().messageBox(QStringLiteral("Error in FileOpenForAppend sub"), MsgButtons::OkOnly);
}

void CentralCalculation::FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend,
                                           const QString& AppendString) {
    appendLineOrReport(DrivePathFileNameToOpenForAppend, AppendString);
}
