#include "common/sequential_input.h"
#include "platform/vbtext.h"
#include "platform/files.h"

bool sequential_input::numberByPlatformRules(std::string_view item, double& value) {
    bool ok = false;
    const double v = vb::toNumber(itemText(item), &ok);
    if (ok) value = v;
    return ok;
}

QString lastItemOfFile(const QString& path) {
    QByteArray bytes;
    if (!platform::readFileBytes(path, bytes)) return {};
    SequentialItemReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    QString last;
    std::string_view item;
    while (reader.next(item))
        last = reader.text(item);
    return last;
}

QString autoLoadProfileLine(const QString& path) {
    return path.contains(QLatin1Char(',')) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
}
