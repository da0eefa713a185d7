#pragma once
// State of the price-file loader (CentralCalculation::FileLoaderMainControl) kept between loads,
// and the text it shows per record.
#include "common/file_services.h"
#include <QString>
#include <functional>

struct PriceFileLoaderState {
    // The path of the last load that went past the existence test.
    QString lastLoadedFilePath;
    // The buffer may stand in for the file only after a complete load of it, while the file is
    // unchanged on disk and the caller hands in the same buffer with the same record count.
    bool bufferValid = false;
    FileStamp bufferStamp;
    QByteArray bufferBytes; // the file as it was read into the buffer
    const void* bufferIdentity = nullptr;
    double bufferRecords = 0;
    std::function<void()> afterExistenceTest;
    // The status text of the record being read, written again in place for every record while no
    // one else holds it (a status line copies it into its own text).
    QString lineText;
};

// "File Loader - Line number : " and the record number in the platform's number-to-text form.
QString fileLoaderLineText(double recordNumber);
// The same text written into `text`, in place when `text` holds an earlier record's text that no one
// shares.
void writeFileLoaderLineText(QString& text, double recordNumber);
