// The open and save dialogs: QFileDialog, filtered by the core's test of the
// file kinds the game named.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTimer>

#include "backends/qt/QtDialogs.h"
#include "automation/ShellRecords.h"

namespace kl {

namespace {

// Lists folders and the files the request shows.
class KindFilter : public QSortFilterProxyModel {
public:
    KindFilter(std::function<bool(const std::string&)> shows, QObject* parent)
        : QSortFilterProxyModel(parent), shows_(std::move(shows)) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parentIndex) const override {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model) return true;
        QModelIndex i = model->index(row, 0, parentIndex);
        if (model->isDir(i)) return true;
        return shows_(model->filePath(i).toStdString());
    }

private:
    std::function<bool(const std::string&)> shows_;
};

}  // namespace

std::string QtDialogs::fileDialog(const FileDialogRequest& req) {
    bool defaulted = false;
    std::string answer = chooseFile(req, defaulted);
    record("file", FileDialogRecord(req, answer, defaulted));
    return answer;
}

std::string QtDialogs::chooseFile(const FileDialogRequest& req, bool& defaulted) {
    defaulted = automated_;
    if (ending_) {
        defaulted = true;
        return {};
    }
    const bool save = req.mode == FileDialogRequest::Save;
    QFileDialog dialog(parent_ ? parent_() : nullptr);
    // Qt's own dialog, so that the kind filter applies and automation can answer it.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setWindowTitle(save ? "Save" : "Open");
    if (!req.folder.empty()) dialog.setDirectory(QString::fromStdString(req.folder));
    if (save && !req.name.empty()) dialog.selectFile(QString::fromStdString(req.name));
    if (!save && req.shows) dialog.setProxyModel(new KindFilter(req.shows, &dialog));
    if (automated_) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        std::string a = "ok";
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
            defaulted = false;
        }
        QTimer::singleShot(30, &dialog, [&dialog, a, save] {
            if (a == "cancel" || a == "quit" || (a == "ok" && !save)) {
                dialog.reject();
                return;
            }
            // A path typed into the name field, then the default button. A
            // file to open that is not there is not chosen (the dialog would
            // stop on its own warning).
            if (a != "ok") {
                QString path = dialog.directory().absoluteFilePath(QString::fromStdString(a));
                if (!save && !QFileInfo(path).isFile()) {
                    dialog.reject();
                    return;
                }
                if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit")) edit->setText(path);
            }
            static_cast<QDialog&>(dialog).accept();  // QFileDialog's own accept, which checks the name
            if (dialog.isVisible()) dialog.reject();  // the dialog refused the name
        });
    }
    watchQuitKey(dialog);
    ++nested_;
    int result = dialog.exec();
    --nested_;
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath()).toStdString();
}

}  // namespace kl
