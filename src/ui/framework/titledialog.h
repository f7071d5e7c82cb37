// The grid title dialog "对话框": filter or locate on one column, and sort by it.
#pragma once
#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace qmx {

class DataGrid;

class TitleDialog : public QDialog {
    Q_OBJECT
public:
    explicit TitleDialog(const QString& fieldTitle, QWidget* parent = nullptr);

    QLineEdit* textEdit() const { return m_text; }
    QRadioButton* filterChoice() const { return m_filter; }   // "过滤" (default)
    QRadioButton* locateChoice() const { return m_locate; }   // "定位"
    QRadioButton* ascendingChoice() const { return m_asc; }   // "升序"
    QRadioButton* descendingChoice() const { return m_desc; } // "降序"
    QRadioButton* unsortedChoice() const { return m_none; }   // "不排序" (default)

    // What "确定" does to the grid: with a text, "过滤" keeps the rows whose field contains it
    // (without regard to case) and "定位" moves to the first row whose field equals it; "过滤"
    // with a blank text shows all rows again. Then "升序"/"降序" sort by the field.
    void applyTo(DataGrid* grid, const QString& field) const;

private:
    QLineEdit* m_text;
    QRadioButton* m_filter;
    QRadioButton* m_locate;
    QRadioButton* m_asc;
    QRadioButton* m_desc;
    QRadioButton* m_none;
};

// Shows the dialog for a column of the grid; on "确定" applies it. True when applied.
bool GridTitleDialog(DataGrid* grid, const QString& field, const QString& fieldTitle);

} // namespace qmx
