#pragma once
// State of the price-file loader (CentralCalculation::FileLoaderMainControl) kept between loads,
// and the text it shows per record.
#include "common/file_services.h"
#include "platform/count_text.h"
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
};

// "File Loader - Line number : " and the record number in the platform's number-to-text form, as its
// parts (formed only for whoever reads it) and formed.
CountText fileLoaderLine(double recordNumber);
QString fileLoaderLineText(double recordNumber);
