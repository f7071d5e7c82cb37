// Value picker (Tfrm_jbxx): finds a value of one list kind ("计量单位", "采购员", "区域", ...)
// by part of its text, for the goods editor and the sales order's unit column.
#pragma once
#include "framework/gridscreen.h"
#include <optional>

class QLineEdit;
class QPushButton;

namespace qmx {

// The window title is the list kind searched. "内容：" + "查询" lists the values of the kind
// containing the text (typed % and _ are plain characters); "选中", Enter or a double click on
// a row closes with OK on that row; "关闭" closes.
class Tfrm_jbxx : public GridScreen {
    Q_OBJECT
public:
    explicit Tfrm_jbxx(const QString& kind, QWidget* parent = nullptr);

    QLineEdit* textEdit() const { return m_text; }
    // "查询": reads the matching values (all of the kind for an empty text).
    int search();
    // "选中": closes with OK when a row is current.
    void choose();
    // The current row's value (SVALUE) and key.
    QString chosenValue() const;
    int chosenId() const;

    // Opens the picker modally on a kind, starting with a text; the chosen value, or nothing
    // when the picker was closed.
    static std::optional<QString> pick(const QString& kind, const QString& text = QString(), QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSearch();

    QLineEdit* m_text;
    QPushButton* m_find;
};

} // namespace qmx
