/*
 * Keeps a folder's matching file names with one selected entry, and mirrors them in a list widget.
 * setPath and setPattern store their value and call refresh. refresh rereads the names, clears the
 * selection and notifies the listener. The view's listener, sync, copies the names and index into
 * the widget. The widget's row changes and clicks flow back through select and setListIndex, and
 * syncing_ keeps sync's own row changes from echoing back.
 */
#include "platform/file_list_box_view.h"
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Turns backslashes into slashes and drops trailing slashes but keeps a lone root: "C:\data\"
// gives "C:/data", and "///" gives "/".
QString folderOf(const QString& path) {
    QString folder = path;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// "*.*" becomes "*" so that names without a dot match too; empty and blank parts are dropped, so
// "*.txt;;*.csv" gives two expressions.
std::vector<QRegularExpression> patternsOf(const QString& pattern) {
    std::vector<QRegularExpression> out;
    for (QString p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        if (p.isEmpty()) continue;
        out.emplace_back(QRegularExpression::wildcardToRegularExpression(
                             p, QRegularExpression::UnanchoredWildcardConversion),
                         QRegularExpression::CaseInsensitiveOption);
        // The conversion leaves the pattern unanchored; the whole name must match.
        out.back().setPattern(QStringLiteral("\\A(?:") + out.back().pattern() + QStringLiteral(")\\z"));
    }
    return out;
}

} // namespace

void FileListBox::setPath(const QString& folder) {
    path_ = folder;
    folder_ = folderOf(folder);
    refresh();
}

void FileListBox::setPattern(const QString& pattern) {
    pattern_ = pattern;
    refresh();
}

void FileListBox::refresh() {
    read();
    // Cleared before the listener runs, so a view sees the new names with no row selected.
    listIndex_ = -1;
    changed();
}

void FileListBox::read() {
    names_.clear();
    // With no folder nothing is read, rather than listing the working directory.
    if (folder_.isEmpty()) return;
    const std::vector<QRegularExpression> patterns = patternsOf(pattern_);
    std::error_code ec;
    const std::filesystem::path dir(QFile::encodeName(folder_).toStdString());
    // Any error ends the loop without a report; a missing folder leaves the list empty.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || typeError) continue;
        const QString name = QFile::decodeName(QByteArray::fromStdString(it->path().filename().native()));
        // A leading dot counts as hidden.
        if (name.startsWith(QLatin1Char('.'))) continue;
        const bool matches = std::any_of(patterns.begin(), patterns.end(), [&](const QRegularExpression& re) {
            return re.match(name).hasMatch();
        });
        if (matches) names_ << name;
    }
    // Ties under the case-blind order fall back to the case-sensitive one, so "A.txt" and "a.txt"
    // both stay, with "A.txt" first, and every read gives the same order.
    std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QString FileListBox::list(int index) const {
    return index >= 0 && index < listCount() ? names_[index] : QString();
}

bool FileListBox::setListIndex(int index) {
    if (index == -1) {
        listIndex_ = -1;
        changed();
        return true;
    }
    if (index < 0 || index >= listCount()) return false;
    listIndex_ = index;
    changed();
    // onClick runs after the listener, so the owner's handler sees the view already moved.
    if (onClick) onClick();
    return true;
}

bool FileListBox::select(int index) {
    if (index < -1 || index >= listCount()) return false;
    listIndex_ = index;
    changed();
    return true;
}

QString FileListBox::filePath(int index) const {
    if (index < 0 || index >= listCount()) return {};
    // The root already ends in a separator: "/" and "x" give "/x", not "//x".
    return folder_ == QLatin1String("/") ? folder_ + names_[index]
                                         : folder_ + QLatin1Char('/') + names_[index];
}

// ---- view ----

FileListBoxView::FileListBoxView(FileListBox& box, QWidget* parent) : QListWidget(parent), box_(box) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The destructor clears this listener, since the box may outlive the view.
    box_.setListener([this] { sync(); });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_) box_.select(row);
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item) box_.setListIndex(row(item));
    });
    sync();
}

FileListBoxView::~FileListBoxView() {
    box_.setListener({});
}

void FileListBoxView::sync() {
    syncing_ = true;
    const QStringList& names = box_.names();
    // When the names still share data with the list last shown, only the counts are compared; the
    // widget is rebuilt only when they differ, so a change of selection alone keeps its items.
    bool same = count() == names.size();
    if (!names.isSharedWith(shown_))
        for (int i = 0; same && i < count(); ++i)
            same = item(i)->text() == names[i];
    if (!same) {
        clear();
        addItems(names);
    }
    shown_ = names;
    setCurrentRow(box_.listIndex());
    syncing_ = false;
}

int FileListBoxView::keyCode(int qtKey) {
    // Letters and digits keep their Qt codes, which equal their ASCII codes; unmapped keys give 0.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

void FileListBoxView::keyPressEvent(QKeyEvent* event) {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Arrow keys and the like raise onClick as a click does.
    if (currentRow() != before && currentRow() >= 0) box_.setListIndex(currentRow());
}

void FileListBoxView::keyReleaseEvent(QKeyEvent* event) {
    QListWidget::keyReleaseEvent(event);
    // Auto-repeat is skipped, so one keyUp per physical release.
    if (!event->isAutoRepeat()) emit keyUp(keyCode(event->key()));
}

void FileListBoxView::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    emit gotFocus();
}
