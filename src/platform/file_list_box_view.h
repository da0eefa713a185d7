#pragma once
#include "platform/file_list_box.h"
#include <QListWidget>

// Shows a FileListBox. A click on an entry (the itemClicked signal, also when emitted from code)
// and a move of the selection by key select through the box, whose onClick runs; a current row
// set from code only moves the selection. Key releases and focus are reported as signals.
class FileListBoxView : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBoxView(FileListBox& box, QWidget* parent = nullptr);
    ~FileListBoxView() override;
    FileListBox& box() { return box_; }

    // The key code of the runtime for a Qt key (46 for Delete), 0 for keys without one.
    static int keyCode(int qtKey);

signals:
    void keyUp(int keyCode);
    void gotFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void sync();
    FileListBox& box_;
    bool syncing_ = false;
    // The names the rows were made from. While the box still holds this very list (shared, so it
    // cannot have changed), a new current row needs no comparison of every row.
    QStringList shown_;
};
