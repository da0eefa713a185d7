#pragma once
// The data converter's settings: one variable per row of converter_settings.def. They live outside
// the converter window, so they keep their values while it is closed, and the after-download chain
// and the cleaner read and write the public switches among them.
#include "platform/vbtext.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

using ConverterSettingType_Text = QString;
using ConverterSettingType_Switch = int16_t;
using ConverterSettingType_Number = double;
using ConverterSettingType_Index = int16_t;

enum class ConverterSettingKind { Text, Switch, Number, Index };

// Field kinds of the input and output field combo boxes, by entry index.
enum FieldKind : int16_t {
    kFieldSymbole = 0,
    kFieldInterval,
    kFieldDate,
    kFieldOpen,
    kFieldHigh,
    kFieldLow,
    kFieldClose,
    kFieldVolume,
    kFieldOther,
    kFieldEmpty,
    kFieldCompanyName,
    kFieldExchangeName,
};
inline constexpr int kInputFieldCount = 9;
inline constexpr int kOutputFieldCount = 11;
// The volume checker's time span, in percent of a file's records.
inline constexpr double kMinVolumeCover = 1;
inline constexpr double kMaxVolumeCover = 100;
inline bool volumeCoverInRange(double cover) {
    return cover >= kMinVolumeCover && cover <= kMaxVolumeCover;
}

struct ConverterSettings {
    // Before the window's first load every setting is 0 or empty; the load sets the defaults.
#define CONVERTER_SETTING(number, name, kind, def) ConverterSettingType_##kind name{};
#include "tools/converter/converter_settings.def"
    // The newest date a file must end on when the today-date validation is on; never in a profile.
    vb::DateSerial TodayDateValidationValue = 0;

    // Every setting of the table to its default; TodayDateValidationValue stays.
    void setDefaults();

    int16_t& inputField(int index); // 0-based: InputField1 is 0
    int16_t inputField(int index) const;
    int16_t& outputField(int index);
    int16_t outputField(int index) const;
    // True when any of the five input filters is switched on.
    bool anyFilterOn() const;
};

struct ConverterSettingInfo {
    int number;
    const char* key;
    ConverterSettingKind kind;
};
inline constexpr int kConverterProfileSettingCount = 61;
const std::array<ConverterSettingInfo, kConverterProfileSettingCount>& converterSettingTable();

// The program's converter settings.
ConverterSettings& converterSettings();

// Field-kind entries, delimiter words, date and volume formats the window offers.
QStringList fieldKindEntries(int count = 12);
inline const QString kVolumeSkip = QStringLiteral("SKIP");
inline const QString kVolumeCrop = QStringLiteral("Crop Off Last 2 Digits");
inline const QString kSpecify = QStringLiteral("Specify");

// A setting found by its name, for code that binds controls to settings by table.
struct ConverterSettingRef {
    ConverterSettingKind kind = ConverterSettingKind::Text;
    QString* text = nullptr;
    int16_t* integer = nullptr; // Switch and Index
    double* number = nullptr;
    explicit operator bool() const { return text || integer || number; }
};
ConverterSettingRef converterSettingRef(ConverterSettings& settings, const QString& name);
