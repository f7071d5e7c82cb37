// Custom field definitions window (自定义字段, Tfrm_dyzd; menu 表单字段定义): the field rows of
// each operator for each screen that offers field settings.
#pragma once
#include "app/fieldsettings.h"
#include <QDialog>

class QPushButton;
class QTableWidget;

namespace qmx {

// Left the operators ("编号", "业务员"), in the middle the screens of SYS_BDINFO ("表单名称"),
// right the chosen operator's rows for the chosen screen ("字段名称", "选择否"); a changed title
// is written when its row is left, a tick at once, anything pending on "关闭" and before other
// rows are shown. Another operator's rows are for the administrator only.
class Tfrm_dyzd : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_dyzd(QWidget* parent = nullptr);

    QTableWidget* operators() const { return m_operators; }
    QTableWidget* screens() const { return m_screens; }
    QTableWidget* fields() const { return m_fields; }
    QPushButton* refetchButton() const { return m_refetch; }
    QPushButton* closeButton() const { return m_close; }

public slots:
    // Double click on an operator or a screen: the current operator's rows for the current
    // screen; an operator other than "00" without rows gets a copy of the template first.
    void showFields();
    // "从新获取字段": after a question, the operator's rows for the screen are replaced by the
    // template's (not for "00").
    void refetch();
    // Writes the shown row `row` when it changed. True unless the database refused.
    bool writeRow(int row);
    // Every shown row that changed.
    bool writeAll();

protected:
    void done(int result) override;

private:
    // The chosen operator's number and name; false (nothing chosen, or another operator for a
    // non-administrator: "无此权限") when the rows may not be shown.
    bool chosen(QString* number, QString* name, QString* screen);
    void fillRows();

    QTableWidget* m_operators;
    QTableWidget* m_screens;
    QTableWidget* m_fields;
    QPushButton* m_refetch;
    QPushButton* m_close;
    QString m_shownOperator, m_shownScreen;
    QList<FieldSetting> m_rows; // as stored, one per shown row
};

} // namespace qmx
