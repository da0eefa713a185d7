#pragma once
// The demo price files the quick set-up puts into a new historic folder: one price file per demo
// symbol, a random walk of weekdays that is the same for a symbol at every run (seeded by the
// symbol), so a fresh installation always starts from the same demo data.
#include "platform/vbtext.h"
#include <QString>
#include <QStringList>

// The 32 demo symbols of the demo symbol list, in list order.
const QStringList& demoSymbols();

// The price-file lines of `symbol`: `days` weekdays, oldest first, the last one on `lastDay` or the
// weekday before it.
QStringList demoPriceLines(const QString& symbol, vb::DateSerial lastDay, int days);

// Writes folder + symbol + ".csv" for every demo symbol; false when a file could not be written.
bool writeDemoPriceFiles(const QString& folder, vb::DateSerial lastDay, int days);
