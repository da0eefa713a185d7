#pragma once
// A price-file editor over a temporary program folder with a data folder, scripted dialogs and a
// side that records every status text.
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include "viewers/editor/price_file_editor.h"
#include <QDir>
#include <functional>

class RecordingSide : public PriceFileEditorSide {
public:
    QStringList statuses;
    std::function<void(const QString&)> onStatus;
    void statusChanged(const QString& text) override {
        statuses << text;
        if (onStatus) onStatus(text);
    }
};

class EditorTest : public ProgramFolderTest {
protected:
    EditorTest() {
        QDir(folder.path()).mkdir(QStringLiteral("data"));
        dataFolder = folder.path() + "/data";
        platform::resetBeepCount();
        editor.setSide(&side);
    }
    ~EditorTest() override { editor.setSide(nullptr); }

    QString dataFile(const QString& name) const { return dataFolder + "/" + name; }
    void writeData(const QString& name, const QByteArray& bytes) { writeAll(dataFile(name), bytes); }
    // Points the editor at the data folder and selects the file in the list.
    void select(const QString& name) {
        editor.fileList.setPath(dataFolder);
        const int index = static_cast<int>(editor.fileList.names().indexOf(name));
        ASSERT_GE(index, 0) << name.toStdString();
        editor.fileList.select(index);
    }
    void loadFile(const QString& name) {
        select(name);
        editor.loadSelectedFile();
    }
    // The texts of one grid row.
    QStringList row(int r) const {
        QStringList texts;
        for (int c = 0; c < editor.grid.cols(); ++c)
            texts << editor.grid.text(r, c);
        return texts;
    }
    // The first column's texts of rows 1 to the last.
    QStringList column(int c) const {
        QStringList texts;
        for (int r = 1; r < editor.grid.rows(); ++r)
            texts << editor.grid.text(r, c);
        return texts;
    }
    // A price file of `count` daily records of one symbol, dated from yyyymm01 on.
    static QByteArray records(const QByteArray& symbol, int yyyymm, int count) {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i)
            bytes += symbol + ",D," + QByteArray::number(yyyymm * 100 + i) + ",1,2,0.5,1.5,100,0\r\n";
        return bytes;
    }
    // "Stop Load" pressed while record n is read.
    void stopLoadAtRecord(int n) {
        side.onStatus = [this, n](const QString& text) {
            if (text == "File Loader - Line Finished No : " + vb::str(n)) editor.stopLoad();
        };
    }
    // Three records: the second with a volume of 0 and a price with a trailing zero.
    static QByteArray threeRecords() {
        return "AAA,D,20040105,10.50,11,10,10.75,1200,0\r\n"
               "AAA,D,20040106,10.75,12.25,10.5,12.00,0,0\r\n"
               "AAA,D,20040107,12,12.5,11.5,11.9,800,0\r\n";
    }

    ScopedScriptedDialogs dlg;
    QString dataFolder;
    RecordingSide side;
    PriceFileEditor editor;
};
