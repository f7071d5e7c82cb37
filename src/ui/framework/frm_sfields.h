// Field settings window (设置字段): title, width and visibility of an operator's grid columns.
#pragma once
#include "app/fieldsettings.h"
#include <QDialog>

class QTableWidget;
class QPushButton;

namespace qmx {

class Tdm;

class Tfrm_sfields : public QDialog {
    Q_OBJECT
public:
    Tfrm_sfields(Tdm& db, const QString& screen, const QString& operatorName, QWidget* parent = nullptr);

    // Columns "字段名称" (BCH), "长度" (cd), "显示否" (chk); edits stay here until "保存".
    QTableWidget* table() const { return m_table; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }

    // "保存": writes every changed row in one transaction and closes; on an error shows it and
    // stays open with the edits. True when written.
    bool save();

private:
    Tdm& m_db;
    QList<FieldSetting> m_rows;
    QTableWidget* m_table;
    QPushButton* m_save;
    QPushButton* m_close;
};

} // namespace qmx
