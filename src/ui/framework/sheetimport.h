// The one spreadsheet import window: "打开" reads the first sheet of a file into the grid (row 1
// holds the titles), "导入" hands the rows below the titles to the import flow, which saves
// each row in its own transaction. Refused rows stay in the grid marked with their reason, the
// imported ones leave it, and one summary says how many rows were imported and refused with the
// sheet row number and reason of each refusal. When nothing was refused the success message
// shows and the window closes with OK.
#pragma once
#include "io/rowimport.h"
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace qmx {

class SheetImportWindow : public QDialog {
    Q_OBJECT
public:
    using ImportFlow = std::function<QList<RowFailure>(const QList<QStringList>& rows)>;
    // Asks for the file to read; an empty result cancels.
    using OpenFileChooser = std::function<QString(QWidget* parent, const QString& filter)>;

    // `hint` names the expected columns; `success` is the message when every row was imported;
    // `mayImport` false (view-only rights) stops "导入" with "无此权限".
    SheetImportWindow(const QString& caption, const QString& hint, const QString& success, bool mayImport,
                      ImportFlow flow, QWidget* parent = nullptr);

    // Reads the file into the grid; a file that cannot be read shows one message and leaves
    // the grid as it was. True when read.
    bool openFile(const QString& path);
    // "导入".
    void importRows();
    // Replaces the open-file dialog (tests).
    void setFileChooser(OpenFileChooser choose) { m_choose = std::move(choose); }

    QTableView* grid() const { return m_grid; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* importButton() const { return m_import; }
    // How many rows were imported since the window opened.
    int importedCount() const { return m_imported; }

private:
    void chooseFile();
    void showRows(const QList<QStringList>& rows, const QList<int>& sheetRows);

    QString m_success;
    bool m_mayImport;
    ImportFlow m_flow;
    OpenFileChooser m_choose;
    QLabel* m_file;
    QTableView* m_grid;
    QStandardItemModel* m_model;
    QPushButton* m_open;
    QPushButton* m_import;
    QStringList m_titles;
    QList<QStringList> m_rows;  // the rows below the titles still to import
    QList<int> m_sheetRows;     // their row numbers in the sheet (1 is the title row)
    int m_imported = 0;
};

} // namespace qmx
